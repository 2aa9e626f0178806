#include "package_writer/package_writer.h"

#include <bzlib.h>
#ifndef TARNIX_WRITER_NO_LZMA
#include <lzma.h>
#endif
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace package_writer {

void Put16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void Set32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

void PutText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

uint32_t Checksum(const Bytes& content) {
  uint32_t c = 0;
  for (uint8_t b : content) c = ((c << 1) | (c >> 31)) + b;
  return c;
}

namespace {

// Each packs into at most `room` bytes and says whether the compressor did:
// an unchecked failure would leave a buffer of anything as the stream.
bool Zlib(const Bytes& in, size_t room, Bytes* out) {
  uLongf size = std::min<uint64_t>(room, compressBound(static_cast<uLong>(in.size())));
  out->resize(size);
  // Level 9 gives the 0x78 0xDA header the builder writes.
  if (compress2(out->data(), &size, in.data(), static_cast<uLong>(in.size()), 9) != Z_OK) return false;
  out->resize(size);
  return true;
}

bool Bzip2(const Bytes& in, size_t room, Bytes* out) {
  // bzip2 counts its sizes in an unsigned: a larger input has no room.
  if (in.size() > kLargestBzip2Input) return false;
  unsigned size = static_cast<unsigned>(std::min<uint64_t>(room, in.size() + in.size() / 100 + 600));
  out->resize(size);
  // bzip2 refuses a null source, which an empty vector may give.
  char none = 0;
  char* source = in.empty() ? &none : const_cast<char*>(reinterpret_cast<const char*>(in.data()));
  if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out->data()), &size, source,
                               static_cast<unsigned>(in.size()), 9, 0, 0) != BZ_OK)
    return false;
  out->resize(size);
  return true;
}

bool Lzma(const Bytes& in, const LzmaOptions& options, size_t room, Bytes* out) {
#ifdef TARNIX_WRITER_NO_LZMA
  // The Win32 test programs write no LZMA (there is no encoder for mingw).
  (void)in, (void)options, (void)room, (void)out;
  std::fprintf(stderr, "lzma: no encoder in this build\n");
  return false;
#else
  lzma_options_lzma opt;
  if (lzma_lzma_preset(&opt, options.level | (options.extreme ? LZMA_PRESET_EXTREME : 0))) return false;
  // A dictionary larger than the data costs the setup memory for nothing.
  uint64_t dict = options.dictionary ? options.dictionary : opt.dict_size;
  uint64_t need = std::max<uint64_t>(in.size(), 4096);
  uint32_t round = 4096;
  while (round < need && round < dict) round *= 2;
  opt.dict_size = static_cast<uint32_t>(std::min<uint64_t>(dict, round));
  if (options.nice_length) opt.nice_len = options.nice_length;
  opt.pb = options.position_bits;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  out->clear();
  out->push_back(static_cast<uint8_t>((opt.pb * 5 + opt.lp) * 9 + opt.lc));
  Put32(*out, opt.dict_size);
  size_t head = out->size();
  out->resize(head + std::min<uint64_t>(room, in.size() + in.size() / 2 + 4096));
  size_t pos = head;
  // The raw LZMA1 stream ends with its end marker: the setup needs no size.
  lzma_ret r = lzma_raw_buffer_encode(filters, nullptr, in.data(), in.size(), out->data(), &pos, out->size());
  if (r != LZMA_OK) return false;
  out->resize(pos);
  return true;
#endif
}

[[noreturn]] void PackingFailed(const char* what) {
  std::fprintf(stderr, "%s: the compressor failed\n", what);
  std::abort();
}

}  // namespace

bool LzmaStream(const Bytes& in, const LzmaOptions& options, Bytes* out) {
  return Lzma(in, options, SIZE_MAX, out);
}

Bytes LzmaStream(const Bytes& in, const LzmaOptions& options) {
  Bytes out;
  if (!LzmaStream(in, options, &out)) PackingFailed("lzma");
  return out;
}

bool PackStream(Packing packing, const Bytes& content, Bytes* out, size_t room) {
  Bytes s;
  bool ok = packing == Packing::kLzma    ? Lzma(content, LzmaOptions{}, room, &s)
            : packing == Packing::kBzip2 ? Bzip2(content, room, &s)
                                         : Zlib(content, room, &s);
  if (!ok) return false;
  out->clear();
  out->reserve(1 + s.size());
  out->push_back(packing == Packing::kLzma ? 3 : packing == Packing::kBzip2 ? 2 : 1);
  out->insert(out->end(), s.begin(), s.end());
  return true;
}

Bytes PackStream(Packing packing, const Bytes& content) {
  Bytes out;
  if (!PackStream(packing, content, &out)) PackingFailed("PackStream");
  return out;
}

bool EncodeChunk(const Chunk& chunk, Bytes* out) {
  Bytes body;
  uint16_t flags = 0;
  if (chunk.packing == Packing::kStored) {
    body = chunk.content;
  } else {
    flags = 1;
    Put32(body, static_cast<uint32_t>(chunk.content.size()));
    Bytes s;
    if (!PackStream(chunk.packing, chunk.content, &s)) return false;
    body.insert(body.end(), s.begin(), s.end());
  }
  out->clear();
  Put16(*out, chunk.id);
  Put16(*out, flags);
  Put32(*out, static_cast<uint32_t>(body.size()));
  out->insert(out->end(), body.begin(), body.end());
  return true;
}

Bytes EncodeChunk(const Chunk& chunk) {
  Bytes out;
  if (!EncodeChunk(chunk, &out)) PackingFailed("chunk");
  return out;
}

Bytes BuildLanguageBlock(const LanguageInput& desc) {
  Bytes b(102, 0);
  b[0] = static_cast<uint8_t>(desc.first_flags & 0xFF);
  b[1] = static_cast<uint8_t>(desc.first_flags >> 8);
  Set32(b, 2, desc.second_flags);
  Set32(b, 6, desc.lang_id);
  Set32(b, 34, desc.code_page);
  Set32(b, 18, desc.root_index);
  auto text = [&b](size_t field, const std::optional<std::string>& t) {
    if (!t) return;
    Set32(b, field, static_cast<uint32_t>(b.size()));
    PutText(b, *t);
  };
  text(10, desc.product_name);
  text(14, desc.language_name);
  text(22, desc.registry_key);
  text(26, desc.registry_value);
  text(30, desc.default_folder);
  text(38, desc.ini_file);
  text(42, desc.ini_section);
  text(46, desc.ini_key);
  for (size_t j = 0; j < 12; ++j) b[50 + j] = 0xFF;
  for (size_t j = 0; j < desc.page_sequence.size() && j < 11; ++j) b[50 + j] = desc.page_sequence[j];
  for (int g = 0; g < 10; ++g) {
    if (!desc.groups[g]) continue;
    Set32(b, 62 + 4 * g, static_cast<uint32_t>(b.size()));
    Put16(b, static_cast<uint16_t>(desc.groups[g]->size()));
    for (const std::string& t : *desc.groups[g]) PutText(b, t);
  }
  return b;
}

Bytes BuildSettingsBlock(const SettingsInput& desc) {
  Bytes b(170, 0);
  Set32(b, 0, desc.flags);
  Set32(b, 4, desc.background_colour);
  Set32(b, 8, desc.gradient_colour);
  Set32(b, 12, static_cast<uint32_t>(desc.wizard_width));
  Set32(b, 16, static_cast<uint32_t>(desc.wizard_height));
  Set32(b, 20, desc.second_flags);
  for (size_t i = 0; i < desc.dialog_font.size() && i < 60; ++i) b[24 + i] = desc.dialog_font[i];
  Set32(b, 84, desc.button_bar_colour);
  Set32(b, 88, static_cast<uint32_t>(desc.button_bar_height));
  Set32(b, 92, desc.button_count);
  Set32(b, 96, desc.button_records);
  for (int t = 0; t < 11; ++t) Set32(b, 126 + 4 * t, desc.template_slots[t]);
  b.insert(b.end(), desc.data_area.begin(), desc.data_area.end());
  return b;
}

Bytes BuildBackgroundSettings(uint32_t shadow, uint32_t title, uint32_t alignment) {
  Bytes b;
  Put32(b, shadow);
  Put32(b, title);
  Put32(b, alignment);
  b.resize(72, 0);
  return b;
}

Bytes BuildProductDetails(const ProductDetailsInput& d) {
  Bytes fields;
  uint16_t count = 0;
  auto text = [&](uint16_t tag, const std::string& value) {
    if (value.empty()) return;
    Put16(fields, tag);
    Put16(fields, static_cast<uint16_t>(value.size()));
    fields.insert(fields.end(), value.begin(), value.end());
    ++count;
  };
  text(1, d.version);
  text(2, d.publisher);
  text(3, d.about_url);
  text(4, d.help_url);
  text(5, d.icon);
  if (d.options != 0) {
    Put16(fields, 6);
    Put16(fields, 4);
    Put32(fields, d.options);
    ++count;
  }
  if (count == 0) return {};
  Bytes b;
  Put16(b, 1);
  Put16(b, count);
  b.insert(b.end(), fields.begin(), fields.end());
  return b;
}

Bytes BuildFileItem(const FileItemInput& item) {
  Bytes b;
  Put32(b, 0);
  Put16(b, item.status);
  Put16(b, item.icon_index);
  Put32(b, item.flags);
  Put32(b, item.destination);
  Put32(b, item.checksum);
  Put32(b, item.size);
  Put32(b, item.data_offset);
  Put32(b, item.packed_size);
  if (item.flags & 0x6) {
    Put32(b, item.version_ms);
    Put32(b, item.version_ls);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, item.language_id);
  }
  if (item.flags & 0x8) {
    for (uint64_t t : item.times) {
      Put32(b, static_cast<uint32_t>(t));
      Put32(b, static_cast<uint32_t>(t >> 32));
    }
  }
  for (const std::string& s : item.strings) PutText(b, s);
  Set32(b, 0, item.record_size ? *item.record_size : static_cast<uint32_t>(b.size()));
  return b;
}

Bytes BuildFileList(const std::vector<FileItemInput>& items) {
  Bytes b;
  Put32(b, static_cast<uint32_t>(items.size()));
  for (const FileItemInput& item : items) {
    Bytes r = BuildFileItem(item);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

void DataStream::AddFile(FileItemInput& item, const Bytes& content, Packing packing) {
  Bytes packed = PackStream(packing == Packing::kStored ? Packing::kZlib : packing, content);
  item.checksum = Checksum(content);
  item.size = static_cast<uint32_t>(content.size());
  item.data_offset = static_cast<uint32_t>(bytes_.size());
  item.packed_size = static_cast<uint32_t>(packed.size());
  AddRaw(packed);
}

SetupFiles Assemble(const Bytes& image, const std::vector<Chunk>& chunks, const Bytes& stream,
                    const std::vector<uint32_t>& segment_sizes) {
  SetupFiles files;
  uint16_t failed = 0;
  if (!Assemble(image, chunks, stream, segment_sizes, &files, &failed)) PackingFailed("chunk");
  return files;
}

bool Assemble(const Bytes& image, const std::vector<Chunk>& chunks, const Bytes& stream,
              const std::vector<uint32_t>& segment_sizes, SetupFiles* out, uint16_t* failed_chunk) {
  SetupFiles& files = *out;
  files = SetupFiles();
  files.setup = image;
  // The signature: "ww" then "gT)H".
  Put16(files.setup, 0x7777);
  Put32(files.setup, 0x48295467);
  for (const Chunk& c : chunks) {
    Bytes e;
    if (!EncodeChunk(c, &e)) return *failed_chunk = c.id, false;
    files.setup.insert(files.setup.end(), e.begin(), e.end());
  }
  std::vector<Bytes> segments;
  size_t pos = 0;
  for (size_t k = 0; k < segment_sizes.size() && pos < stream.size(); ++k) {
    size_t n = std::min<size_t>(segment_sizes[k], stream.size() - pos);
    segments.emplace_back(stream.begin() + pos, stream.begin() + pos + n);
    pos += n;
  }
  if (pos < stream.size() || segments.empty()) segments.emplace_back(stream.begin() + pos, stream.end());

  const Bytes& first = segments[0];
  Put16(files.setup, 32639);
  Put16(files.setup, 0);
  Put32(files.setup, static_cast<uint32_t>(first.size()));
  Put32(files.setup, static_cast<uint32_t>(first.size()));
  files.setup.insert(files.setup.end(), first.begin(), first.end());
  for (size_t k = 1; k < segments.size(); ++k) {
    Bytes v;
    Put32(v, static_cast<uint32_t>(segments[k].size()));
    v.insert(v.end(), segments[k].begin(), segments[k].end());
    files.volumes.push_back(std::move(v));
  }
  return true;
}

Bytes FillerImage(size_t size) {
  Bytes b(size, 0);
  b[0] = 'M';
  b[1] = 'Z';
  return b;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool ReadFile(const std::string& path, Bytes* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
  // A read that fails (a folder opens, then reads nothing) is no short file.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteSetupFiles(const std::string& path, const SetupFiles& files) {
  if (!WriteFile(path, files.setup)) return false;
  std::string base = path;
  size_t dot = base.find_last_of('.');
  size_t slash = base.find_last_of("/\\");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  for (size_t k = 0; k < files.volumes.size(); ++k) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".D%02zu", k + 1);
    if (!WriteFile(base + suffix, files.volumes[k])) return false;
  }
  return true;
}

}  // namespace package_writer

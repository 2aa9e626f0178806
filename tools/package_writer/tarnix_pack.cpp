// tarnix-pack: builds a setup file from a TOML manifest and a program image.
//
//   tarnix-pack MANIFEST IMAGE OUTPUT
//
// The manifest describes the Package: settings, languages with their texts
// and folder rules, and per language the files with their options. Paths in
// the manifest are Windows paths (for the target machine) except `source`,
// which names a file on the building machine. See tests/e2e/*.toml.
#include <toml++/toml.h>

#include <cstdio>
#include <random>
#include <string>

#include "package_writer/manifest_theme.h"
#include "package_writer/package_writer.h"
#include "package_writer/uninstall_section.h"

namespace pw = package_writer;

namespace {

template <typename T>
T Get(const toml::table& t, const char* key, T fallback) {
  return t[key].value<T>().value_or(fallback);
}

std::optional<std::string> Text(const toml::table& t, const char* key) {
  return t[key].value<std::string>();
}

// File content: literal text, a file of the building machine, or generated
// bytes (kind "text" compresses well, "random" not at all, "zeros" best).
bool Content(const toml::table& f, pw::Bytes* out, std::string* error) {
  if (auto c = Text(f, "content")) {
    out->assign(c->begin(), c->end());
    return true;
  }
  if (auto s = Text(f, "source")) {
    if (!pw::ReadFile(*s, out)) {
      *error = "cannot read " + *s;
      return false;
    }
    return true;
  }
  int64_t size = Get<int64_t>(f, "size", 0);
  std::string kind = Get<std::string>(f, "kind", "text");
  std::mt19937 rng(static_cast<uint32_t>(Get<int64_t>(f, "seed", 1)));
  out->resize(static_cast<size_t>(size));
  static const char kWords[] = "setup install folder file window registry version disk ";
  for (size_t i = 0; i < out->size(); ++i) {
    if (kind == "random")
      (*out)[i] = static_cast<uint8_t>(rng());
    else if (kind == "zeros")
      (*out)[i] = 0;
    else
      (*out)[i] = static_cast<uint8_t>(kWords[(i + (rng() % 97 == 0 ? rng() : 0)) % (sizeof kWords - 1)]);
  }
  return true;
}

// The uninstaller item's data: section 4660 closed by an end marker with
// flags 0. With an `uninstall` table (product, ask_shared, texts by index)
// it is the uninstaller's real section; without, a stand-in with one text.
pw::Bytes UninstallerData(const toml::table& f, const pw::FileItemSpec& item) {
  if (const toml::table* u = f["uninstall"].as_table()) {
    pw::UninstallSectionSpec section;
    section.options = Get<bool>(*u, "ask_shared", false) ? 1 : 0;
    section.own_path = pw::PathBelowInstallFolder(item.strings[0], item.destination);
    section.texts.assign(8, "");
    section.texts[0] = Get<std::string>(*u, "product", "");
    if (const toml::table* t = (*u)["texts"].as_table())
      for (auto&& [k, v] : *t) {
        size_t i = std::stoul(std::string(k.str()));
        if (section.texts.size() <= i) section.texts.resize(i + 1);
        section.texts[i] = v.value_or<std::string>("");
      }
    return pw::BuildUninstallerData(section);
  }
  std::string texts = Get<std::string>(f, "uninstaller_texts", "Uninstall");
  pw::Bytes b;
  pw::Put16(b, 4660);
  pw::Put16(b, 0);
  pw::Put32(b, static_cast<uint32_t>(texts.size() + 1));
  pw::PutText(b, texts);
  pw::Put16(b, 32639);
  pw::Put16(b, 0);
  pw::Put32(b, 0);
  return b;
}

bool AddFiles(const toml::array* files, pw::DataStream& stream, std::vector<pw::FileItemSpec>* items,
              std::string* error) {
  if (!files) return true;
  for (const toml::node& node : *files) {
    const toml::table& f = *node.as_table();
    pw::FileItemSpec item;
    item.status = static_cast<uint16_t>(Get<int64_t>(f, "status", 0));
    item.icon_index = static_cast<uint16_t>(Get<int64_t>(f, "icon", 0));
    item.flags = static_cast<uint32_t>(Get<int64_t>(f, "flags", 0x7E000));
    item.destination = static_cast<uint32_t>(Get<int64_t>(f, "dest", 0));
    if (const toml::array* v = f["version"].as_array(); v && v->size() == 4) {
      auto part = [&](size_t i) { return static_cast<uint32_t>((*v)[i].value_or<int64_t>(0)); };
      item.version_ms = part(0) << 16 | part(1);
      item.version_ls = part(2) << 16 | part(3);
    }
    item.language_id = static_cast<uint32_t>(Get<int64_t>(f, "language_id", 0));
    if (const toml::array* t = f["times"].as_array(); t && t->size() == 3)
      for (size_t i = 0; i < 3; ++i) item.times[i] = static_cast<uint64_t>((*t)[i].value_or<int64_t>(0));
    item.strings.assign(10, "");
    item.strings[0] = Get<std::string>(f, "name", "");
    if (const toml::table* s = f["strings"].as_table())
      for (auto&& [k, v] : *s) {
        size_t i = std::stoul(std::string(k.str()));
        if (i < 10) item.strings[i] = v.value_or<std::string>("");
      }
    while (item.strings.size() > 1 && item.strings.back().empty()) item.strings.pop_back();

    bool has_data = !(item.flags & 0x300);
    if (Get<bool>(f, "uninstaller", false)) {
      item.status |= 2;
      pw::Bytes data = UninstallerData(f, item);
      stream.AddFile(item, data, pw::Packing::kZlib);
    } else if (has_data) {
      pw::Bytes content;
      if (!Content(f, &content, error)) return false;
      std::string pack = Get<std::string>(f, "pack", "zlib");
      pw::Packing packing = pack == "bzip2" ? pw::Packing::kBzip2 : pw::Packing::kZlib;
      if (Get<bool>(f, "corrupt_data", false)) {
        // Fault injection: a packed stream that its decoder rejects.
        pw::Bytes packed = pw::PackStream(packing, content);
        for (size_t i = packed.size() / 2; i < packed.size() / 2 + 16 && i < packed.size(); ++i) packed[i] ^= 0x5A;
        item.checksum = pw::Checksum(content);
        item.size = static_cast<uint32_t>(content.size());
        item.data_offset = static_cast<uint32_t>(stream.bytes().size());
        item.packed_size = static_cast<uint32_t>(packed.size());
        stream.AddRaw(packed);
      } else {
        stream.AddFile(item, content, packing);
      }
    }
    if (Get<bool>(f, "bad_checksum", false)) item.checksum ^= 1;
    if (auto size = f["declared_size"].value<int64_t>()) item.size = static_cast<uint32_t>(*size);
    items->push_back(item);
  }
  return true;
}

pw::LanguageSpec Language(const toml::table& l) {
  pw::LanguageSpec desc;
  desc.first_flags = static_cast<uint16_t>(Get<int64_t>(l, "first_flags", 0x22));
  desc.second_flags = static_cast<uint32_t>(Get<int64_t>(l, "second_flags", 0));
  desc.product_name = Text(l, "product");
  desc.root_index = static_cast<uint32_t>(Get<int64_t>(l, "root", 2));
  desc.registry_key = Text(l, "registry_key");
  desc.registry_value = Text(l, "registry_value");
  desc.default_folder = Text(l, "folder");
  desc.ini_file = Text(l, "ini_file");
  desc.ini_section = Text(l, "ini_section");
  desc.ini_key = Text(l, "ini_key");
  if (const toml::array* pages = l["pages"].as_array()) {
    desc.page_sequence.clear();
    for (const toml::node& n : *pages) desc.page_sequence.push_back(static_cast<uint8_t>(n.value_or<int64_t>(0)));
  }
  if (const toml::table* groups = l["texts"].as_table())
    for (auto&& [k, v] : *groups) {
      if (!v.is_table()) continue;  // "base = ..." names a set of texts
      size_t g = std::stoul(std::string(k.str()));
      if (g >= 10) continue;
      std::vector<std::string> texts;
      for (auto&& [i, t] : *v.as_table()) {
        size_t index = std::stoul(std::string(i.str()));
        if (texts.size() <= index) texts.resize(index + 1);
        texts[index] = t.value_or<std::string>("");
      }
      desc.groups[g] = texts;
    }
  pw::ApplyManifestTexts(l, &desc);
  return desc;
}

}  // namespace

int RawManifestMain(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tarnix-pack MANIFEST IMAGE OUTPUT\n");
    return 2;
  }
  toml::table manifest;
  try {
    manifest = toml::parse_file(argv[1]);
  } catch (const toml::parse_error& e) {
    std::fprintf(stderr, "tarnix-pack: %s: %s\n", argv[1], std::string(e.description()).c_str());
    return 1;
  }
  pw::Bytes image;
  if (!pw::ReadFile(argv[2], &image)) {
    std::fprintf(stderr, "tarnix-pack: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<pw::Chunk> chunks;
  std::string error;
  if (!pw::AddThemeChunks(manifest, &chunks, &error)) {
    std::fprintf(stderr, "tarnix-pack: %s\n", error.c_str());
    return 1;
  }
  // preview = { page = N, language = L }: the preview marker; page 0xFFFF
  // previews the whole sequence.
  if (const toml::table* preview = manifest["preview"].as_table()) {
    pw::Bytes marker;
    pw::Put16(marker, static_cast<uint16_t>(Get<int64_t>(*preview, "page", 0xFFFF)));
    pw::Put16(marker, static_cast<uint16_t>(Get<int64_t>(*preview, "language", 0)));
    chunks.push_back({5179, marker, pw::Packing::kStored});
  }
  int64_t image_size = Get<int64_t>(manifest, "uninstaller_image_size", 4096);
  if (auto path = Text(manifest, "uninstaller_image")) {  // a real uninstaller program
    pw::Bytes uninstaller;
    if (!pw::ReadFile(*path, &uninstaller)) {
      std::fprintf(stderr, "tarnix-pack: cannot read %s\n", path->c_str());
      return 1;
    }
    chunks.push_back({5183, uninstaller, pw::Packing::kZlib});
  } else if (image_size > 0) {
    pw::Bytes uninstaller(static_cast<size_t>(image_size), 0xCC);
    uninstaller[0] = 'M';
    uninstaller[1] = 'Z';
    chunks.push_back({5183, uninstaller, pw::Packing::kZlib});
  }
  pw::DataStream stream;
  if (const toml::array* languages = manifest["language"].as_array()) {
    for (const toml::node& node : *languages) {
      const toml::table& l = *node.as_table();
      chunks.push_back({5182, pw::BuildLanguageBlock(Language(l)), pw::Packing::kZlib});
      if (auto hex = Text(l, "registry_list_hex")) {
        pw::Bytes list;
        for (size_t i = 0; i + 1 < hex->size(); i += 2)
          list.push_back(static_cast<uint8_t>(std::stoul(hex->substr(i, 2), nullptr, 16)));
        chunks.push_back({5189, list, pw::Packing::kStored});
      }
      std::vector<pw::FileItemSpec> items;
      if (!AddFiles(l["file"].as_array(), stream, &items, &error)) {
        std::fprintf(stderr, "tarnix-pack: %s\n", error.c_str());
        return 1;
      }
      std::string pack = Get<std::string>(manifest, "list_pack", "zlib");
      chunks.push_back({5178, pw::BuildFileList(items),
                        pack == "bzip2" ? pw::Packing::kBzip2 : pw::Packing::kZlib});
    }
  }
  std::vector<uint32_t> cuts;
  if (const toml::array* v = manifest["volumes"].as_array())
    for (const toml::node& n : *v) cuts.push_back(static_cast<uint32_t>(n.value_or<int64_t>(0)));
  pw::SetupFiles files = pw::Assemble(image, chunks, stream.bytes(), cuts);
  if (!pw::WriteSetupFiles(argv[3], files)) {
    std::fprintf(stderr, "tarnix-pack: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

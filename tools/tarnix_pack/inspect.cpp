#include "tarnix_pack/inspect.h"

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <map>
#include <tuple>
#include <thread>
#include <vector>

#include "package/product_details.h"
#include "package/sha256.h"
#include "tarnix_pack/item_check.h"
#include "tarnix_pack/code_page.h"
#include "tarnix_pack/setup_reader.h"

namespace tarnix_pack {

namespace {

const char* ChunkName(uint16_t id) {
  switch (id) {
    case 5173: return "settings";
    case 5174: return "page pictures";
    case 5175: return "background picture";
    case 5176: return "title";
    case 5178: return "file list";
    case 5179: return "preview marker";
    case 5181: return "background settings";
    case 5182: return "language";
    case 5183: return "uninstaller program";
    case 5188: return "screen sizes";
    case 5189: return "registry list";
    case 6100: return "solid-block map";
    case 6110: return "item digests";
    case 6120: return "product details";
    case 6130: return "system entries";
    case 6131: return "ask for the language";
    case 6140: return "choices";
    case 32639: return "file data";
    default: return "unknown";
  }
}

const char* PageName(uint8_t p) {
  static const char* const kNames[] = {"welcome", "information", "licence",    "folder", "ready",
                                       "progress", "finish",     "components", "tasks",  "start-menu"};
  if (p < 10) return kNames[p];
  return p == 10 ? "closing" : "?";
}

std::string DestinationName(const SetupItem& item) {
  switch (item.destination) {
    case 0: return "install";
    case 1: return "windows";
    case 2: return "system";
    case 3: return "fonts";
    case 5: return "desktop";
    case 8: return item.String(9);
    case 9: return "documents";
    case 10: return "appdata";
    default: return "install (name only)";
  }
}

std::vector<std::string> OptionWords(const SetupItem& item) {
  static const struct {
    uint32_t bit;
    const char* word;
  } kFlags[] = {{0x1, "check-existing-size"}, {0x2, "compare-version"}, {0x4, "compare-language"},
                {0x8, "keep-times"},          {0x40, "only-if-missing"}, {0x100, "from-source-medium"},
                {0x200, "folder"},            {0x400, "shared"},         {0x800, "screen-saver"},
                {0x1000, "register"}};
  std::vector<std::string> words;
  if (item.status & 0x2) words.push_back("uninstaller");
  if (item.status & 0x4) words.push_back("read-only");
  for (auto& f : kFlags)
    if (item.flags & f.bit) words.push_back(f.word);
  if ((item.flags & 0x7E000) != 0x7E000) words.push_back("some-platforms");
  uint32_t kind = item.flags >> 24 & 7;
  static const char* const kMoments[] = {"", "after-install", "finish-page", "after-setup", "on-request"};
  if (kind >= 1 && kind <= 4)
    words.push_back(std::string("launch-") + kMoments[kind] + ((item.flags & 0x8000000) ? "-document" : ""));
  if (item.flags & 0x6) {
    char v[64];
    std::snprintf(v, sizeof v, "version=%u.%u.%u.%u/0x%04X", item.version_ms >> 16, item.version_ms & 0xFFFF,
                  item.version_ls >> 16, item.version_ls & 0xFFFF, item.language_id);
    words.push_back(v);
  }
  if (!item.String(2).empty()) words.push_back("shortcut");
  if (!item.String(5).empty()) words.push_back("desktop-shortcut");
  return words;
}

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A text of the setup as the terminal shows it: control characters (an
// escape sequence, a carriage return that would write over the line, a line
// break that would forge one) as \xNN.
std::string Shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The code page a language's texts are in (offset 34 of its block; 1252 for
// setups that do not say), so that everything printed is UTF-8.
int BlockCodePage(const pw::Bytes& block) {
  uint32_t cp = Get32(block, 34);
  return cp ? static_cast<int>(cp) : 1252;
}

std::string Utf8Field(const pw::Bytes& block, size_t field) {
  return ToUtf8(LanguageField(block, field).value_or(""), BlockCodePage(block));
}

std::vector<uint8_t> PageSequence(const pw::Bytes& block) {
  std::vector<uint8_t> pages;
  for (size_t j = 0; j < 11 && 50 + j < block.size() && block[50 + j] != 0xFF; ++j) pages.push_back(block[50 + j]);
  return pages;
}

// A registry value or environment entry of chunk 6130, in words.
struct SystemEntryWords {
  bool environment = false;
  std::string place;  // "HKCU\Key\Name" or "user PATH"
  std::string type;   // the value type, or the operation
  std::string value;  // texts as they are, numbers in decimal, bytes in hex
  std::vector<std::string> flags;
};

bool ReadCounted(const pw::Bytes& b, size_t& pos, size_t end, std::string* out) {
  if (pos + 2 > end) return false;
  size_t n = b[pos] | b[pos + 1] << 8;
  if (pos + 2 + n > end) return false;
  out->assign(b.begin() + static_cast<long>(pos) + 2, b.begin() + static_cast<long>(pos + 2 + n));
  pos += 2 + n;
  return true;
}

std::vector<SystemEntryWords> SystemEntries(const pw::Bytes& b, int code_page) {
  static const char* const kRoots[] = {"HKCR", "HKCU", "HKLM", "HKU"};
  std::vector<SystemEntryWords> out;
  uint32_t count = Get32(b, 0);
  size_t pos = 4;
  for (uint32_t i = 0; i < count && pos + 3 <= b.size(); ++i) {
    uint8_t kind = b[pos];
    size_t end = pos + 3 + (b[pos + 1] | b[pos + 2] << 8);
    size_t at = pos + 7;
    pos = end;
    if (end > b.size() || at > end) break;
    SystemEntryWords w;
    std::string key, name, data, unused;
    uint8_t a = b[at - 4], c = b[at - 3], flags = b[at - 2];
    if (kind == 1) {
      uint32_t type = Get32(b, at);
      at += 4;
      if (!ReadCounted(b, at, end, &key) || !ReadCounted(b, at, end, &name) || !ReadCounted(b, at, end, &data)) break;
      key = ToUtf8(key, code_page);
      name = ToUtf8(name, code_page);
      if (type == 1 || type == 2 || type == 7) data = ToUtf8(data, code_page);
      w.place = std::string(a < 4 ? kRoots[a] : "?") + "\\" + key + "\\" + (name.empty() ? "(default)" : name);
      switch (type) {
        case 0: w.type = "none"; break;
        case 1: w.type = "text"; w.value = data; break;
        case 2: w.type = "expandable"; w.value = data; break;
        case 4: w.type = "dword"; w.value = std::to_string(Get32(pw::Bytes(data.begin(), data.end()), 0)); break;
        case 7:
          w.type = "multi-text";
          for (char& ch : data) if (ch == '\0') ch = '|';
          w.value = data;
          break;
        case 11: {
          pw::Bytes d(data.begin(), data.end());
          w.type = "qword";
          w.value = std::to_string(uint64_t{Get32(d, 0)} | uint64_t{Get32(d, 4)} << 32);
          break;
        }
        default: {
          w.type = type == 3 ? "binary" : "type " + std::to_string(type);
          char hex[4];
          for (unsigned char ch : data) {
            std::snprintf(hex, sizeof hex, "%02x", ch);
            w.value += hex;
          }
        }
      }
      if (c == 1) w.flags.push_back("64-bit view");
      if (c == 2) w.flags.push_back("32-bit view");
      static const struct { uint8_t bit; const char* word; } kFlags[] = {
          {0x01, "kept"}, {0x02, "only-if-absent"}, {0x04, "removed while unchanged"},
          {0x10, "association"}, {0x20, "key is ours"}};
      for (auto& f : kFlags)
        if (flags & f.bit) w.flags.push_back(f.word);
    } else if (kind == 2) {
      if (!ReadCounted(b, at, end, &name) || !ReadCounted(b, at, end, &data)) break;
      name = ToUtf8(name, code_page);
      data = ToUtf8(data, code_page);
      static const char* const kOperations[] = {"append", "prepend", "set"};
      w.environment = true;
      w.place = std::string(a == 1 ? "system " : "user ") + name;
      w.type = c < 3 ? kOperations[c] : "?";
      w.value = data;
    } else {
      continue;
    }
    out.push_back(std::move(w));
  }
  return out;
}

// The shortcuts and the launch of an item, in words: "shortcut "Tool" in
// "Tools;#Startup#", arguments "--x"".
std::vector<std::string> ItemDetails(const SetupItem& item, int code_page) {
  auto quoted = [&](size_t i) { return "\"" + ToUtf8(item.String(i), code_page) + "\""; };
  auto raw = [&](size_t i) { return ToUtf8(item.String(i), code_page); };
  std::vector<std::string> details;
  if (!item.String(2).empty())
    details.push_back("shortcut " + quoted(2) + " in " + quoted(1) +
                      (item.String(3).empty() ? "" : ", arguments: " + raw(3)));
  if (!item.String(5).empty())
    details.push_back("desktop shortcut " + quoted(5) + (item.String(6).empty() ? "" : ", arguments: " + raw(6)));
  uint32_t kind = item.flags >> 24 & 7;
  if (kind >= 1 && kind <= 4) details.push_back("launch" + (item.String(8).empty() ? "" : ", arguments: " + raw(8)));
  return details;
}

double Ratio(const SetupItem& item) {
  return item.size ? 100.0 * item.packed_size / item.size : 100.0;
}

void PrintText(const SetupPackage& p, FILE* out) {
  std::fprintf(out, "%s: Package at offset %llu, %zu language(s)\n", p.path.c_str(),
               static_cast<unsigned long long>(p.package_offset), p.languages.size());
  std::fprintf(out, "chunks:\n");
  for (const SetupChunk& c : p.chunks) {
    if (c.id == 32639)
      std::fprintf(out, "  %5u %-20s %u bytes of file data in this file\n", c.id, ChunkName(c.id), p.first_segment);
    else
      std::fprintf(out, "  %5u %-20s %u bytes%s, %u unpacked\n", c.id, ChunkName(c.id), c.length,
                   c.packed ? (c.method == 3 ? " lzma" : c.method == 2 ? " bzip2" : " zlib") : " stored", c.size);
  }
  // The volume layout: the data goes on in setup.D01, setup.D02, ...
  std::fprintf(out, "volumes: %u bytes of file data in %s", p.first_segment,
               std::filesystem::path(p.path).filename().string().c_str());
  for (size_t k = 1;; ++k) {
    std::error_code e;
    std::string volume = VolumeFileName(p.path, k);
    uintmax_t size = std::filesystem::file_size(volume, e);
    if (e) break;
    std::fprintf(out, ", %s (%llu bytes)", std::filesystem::path(volume).filename().string().c_str(),
                 static_cast<unsigned long long>(size));
  }
  std::fprintf(out, "\n");
  for (const SetupChunk& c : p.chunks) {
    if (c.id != 5173 || c.content.size() < 170) continue;
    uint32_t flags = Get32(c.content, 0);
    std::fprintf(out, "settings: %s%s, wizard %u x %u, button bar %u, templates:", (flags & 2) ? "full screen" : "windowed",
                 (flags & 4) ? " with gradient" : "", Get32(c.content, 12), Get32(c.content, 16), Get32(c.content, 88));
    for (int t = 0; t < 10; ++t)
      if (Get32(c.content, 126 + 4 * t)) std::fprintf(out, " %d", t);
    std::fprintf(out, "\n");
  }
  for (const SetupChunk& c : p.chunks) {
    if (c.id != tarnix::kChunkProductDetails) continue;
    tarnix::ProductDetails d;
    if (!tarnix::ReadProductDetails({c.content.data(), c.content.size()}, &d)) {
      std::fprintf(out, "product details: unreadable\n");
      continue;
    }
    // What the uninstall entry gets besides the name, and the upgrade rule:
    // texts in the first language's code page, as the system entries.
    int code_page = p.languages.empty() ? 1252 : BlockCodePage(p.languages[0].block);
    std::string line;
    const std::pair<const char*, const tarnix::ProductText*> texts[] = {
        {"version", &d.version}, {"publisher", &d.publisher}, {"url", &d.about_url}, {"help", &d.help_url},
        {"icon", &d.icon}};
    for (auto [name, text] : texts)
      if (!text->empty())
        line += std::string(line.empty() ? "" : ", ") + name + " \"" +
                Shown(ToUtf8(std::string(text->data, text->size), code_page)) + "\"";
    if (d.options & tarnix::product::kRefuseDowngrade) line += std::string(line.empty() ? "" : ", ") + "refuses a downgrade";
    std::fprintf(out, "product details: %s\n", line.c_str());
  }
  for (const SetupChunk& c : p.chunks) {
    if (c.id != 6130) continue;
    std::vector<SystemEntryWords> entries =
        SystemEntries(c.content, p.languages.empty() ? 1252 : BlockCodePage(p.languages[0].block));
    std::fprintf(out, "registry and environment (%zu):\n", entries.size());
    for (const SystemEntryWords& w : entries) {
      std::string flags;
      for (const std::string& f : w.flags) flags += (flags.empty() ? " (" : ", ") + f;
      if (!flags.empty()) flags += ")";
      std::fprintf(out, "  %s%s %s \"%s\"%s\n", w.environment ? "environment " : "", Shown(w.place).c_str(), w.type.c_str(),
                   Shown(w.value).c_str(), flags.c_str());
    }
  }
  for (size_t l = 0; l < p.languages.size(); ++l) {
    const SetupLanguage& lang = p.languages[l];
    const pw::Bytes& b = lang.block;
    std::fprintf(out, "language %zu: product \"%s\", title \"%s\", folder \"%s\", flags 0x%X/0x%X\n", l,
                 Shown(Utf8Field(b, 10)).c_str(), Shown(ToUtf8(LanguageText(b, 7, 0), BlockCodePage(b))).c_str(),
                 Shown(Utf8Field(b, 30)).c_str(), b.size() > 1 ? b[0] | b[1] << 8 : 0, Get32(b, 2));
    std::fprintf(out, "  language \"%s\", identifier 0x%04X\n", Shown(Utf8Field(b, 14)).c_str(),
                 Get32(b, 6) & 0xFFFF);
    std::fprintf(out, "  pages:");
    for (uint8_t page : PageSequence(b)) std::fprintf(out, " %s", PageName(page));
    bool uninstaller = std::any_of(lang.items.begin(), lang.items.end(),
                                   [](const SetupItem& i) { return (i.status & 0x2) != 0; });
    std::fprintf(out, "\n  files (%zu items%s):\n", lang.items.size(), uninstaller ? ", the uninstaller among them" : "");
    uint64_t total = 0, packed = 0;
    for (size_t i = 0; i < lang.items.size(); ++i) {
      const SetupItem& item = lang.items[i];
      std::string options;
      for (const std::string& w : OptionWords(item)) options += (options.empty() ? "" : ",") + w;
      uint32_t block = i < lang.places.size() ? lang.places[i].block : 0;
      if (block)
        std::fprintf(out, "    %-40s %-12s %10u -> block %u at %u %s\n", Shown(ToUtf8(item.Name(), BlockCodePage(b))).c_str(), Shown(ToUtf8(DestinationName(item), BlockCodePage(b))).c_str(),
                     item.size, block, lang.places[i].offset, options.c_str());
      else
        std::fprintf(out, "    %-40s %-12s %10u -> %10u (%5.1f%%) %s\n", Shown(ToUtf8(item.Name(), BlockCodePage(b))).c_str(), Shown(ToUtf8(DestinationName(item), BlockCodePage(b))).c_str(),
                     item.size, item.packed_size, Ratio(item), options.c_str());
      for (const std::string& d : ItemDetails(item, BlockCodePage(b))) std::fprintf(out, "        %s\n", Shown(d).c_str());
      total += item.size;
      packed += block ? 0 : item.packed_size;
    }
    if (!lang.solid_blocks.empty()) std::fprintf(out, "  solid LZMA blocks (%zu):\n", lang.solid_blocks.size());
    for (size_t b = 0; b < lang.solid_blocks.size(); ++b) {
      const SetupBlock& s = lang.solid_blocks[b];
      size_t n = 0;
      for (const SolidPlace& place : lang.places) n += place.block == b + 1;
      std::fprintf(out, "    block %zu: %zu files, %10u -> %10u (%5.1f%%) at stream offset %u\n", b + 1, n, s.unpacked_size,
                   s.packed_size, s.unpacked_size ? 100.0 * s.packed_size / s.unpacked_size : 100.0, s.offset);
      packed += s.packed_size;
    }
    std::fprintf(out, "  total %llu bytes packed into %llu (%.1f%%)\n", static_cast<unsigned long long>(total),
                 static_cast<unsigned long long>(packed), total ? 100.0 * packed / total : 100.0);
  }
}

void PrintJson(const SetupPackage& p, FILE* out) {
  std::fprintf(out, "{\"file\": %s, \"package_offset\": %llu, \"chunks\": [", Json(p.path).c_str(),
               static_cast<unsigned long long>(p.package_offset));
  for (size_t i = 0; i < p.chunks.size(); ++i) {
    const SetupChunk& c = p.chunks[i];
    std::fprintf(out, "%s{\"id\": %u, \"name\": %s, \"length\": %u, \"packing\": \"%s\", \"size\": %u}", i ? ", " : "",
                 c.id, Json(ChunkName(c.id)).c_str(), c.id == 32639 ? p.first_segment : c.length,
                 c.packed ? (c.method == 3 ? "lzma" : c.method == 2 ? "bzip2" : "zlib") : "stored", c.id == 32639 ? 0 : c.size);
  }
  std::fprintf(out, "], \"system_entries\": [");
  for (const SetupChunk& c : p.chunks) {
    if (c.id != 6130) continue;
    std::vector<SystemEntryWords> entries =
        SystemEntries(c.content, p.languages.empty() ? 1252 : BlockCodePage(p.languages[0].block));
    for (size_t i = 0; i < entries.size(); ++i) {
      const SystemEntryWords& w = entries[i];
      std::fprintf(out, "%s{\"kind\": \"%s\", \"place\": %s, \"type\": %s, \"value\": %s, \"flags\": [", i ? ", " : "",
                   w.environment ? "environment" : "registry", Json(w.place).c_str(), Json(w.type).c_str(),
                   Json(w.value).c_str());
      for (size_t f = 0; f < w.flags.size(); ++f) std::fprintf(out, "%s%s", f ? ", " : "", Json(w.flags[f]).c_str());
      std::fprintf(out, "]}");
    }
  }
  std::fprintf(out, "], \"languages\": [");
  for (size_t l = 0; l < p.languages.size(); ++l) {
    const SetupLanguage& lang = p.languages[l];
    const pw::Bytes& b = lang.block;
    std::fprintf(out, "%s{\"language\": %s, \"lang_id\": %u, \"product\": %s, \"title\": %s, \"folder\": %s, \"first_flags\": %u, \"second_flags\": %u, \"pages\": [",
                 l ? ", " : "", Json(Utf8Field(b, 14)).c_str(), Get32(b, 6) & 0xFFFF,
                 Json(Utf8Field(b, 10)).c_str(), Json(ToUtf8(LanguageText(b, 7, 0), BlockCodePage(b))).c_str(),
                 Json(Utf8Field(b, 30)).c_str(), b.size() > 1 ? b[0] | b[1] << 8 : 0, Get32(b, 2));
    std::vector<uint8_t> pages = PageSequence(b);
    for (size_t i = 0; i < pages.size(); ++i) std::fprintf(out, "%s%s", i ? ", " : "", Json(PageName(pages[i])).c_str());
    std::fprintf(out, "], \"files\": [");
    for (size_t i = 0; i < lang.items.size(); ++i) {
      const SetupItem& item = lang.items[i];
      std::fprintf(out, "%s{\"name\": %s, \"destination\": %s, \"size\": %u, \"packed\": %u, \"ratio\": %.1f, \"options\": [",
                   i ? ", " : "", Json(ToUtf8(item.Name(), BlockCodePage(b))).c_str(), Json(ToUtf8(DestinationName(item), BlockCodePage(b))).c_str(), item.size,
                   item.packed_size, Ratio(item));
      std::vector<std::string> words = OptionWords(item);
      for (size_t w = 0; w < words.size(); ++w) std::fprintf(out, "%s%s", w ? ", " : "", Json(words[w]).c_str());
      std::fprintf(out, "], \"details\": [");
      std::vector<std::string> details = ItemDetails(item, BlockCodePage(b));
      for (size_t d = 0; d < details.size(); ++d) std::fprintf(out, "%s%s", d ? ", " : "", Json(details[d]).c_str());
      std::fprintf(out, "]");
      if (i < lang.places.size() && lang.places[i].block)
        std::fprintf(out, ", \"block\": %u, \"offset_in_block\": %u", lang.places[i].block, lang.places[i].offset);
      std::fprintf(out, "}");
    }
    std::fprintf(out, "], \"solid_blocks\": [");
    for (size_t b = 0; b < lang.solid_blocks.size(); ++b) {
      const SetupBlock& s = lang.solid_blocks[b];
      std::fprintf(out, "%s{\"offset\": %u, \"packed\": %u, \"size\": %u, \"ratio\": %.1f}", b ? ", " : "", s.offset,
                   s.packed_size, s.unpacked_size, s.unpacked_size ? 100.0 * s.packed_size / s.unpacked_size : 100.0);
    }
    std::fprintf(out, "]}");
  }
  std::fprintf(out, "]}\n");
}

}  // namespace

int InspectSetup(const std::string& path, bool json, FILE* out) {
  SetupPackage p;
  std::string error;
  if (!ReadSetupPackage(path, &p, &error)) {
    std::fprintf(stderr, "tarnix-pack: %s\n", error.c_str());
    return 1;
  }
  if (json)
    PrintJson(p, out);
  else
    PrintText(p, out);
  return 0;
}

int VerifySetup(const std::string& path, FILE* out, FILE* err) {
  SetupPackage p;
  std::string error;
  if (!ReadSetupPackage(path, &p, &error)) {
    std::fprintf(err, "tarnix-pack: %s\n", error.c_str());
    return 1;
  }
  DataStream stream(p);
  // Every solid block once (languages share them), read in turn and
  // decoded on all cores; each worker keeps only the checks of the items
  // in its block. Blocks hold at most 256 MiB: as many workers run as keep
  // their blocks within 1 GiB together, whatever a setup announces.
  struct Decoded {
    SetupBlock block;
    pw::Bytes packed;
    std::map<std::pair<uint32_t, uint32_t>, ItemCheck> checks;  // by offset and size
    std::string volume, error;
  };
  // A block is known by all it announces: two records at one offset with
  // other sizes (a damaged or hostile map) are decoded each by its own.
  using BlockKey = std::tuple<uint32_t, uint32_t, uint32_t>;
  auto key = [](const SetupBlock& b) { return BlockKey{b.offset, b.packed_size, b.unpacked_size}; };
  std::map<BlockKey, Decoded> blocks;
  uint64_t largest = 1;
  for (const SetupLanguage& lang : p.languages) {
    for (const SetupBlock& b : lang.solid_blocks) {
      blocks[key(b)].block = b;
      largest = std::max<uint64_t>(largest, b.unpacked_size);
    }
    for (size_t i = 0; i < lang.places.size(); ++i)
      if (lang.places[i].block && !(lang.items[i].flags & 0x300))
        blocks[key(lang.solid_blocks[lang.places[i].block - 1])].checks[{lang.places[i].offset, lang.items[i].size}];
  }
  for (auto& [block_key, d] : blocks)
    if (!stream.Read(d.block.offset, d.block.packed_size, &d.packed, &d.volume, &d.error)) d.packed.clear();
  std::vector<Decoded*> work;
  for (auto& [block_key, d] : blocks)
    if (d.error.empty()) work.push_back(&d);
  std::atomic<size_t> next{0};
  auto decode = [&] {
    for (size_t k; (k = next.fetch_add(1)) < work.size();) {
      Decoded& d = *work[k];
      pw::Bytes content;
      if (d.packed.empty() || d.packed[0] != 3) {
        d.error = "a solid block is not an LZMA stream";
        continue;
      }
      bool ok = UnpackLzma(d.packed.data() + 1, d.packed.size() - 1, d.block.unpacked_size, &content, &d.error);
      pw::Bytes().swap(d.packed);
      if (!ok) continue;
      for (auto& [place, check] : d.checks) {
        const uint8_t* at = content.data() + place.first;
        uint32_t sum = 0;
        for (uint32_t b = 0; b < place.second; ++b) sum = ((sum << 1) | (sum >> 31)) + at[b];
        check.size = place.second;
        check.checksum = sum;
        tarnix::Sha256 hash;
        hash.Update(at, place.second);
        hash.Finish(check.digest.data());
      }
    }
  };
  unsigned threads = static_cast<unsigned>(std::max<uint64_t>(1, std::min<uint64_t>(
      {std::thread::hardware_concurrency(), work.size(), (1ull << 30) / largest})));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(decode);
  for (std::thread& t : pool) t.join();

  // Languages usually share their items' data; each stream is decoded once,
  // and every language's digest is compared with it.
  std::map<std::pair<uint32_t, uint32_t>, ItemCheck> checked;
  size_t items = 0;
  uint64_t bytes = 0;
  for (const SetupLanguage& lang : p.languages) {
    for (size_t index = 0; index < lang.items.size(); ++index) {
      const SetupItem& item = lang.items[index];
      if (item.flags & 0x300) continue;  // folders and files on the source medium carry no data
      std::string volume;
      auto bad = [&](const std::string& why) {
        std::string where = volume.empty() ? "" : " (in " + volume + ")";
        std::fprintf(err, "tarnix-pack: %s%s: %s\n", Shown(item.Name()).c_str(), where.c_str(), why.c_str());
        return 1;
      };
      const ItemCheck* check = nullptr;
      uint32_t place_block = index < lang.places.size() ? lang.places[index].block : 0;
      if (place_block) {
        Decoded& d = blocks[key(lang.solid_blocks[place_block - 1])];
        volume = d.volume;
        if (!d.error.empty()) return bad(d.error);
        check = &d.checks[{lang.places[index].offset, item.size}];
        const SetupBlock& b = lang.solid_blocks[place_block - 1];
        if (check->checksum != item.checksum) {
          volume = stream.FilesHolding(b.offset, b.packed_size);
          return bad("the checksum differs");
        }
        ++items;
        bytes += item.size;
      } else {
        auto key = std::make_pair(item.data_offset, item.packed_size);
        auto found = checked.find(key);
        if (found == checked.end()) {
          ItemCheck c;
          if (!DecodeItem(stream, item, &c, &volume, &error)) return bad(error);
          // A whole-item check cannot tell which byte is wrong: every file
          // the item's data lies in is named.
          if (c.checksum != item.checksum) {
            volume = stream.FilesHolding(item.data_offset, item.packed_size);
            return bad("the checksum differs");
          }
          found = checked.emplace(key, c).first;
          ++items;
          bytes += c.size;
        }
        check = &found->second;
      }
      if (!lang.digests.empty()) {
        const uint8_t* digest = ItemDigestOf(lang, index);
        if (digest == nullptr) return bad("the setup holds no digest for it");
        if (!std::equal(check->digest.begin(), check->digest.end(), digest)) {
          volume = place_block ? stream.FilesHolding(lang.solid_blocks[place_block - 1].offset,
                                                     lang.solid_blocks[place_block - 1].packed_size)
                               : stream.FilesHolding(item.data_offset, item.packed_size);
          return bad("the data does not match its digest");
        }
      }
    }
  }
  // The same count as build's and inspect's: every item of the first
  // language, folders and the uninstaller among them.
  size_t listed = p.languages.empty() ? 0 : p.languages[0].items.size();
  bool uninstaller = !p.languages.empty() && std::any_of(p.languages[0].items.begin(), p.languages[0].items.end(),
                                                         [](const SetupItem& i) { return (i.status & 0x2) != 0; });
  std::fprintf(out, "%s: %zu items%s; %zu with data, %llu bytes: all sound (%zu solid blocks)\n", path.c_str(), listed,
               uninstaller ? " (the uninstaller among them)" : "", items, static_cast<unsigned long long>(bytes),
               blocks.size());
  return 0;
}

}  // namespace tarnix_pack

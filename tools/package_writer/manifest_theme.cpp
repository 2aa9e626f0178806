#include "package_writer/manifest_theme.h"

#include <cctype>
#include <optional>

namespace package_writer {

namespace {

// "#RRGGBB" or a COLORREF number.
std::optional<uint32_t> Colour(const toml::node_view<const toml::node>& node) {
  if (auto n = node.value_exact<int64_t>()) {
    if (*n < 0 || *n > 0xFFFFFF) return std::nullopt;
    return static_cast<uint32_t>(*n);
  }
  auto s = node.value_exact<std::string>();
  if (!s || s->size() != 7 || (*s)[0] != '#') return std::nullopt;
  uint32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    char c = (*s)[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    rgb = rgb << 4 | static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                               ? c - '0'
                                               : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16;  // to 0x00BBGGRR
}

bool ReadColour(const toml::table& t, const char* key, uint32_t* out, std::string* error) {
  if (!t.contains(key)) return true;
  std::optional<uint32_t> c = Colour(t[key]);
  if (!c) {
    *error = std::string("[theme] ") + key + ": a colour is \"#RRGGBB\" or a number up to 0xFFFFFF";
    return false;
  }
  *out = *c;
  return true;
}

bool ReadOptions(const toml::table& t, ThemeOptions* o, std::string* error) {
  o->full_screen = t["full_screen"].value_or(o->full_screen);
  o->gradient = t["gradient"].value_or(o->gradient);
  o->title = t["title"].value_or(o->title);
  o->title_right_aligned = t["title_right"].value_or(o->title_right_aligned);
  o->title_face = t["title_font"].value_or(o->title_face);
  int64_t height = t["title_height"].value_or<int64_t>(o->title_height);
  if (height < 6 || height > 400) {
    *error = "[theme] title_height: 6 to 400 pixels";
    return false;
  }
  o->title_height = static_cast<int>(height);
  return ReadColour(t, "top_colour", &o->top_colour, error) &&
         ReadColour(t, "bottom_colour", &o->bottom_colour, error) &&
         ReadColour(t, "title_colour", &o->title_colour, error) &&
         ReadColour(t, "shadow_colour", &o->shadow_colour, error);
}

bool WantsEnglish(const toml::node_view<const toml::node>& texts) {
  if (auto s = texts.value<std::string>()) return *s == "english";
  return texts["base"].value_or<std::string>("") == "english";
}

}  // namespace

bool AddThemeChunks(const toml::table& manifest, std::vector<Chunk>* chunks, std::string* error) {
  const toml::table* t = manifest["theme"].as_table();
  if (!t) {
    chunks->push_back({5173, BuildSettingsBlock({}), Packing::kZlib});
    chunks->push_back({5176, Bytes{'T', 0}, Packing::kStored});
    return true;
  }
  ThemeOptions options;
  if (!ReadOptions(*t, &options, error)) return false;
  Theme theme = DefaultTheme(options);
  chunks->push_back({5173, BuildSettingsBlock(theme.settings), Packing::kZlib});
  chunks->push_back({5174, theme.page_images, Packing::kZlib});
  if (!theme.title.empty()) chunks->push_back({5176, theme.title, Packing::kStored});
  chunks->push_back({5181, theme.background_settings, Packing::kStored});
  return true;
}

void ApplyManifestTexts(const toml::table& l, LanguageSpec* language) {
  if (!WantsEnglish(l["texts"])) return;
  LanguageSpec english;
  ApplyEnglishTexts(english, language->product_name.value_or(""));
  const toml::table* explicit_texts = l["texts"].as_table();
  for (int g = 0; g < 10; ++g) {
    if (!english.groups[g]) continue;
    std::vector<std::string> texts = *english.groups[g];
    const toml::table* group = explicit_texts ? (*explicit_texts)[std::to_string(g)].as_table() : nullptr;
    if (group)
      for (auto&& [key, value] : *group) {
        const std::string index = std::string(key.str());
        if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos ||
            index.size() > 4)
          continue;
        size_t i = std::stoul(index);
        if (texts.size() <= i) texts.resize(i + 1);
        texts[i] = value.value_or<std::string>("");
      }
    language->groups[g] = texts;
  }
}

}  // namespace package_writer

#include "package_writer/built_in_languages.h"

#include <cctype>

#include "package_writer/default_theme.h"

namespace package_writer {

namespace {

bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

std::string WithProduct(const std::string& text, const std::string& product_name) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "{p}") == 0) {
      out += product_name;
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> IndexedTexts(size_t size,
                                      std::initializer_list<std::pair<size_t, const char*>> texts) {
  std::vector<std::string> group(size);
  for (const auto& [index, text] : texts)
    if (index < size) group[index] = text;
  return group;
}

std::string HeadlineMarkup(const std::string& text) { return "<fontsize=12><b>" + text + "</b></font>"; }

BuiltInTextSet EnglishTextSet() {
  LanguageInput english;
  ApplyEnglishTexts(english, "{p}");
  BuiltInTextSet set;
  for (int g = 0; g < kBuiltInGroupCount; ++g) set.groups[g] = *english.groups[g];
  return set;
}

const std::vector<BuiltInLanguage>& BuiltInLanguages() {
  static const std::vector<BuiltInLanguage> languages = {
      {"English", "English", 0x0409, 1252, EnglishTextSet},
      {"Deutsch", "German", 0x0407, 1252, GermanTexts},
      {"Français", "French", 0x040C, 1252, FrenchTexts},
      {"Español", "Spanish", 0x0C0A, 1252, SpanishTexts},
      {"Italiano", "Italian", 0x0410, 1252, ItalianTexts},
      {"Nederlands", "Dutch", 0x0413, 1252, DutchTexts},
      {"Português (Brasil)", "Portuguese (Brazil)", 0x0416, 1252, BrazilianPortugueseTexts},
      {"Polski", "Polish", 0x0415, 1250, PolishTexts},
      {"Русский", "Russian", 0x0419, 1251, RussianTexts},
  };
  return languages;
}

const BuiltInLanguage* FindBuiltInLanguage(const std::string& name) {
  for (const BuiltInLanguage& l : BuiltInLanguages())
    if (SameName(name, l.name) || SameName(name, l.english_name)) return &l;
  return nullptr;
}

BuiltInTextSet BuiltInTexts(const BuiltInLanguage& language, const std::string& product_name) {
  BuiltInTextSet set = language.texts();
  for (auto& group : set.groups)
    for (std::string& text : group) text = WithProduct(text, product_name);
  return set;
}

void ApplyBuiltInTexts(LanguageInput& language, const BuiltInLanguage& built_in,
                       const std::string& product_name) {
  BuiltInTextSet set = BuiltInTexts(built_in, product_name);
  for (int g = 0; g < kBuiltInGroupCount; ++g) {
    if (!language.groups[g]) language.groups[g].emplace();
    std::vector<std::string>& texts = *language.groups[g];
    if (texts.size() < set.groups[g].size()) texts.resize(set.groups[g].size());
    for (size_t i = 0; i < set.groups[g].size(); ++i)
      if (texts[i].empty()) texts[i] = set.groups[g][i];
  }
  ApplyEnglishTexts(language, product_name);
}

}  // namespace package_writer

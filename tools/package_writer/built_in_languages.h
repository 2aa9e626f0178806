// The languages whose complete texts the builder carries: a manifest that
// names one of them ([[language]] name = "Deutsch") gets every page, button
// and message in it, each text it gives itself taking precedence.
//
// A text set has the groups and indices of the English texts (see
// default_theme.h); "{p}" stands for the product name. The texts are UTF-8
// and are converted to the language's code page with the rest of the
// manifest's texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "package_writer/package_writer.h"

namespace package_writer {

constexpr int kBuiltInGroupCount = 10;  // pages 0 to 6, messages, buttons, the choices' pages

struct BuiltInTextSet {
  std::vector<std::string> groups[kBuiltInGroupCount];
  // The uninstaller's texts by the indices of section 4660 ("%s" as there,
  // index 0 left to the product name); empty for English, whose texts the
  // uninstaller carries.
  std::vector<std::string> uninstaller;
};

struct BuiltInLanguage {
  const char* name;          // its own name, as a manifest names it
  const char* english_name;  // accepted too
  uint16_t lang_id;          // Windows language identifier
  int code_page;             // the 8-bit code page its texts are shown in
  BuiltInTextSet (*texts)();
};

// Every built-in language, English first.
const std::vector<BuiltInLanguage>& BuiltInLanguages();

// The language a manifest's name means (either name, any letter case), or
// nullptr.
const BuiltInLanguage* FindBuiltInLanguage(const std::string& name);

// The texts of a built-in language with the product name put in.
BuiltInTextSet BuiltInTexts(const BuiltInLanguage& language, const std::string& product_name);

// Fills the empty and missing texts of `language` from the built-in set, and
// anything the set leaves empty from English, as ApplyEnglishTexts does.
void ApplyBuiltInTexts(LanguageInput& language, const BuiltInLanguage& built_in,
                       const std::string& product_name);

// A group given by index: the texts at their indices, the rest empty.
std::vector<std::string> IndexedTexts(size_t size,
                                      std::initializer_list<std::pair<size_t, const char*>> texts);

// The headline markup of the welcome and finish pages.
std::string HeadlineMarkup(const std::string& text);

// The text sets of each language (one file each).
BuiltInTextSet EnglishTextSet();
BuiltInTextSet GermanTexts();
BuiltInTextSet FrenchTexts();
BuiltInTextSet SpanishTexts();
BuiltInTextSet ItalianTexts();
BuiltInTextSet DutchTexts();
BuiltInTextSet BrazilianPortugueseTexts();
BuiltInTextSet PolishTexts();
BuiltInTextSet RussianTexts();

}  // namespace package_writer

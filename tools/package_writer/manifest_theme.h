// The theme parts of a tarnix-pack manifest:
//
//   [theme]                      # present: the default theme
//   full_screen = true           # false: a window of the wizard's size
//   gradient = true              # full screen: top to bottom colour
//   top_colour = "#1040A0"       # or a COLORREF number 0x00BBGGRR
//   bottom_colour = "#000820"
//   title = "Nimbus Draw 3"      # painted on the backdrop
//   title_colour = "#FFFFFF"
//   shadow_colour = "#000000"
//   title_right = false
//   title_height = 40            # pixels
//   title_font = "Times New Roman"
//
// and per language `texts = "english"` (the complete English set), or
// `texts = { base = "english", 7 = { 0 = "My Setup" } }`, where the numbered
// groups override single entries of the English set.
#pragma once

#include <toml++/toml.h>

#include <string>
#include <vector>

#include "package_writer/default_theme.h"

namespace package_writer {

// Appends the look's chunks in the builder's order (5173, 5174, 5176, 5181):
// the default theme when the manifest has a [theme] table, else a bare
// settings block and a one-letter title. False with a message for a [theme]
// value that is not what it should be.
bool AddThemeChunks(const toml::table& manifest, std::vector<Chunk>* chunks, std::string* error);

// Fills the language's texts with English when its table asks for them; the
// table's own numbered texts win, empty ones included.
void ApplyManifestTexts(const toml::table& language_table, LanguageSpec* language);

}  // namespace package_writer

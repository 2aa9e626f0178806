// The language of a run, chosen once the Package is loaded.
#pragma once

#include "common/setup_state.h"

namespace tarnix {

// Selects the language /LANG= names, else the user's (see
// package/language_choice.h), and logs which and why. False when /LANG=
// names no language of the Package: the command line is wrong.
bool ChooseRunLanguage(SetupState& state);

// The user's interface language (Windows 2000 and later), else the user's
// default language.
uint16_t UserInterfaceLanguage();

}  // namespace tarnix

// The question which of the Package's languages the wizard speaks, asked
// before the first page when the Package asks for it.
#pragma once

#include "common/setup_state.h"

namespace tarnix {

// Whether this run asks: the Package wants it, has two languages or more,
// and the command line named none.
bool WantsLanguageDialog(const SetupState& state, bool language_given);

// Shows the languages by their own names with the current one preselected;
// OK selects the chosen one and logs it. False when the user cancels: the
// setup ends without installing. A dialog that cannot be shown keeps the
// current language.
bool AskRunLanguage(SetupState& state);

}  // namespace tarnix

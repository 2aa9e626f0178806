// The display's dots per inch, as the setup's and the uninstaller's windows
// scale their lengths to them (common/display_scale.h).
#pragma once

namespace tarnix {

int DisplayScaleDpi();

}  // namespace tarnix

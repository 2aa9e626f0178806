// The names of the path variables, both '#' included, in the order a name is
// compared against them. The builder refuses any other name, since the setup
// would drop it from the text; #Hash# is how a text says '#' itself.
#pragma once

#include <cstddef>

namespace tarnix {

inline constexpr const char* kPathVariableNames[] = {
    "#Windows#",  "#System#",       "#CommonFiles#", "#Program Files#", "#MyDocuments#",
    "#AppData#",  "#LocalAppData#", "#InstallDir#",  "#SourceDir#",     "#Date#",
    "#Hash#",
};
inline constexpr size_t kPathVariableCount = sizeof kPathVariableNames / sizeof kPathVariableNames[0];

}  // namespace tarnix

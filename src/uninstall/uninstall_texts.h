// The uninstaller's texts: from section 4660 in the installation's language,
// else the English defaults.
#pragma once

#include <cstddef>

#include "uninstall/uninstall_reader.h"

namespace tarnix {

// Text index of the data, its "%s" filled with argument (the product name
// when argument is null).
void UninstallText(const UninstallData& data, uninstall::TextIndex index, const char* argument, char* out,
                   size_t capacity);

// The product name as a terminated text.
void ProductName(const UninstallData& data, char* out, size_t capacity);

}  // namespace tarnix

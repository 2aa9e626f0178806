// Reads the running Windows version and classifies it.
#pragma once

#include "run/windows_version.h"

namespace tarnix {

WindowsVersion ClassifyRunningWindows();

}  // namespace tarnix

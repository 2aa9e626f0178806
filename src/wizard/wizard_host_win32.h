// The host of the setup program while it shows the wizard: the Win32 host,
// with the wizard's message pump and the progress page's display.
#pragma once

#include "common/win32_host.h"

namespace tarnix {

class WizardHost : public Win32Host {
 public:
  SetupState* state = nullptr;

  // Drains the queue for the data reader and the installation driver, at
  // most every few milliseconds; a quit or a cancel is still seen within
  // one drain.
  void PumpMessages() override;
  void ReportPercentage(unsigned percent) override;
  void ReportCurrentFile(const char* path) override;
};

}  // namespace tarnix

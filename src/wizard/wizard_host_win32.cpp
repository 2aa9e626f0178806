#include "wizard/wizard_host_win32.h"

#include "wizard/progress_display_win32.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {
// Each drain is a round trip to the window system, which costs more than
// decoding the few kilobytes between two requests; the windows stay just as
// responsive when they are drained every 10 ms.
constexpr DWORD kPumpInterval = 10;
}  // namespace

void WizardHost::PumpMessages() {
  if (state == nullptr) return;
  DWORD now = GetTickCount();
  if (pumped && now - last_pump < kPumpInterval) return;
  pumped = true;
  last_pump = now;
  FlushProgressDisplay(*state);
  DrainMessages(*state);
}

void WizardHost::ReportPercentage(unsigned percent) {
  if (state) ShowPercentage(*state, percent);
}

void WizardHost::ReportCurrentFile(const char* path) {
  if (state) ShowCurrentFile(*state, path);
}

}  // namespace tarnix

#include "run/processor_features_win32.h"

#include <windows.h>

#include "common/system_library.h"
#include "common/win32_handles.h"
#include "package/checksum.h"
#include "package/sha256.h"

namespace tarnix {

void UseProcessorFeatures() {
  // SSE2 needs the system to save its registers as well as the processor to
  // have it, which only the system can say: Windows 95 does not, and
  // IsProcessorFeaturePresent is missing there, so it is looked up rather
  // than imported. Systems that do not know the feature number say no.
  constexpr DWORD kSse2 = 10;  // PF_XMMI64_INSTRUCTIONS_AVAILABLE
  UniqueModule kernel(LoadSystemLibrary("KERNEL32.DLL"));
  using IsFeaturePresent = BOOL(WINAPI*)(DWORD);
  auto present = LookUpFunction<IsFeaturePresent>(kernel.get(), "IsProcessorFeaturePresent");
  const bool sse2 = present != nullptr && present(kSse2) != 0;
  UseWideChecksum(sse2);
  // A system that saves the SSE2 registers saves the XMM registers that the
  // SHA instructions use.
  UseShaInstructions(sse2);
}

}  // namespace tarnix

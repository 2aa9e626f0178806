#include "run/processor_features_win32.h"

#include <windows.h>

#include "common/system_library.h"
#include "common/win32_handles.h"
#include "package/checksum.h"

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
  UseWideChecksum(present != nullptr && present(kSse2) != 0);
}

}  // namespace tarnix

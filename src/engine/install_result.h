// InstallResult: 0 for success, otherwise the index in group 7 of the
// message that explains the failure.
#pragma once

namespace tarnix {

enum InstallResult : int {
  kResultOk = 0,
  kResultFolderDeclined = -1,
  kResultBadFolder = 5,
  kResultLowSpace = 11,
  kResultNoMemory = 12,
  kResultCancelled = 15,
  kResultPackageUnopenable = 16,
  kResultTempFileFailed = 17,
  kResultReadFailed = 18,
  kResultWriteFailed = 19,
  kResultBadData = 21,
  kResultNotPlaced = 22,
  kResultInvalidData = 31,
};

constexpr int kPageNext = 1;
constexpr int kPageCancel = 2;

}  // namespace tarnix

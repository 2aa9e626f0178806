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

// The result in words, as the log writes it.
constexpr const char* InstallResultName(int result) {
  switch (result) {
    case kResultOk: return "installed";
    case kResultFolderDeclined: return "the folder was not created";
    case kResultBadFolder: return "the install folder is empty or cannot be made or entered";
    case kResultLowSpace: return "not enough free disk space";
    case kResultNoMemory: return "not enough memory";
    case kResultCancelled: return "stopped by the user";
    case kResultPackageUnopenable: return "the setup file cannot be opened";
    case kResultTempFileFailed: return "a temporary file cannot be made";
    case kResultReadFailed: return "a read failure or a missing volume";
    case kResultWriteFailed: return "a write failure";
    case kResultBadData: return "data failed its check";
    case kResultNotPlaced: return "a file could not be put in place";
    case kResultInvalidData: return "invalid packed data";
    default: return "unknown";
  }
}

constexpr int kPageNext = 1;
constexpr int kPageCancel = 2;

}  // namespace tarnix

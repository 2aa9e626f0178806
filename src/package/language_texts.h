// The texts of the current LanguageBlock and the message boxes that show them.
#pragma once

#include "common/byte_reader.h"
#include "common/setup_state.h"
#include "package/package_format.h"

namespace tarnix {

namespace group {
constexpr int kMessages = 7;
constexpr int kButtons = 8;
}  // namespace group

namespace message {
constexpr int kSetupTitle = 0;
constexpr int kBrowsePrompt = 1;
constexpr int kCheckingFolder = 4;
constexpr int kCreateFolder = 6;
constexpr int kOverwriteReadOnly = 7;
constexpr int kLowDiskSpace = 11;
constexpr int kStopInstallation = 13;
constexpr int kLeaveSetup = 14;
constexpr int kNotCompleted = 15;
constexpr int kInsertDisk = 28;
constexpr int kNewerFileExists = 29;
constexpr int kOtherLanguage = 30;
constexpr int kIncompleteData = 31;
constexpr int kBadData = 32;
constexpr int kNothingChanged = 33;
constexpr int kRollbackIncomplete = 34;
constexpr int kNewerVersionInstalled = 35;
constexpr int kLeftWithoutUninstaller = 38;  // older Packages lack it: 34 stands in
}  // namespace message

// Message box types.
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbOkCancel = 0x1;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconInformation = 0x40;
constexpr unsigned kMbDefButton2 = 0x100;
constexpr unsigned kMbNotice = kMbIconInformation;
constexpr unsigned kMbQuestion = kMbYesNo | kMbIconQuestion;
constexpr unsigned kMbVersionQuestion = kMbQuestion | kMbDefButton2;
constexpr unsigned kMbDiskRequest = kMbOkCancel | kMbIconInformation;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The empty text returned for every missing text.
extern const char kEmptyText[];

// Text i of group g of a LanguageBlock; the empty text when it is missing.
const char* TextOfBlock(ByteView block, int group, int index);
// Text (group, index) of the current LanguageBlock.
const char* GetText(const SetupState& state, int group, int index);
// Shows a message box with the setup title; the text and the button pressed
// go to the log. In a quiet run (/Q) no box is shown: the text is logged and
// 0 returned, so every question site passes its own answer (AskMessage).
int ShowMessage(SetupState& state, const char* text, unsigned type);
// Asks a question, or in a quiet run gives quiet_answer without asking; the
// log gets the question and the answer either way.
int AskMessage(SetupState& state, const char* text, unsigned type, int quiet_answer);
// Asks question q of group 7 (an empty one counts as yes) and, when the
// answer is yes, shows notice m (0 = none). True for yes.
bool ConfirmThenInform(SetupState& state, int question, int notice);

}  // namespace tarnix

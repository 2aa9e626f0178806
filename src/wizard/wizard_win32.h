// The wizard on Win32: the dialog that holds the panels, the page loop, the
// button bar and what every page procedure shares.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"
#include "common/setup_state.h"
#include "common/ui_state_win32.h"
#include "wizard/page_sequence.h"

namespace tarnix {

// Control ids with fixed roles.
namespace control {
constexpr int kNext = 1;
constexpr int kCancel = 2;
constexpr int kBack = 1045;
constexpr int kPageTitle = 1046;
constexpr int kPageSubtitle = 1047;
constexpr int kText0 = 1000;  // page texts 2 to 5 go to 1000 to 1003
constexpr int kText1 = 1001;
constexpr int kText2 = 1002;
constexpr int kText3 = 1003;
constexpr int kAccept = 1002;
constexpr int kDecline = 1003;
constexpr int kFolderEdit = 1004;
constexpr int kBrowse = 1005;
constexpr int kCurrentFile = 1008;
constexpr int kProgressBar = 1009;
constexpr int kPercentage = 1010;
constexpr int kDocuments = 1014;
constexpr int kLaunch = 1015;
constexpr int kSpaceRequired = 1016;
constexpr int kSpaceRequiredLabel = 1017;
constexpr int kSpaceAvailableLabel = 1018;
constexpr int kSpaceAvailable = 1019;
constexpr int kClosingText = 100;
// The pages of the choices.
constexpr int kChoiceTree = 1020;
constexpr int kChoiceDescription = 1021;
constexpr int kChoiceSpace = 1022;
constexpr int kSetupTypes = 1023;
constexpr int kSetupTypeLabel = 1024;
constexpr int kGroupEdit = 1025;
constexpr int kGroupList = 1026;
constexpr int kNoGroup = 1027;
constexpr int kDescriptionFrame = 1028;
}  // namespace control

// Button numbers of SetButtonCaption and EndPageByButton.
constexpr int kButtonBack = 1;
constexpr int kButtonNext = 2;
constexpr int kButtonCancel = 4;

// Dialog resources.
constexpr int kPanelDialog = 112;
constexpr int kPopupWizardDialog = 113;
constexpr int kRestartDialog = 131;
constexpr int kHiddenPanelDialog = 132;

// The run's state as the window procedures see it; set once before the
// first window is made.
void BindWizard(SetupState& state);
SetupState& BoundState();

INT_PTR CALLBACK WizardDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

// Shows the pages of the current language's sequence until the wizard ends.
void RunWizard(SetupState& state);
// Takes every waiting message off the queue and delivers it; a quit message
// ends the page with Cancel.
void DrainMessages(SetupState& state);
// Lets the wizard continue with the first entry of page_type.
void JumpRequest(SetupState& state, int page_type);

// Button bar.
void SetButtonMask(SetupState& state, uint32_t mask);
void SetButtonCaption(SetupState& state, int button, int caption_index);
void EndPageByButton(SetupState& state, int button);
// The button bar acts on the commands of its buttons and on those the
// wizard dialog forwards from the keyboard.
void ButtonBarCommand(SetupState& state, HWND bar, WPARAM wp, LPARAM lp);
// Marks a command as handled by the page, so the button bar leaves it.
INT_PTR MarkHandled(HWND page);

// Page set-up shared by every page procedure.
// The first step of every page: the body's controls and the page's texts
// with its button mask.
void BeginPage(SetupState& state, HWND page, uint32_t mask);
void InitPageBody(SetupState& state, HWND page);
void SetUpPageTexts(SetupState& state, HWND page, uint32_t mask);
// Text (7, index), with "%s" filled by the message argument.
size_t FormatMessageText(SetupState& state, char* out, size_t capacity, int index);
// Renders text (group, index) into control id of window, when it exists.
void RenderText(SetupState& state, HWND window, int id, int group, int index);
// text into control id of window, "<" at the bytes literal marks no tag.
void RenderInto(SetupState& state, HWND window, int id, const char* text, ByteView literal = {});
// Text index of the page of page_type (see PageTextPlace).
const char* PageText(const SetupState& state, int page_type, int index);
// What a page procedure does with the messages it does not handle.
INT_PTR PageBodyDefault(SetupState& state, HWND page, UINT message, WPARAM wp, LPARAM lp);
// Puts the focus on a control of the page or of the button bar.
void FocusControl(SetupState& state, HWND page, int id);

}  // namespace tarnix

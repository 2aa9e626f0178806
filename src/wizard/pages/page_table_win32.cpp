// Page procedures by page type; 7 to 9 are the pages of the choices.
#include "wizard/pages/page_procedures.h"

namespace tarnix {

namespace {

constexpr DLGPROC kPageProcedures[] = {
    WelcomePageProc, InformationPageProc, LicencePageProc, FolderPageProc,
    ReadyPageProc,   ProgressPageProc,    FinishPageProc,  ComponentsPageProc,
    TasksPageProc,   StartMenuPageProc,   ClosingPageProc,
};

}  // namespace

DLGPROC PageProcedure(int page_type) {
  if (page_type < 0 || page_type >= static_cast<int>(sizeof kPageProcedures / sizeof kPageProcedures[0]))
    return nullptr;
  return kPageProcedures[page_type];
}

}  // namespace tarnix

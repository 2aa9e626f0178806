// Page procedures by page type; types 7 to 9 have none.
#include "wizard/pages/page_procedures.h"

namespace tarnix {

namespace {

constexpr DLGPROC kPageProcedures[] = {
    WelcomePageProc, InformationPageProc, LicencePageProc, FolderPageProc,
    ReadyPageProc,   ProgressPageProc,    FinishPageProc,  nullptr,
    nullptr,         nullptr,             ClosingPageProc,
};

}  // namespace

DLGPROC PageProcedure(int page_type) {
  if (page_type < 0 || page_type >= static_cast<int>(sizeof kPageProcedures / sizeof kPageProcedures[0]))
    return nullptr;
  return kPageProcedures[page_type];
}

}  // namespace tarnix

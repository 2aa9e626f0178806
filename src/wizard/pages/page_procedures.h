// The page procedures, one per page type.
#pragma once

#include <windows.h>

namespace tarnix {

INT_PTR CALLBACK WelcomePageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK InformationPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK LicencePageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK FolderPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK ReadyPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK ProgressPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK FinishPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK ComponentsPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK TasksPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK StartMenuPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK ClosingPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);

// The procedure of a page type; nullptr for the types that have none.
DLGPROC PageProcedure(int page_type);

}  // namespace tarnix

// The folder browser: its callback's rules against a window that records what
// the callback asks of the browser, and Wine's real browser driven from a
// second thread.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "package/package_loader.h"
#include "package_samples.h"
#include "wizard/folder_browser_win32.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

namespace pw = package_writer;

struct Request {
  UINT message;
  WPARAM w;
  std::string text;  // the path of a selection request
  LPARAM l;
};
std::vector<Request> requests;

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == BFFM_ENABLEOK || msg == BFFM_SETSELECTIONA) {
    requests.push_back({msg, w, msg == BFFM_SETSELECTIONA ? reinterpret_cast<const char*>(l) : "", l});
    return 0;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

class FolderBrowserTest : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    CreateDirectoryA("C:\\TarnixBrowse", nullptr);
    CreateDirectoryA("C:\\TarnixBrowse\\Start", nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarnixBrowserRecorder";
    RegisterClassA(&wc);
    recorder = CreateWindowA("TarnixBrowserRecorder", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
    requests.clear();
    SetCurrentDirectoryA("C:\\");
  }
  void TearDown() override {
    DestroyWindow(recorder);
    SetCurrentDirectoryA("C:\\");
    FreePackage(state);
  }
  // The enable requests the callback made, as 0 and 1.
  std::vector<LPARAM> EnableRequests() const {
    std::vector<LPARAM> out;
    for (const Request& r : requests)
      if (r.message == BFFM_ENABLEOK) out.push_back(r.l);
    return out;
  }
  std::string CurrentFolder() const {
    char p[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof p, p);
    return p;
  }
  HWND recorder = nullptr;
};

TEST_F(FolderBrowserTest, AnExistingStartFolderIsSelectedAndBecomesCurrent) {
  char start[MAX_PATH] = "C:\\TarnixBrowse\\Start";
  EXPECT_EQ(FolderBrowserCallback(recorder, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(start)), 0);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].message, static_cast<UINT>(BFFM_SETSELECTIONA));
  EXPECT_EQ(requests[0].w, static_cast<WPARAM>(TRUE));  // a path, not an item list
  EXPECT_EQ(requests[0].text, "C:\\TarnixBrowse\\Start");
  EXPECT_EQ(EnableRequests(), std::vector<LPARAM>{1});
  EXPECT_EQ(Lower(CurrentFolder()), "c:\\tarnixbrowse\\start");
}

TEST_F(FolderBrowserTest, AMissingOrEmptyStartFolderOpensWithOkDisabled) {
  for (const char* text : {"C:\\TarnixBrowse\\Missing", ""}) {
    requests.clear();
    char start[MAX_PATH];
    std::strcpy(start, text);
    FolderBrowserCallback(recorder, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(start));
    EXPECT_EQ(requests.size(), 1u) << text;
    EXPECT_EQ(EnableRequests(), std::vector<LPARAM>{0}) << text;
    EXPECT_EQ(Lower(CurrentFolder()), "c:\\") << text;
  }
}

TEST_F(FolderBrowserTest, OkIsEnabledExactlyForFileSystemFolders) {
  struct Case {
    int csidl;
    LPARAM enabled;
  } cases[] = {{CSIDL_WINDOWS, 1}, {CSIDL_PERSONAL, 1}, {CSIDL_DESKTOP, 1}, {CSIDL_DRIVES, 0},
               {CSIDL_CONTROLS, 0}};
  for (const Case& c : cases) {
    LPITEMIDLIST item = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, c.csidl, &item))) << c.csidl;
    requests.clear();
    FolderBrowserCallback(recorder, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item), 0);
    EXPECT_EQ(EnableRequests(), std::vector<LPARAM>{c.enabled}) << "CSIDL " << c.csidl;
    CoTaskMemFree(item);
  }
}

// Wine's real browser, answered from a second thread: it reports whether OK
// was enabled and which static texts the browser showed, then presses a button.
struct Answer {
  DWORD thread;
  int button;
  const char* selection = nullptr;  // the tree's selected item to wait for
  bool found = false;
  bool ok_enabled = false;
  std::string texts;
};

BOOL CALLBACK CollectText(HWND child, LPARAM lp) {
  char cls[32] = {}, text[256] = {};
  GetClassNameA(child, cls, sizeof cls);
  GetWindowTextA(child, text, sizeof text);
  if (lstrcmpiA(cls, "Static") == 0 && text[0]) reinterpret_cast<Answer*>(lp)->texts += std::string(text) + "|";
  return TRUE;
}

BOOL CALLBACK FindBrowser(HWND hwnd, LPARAM lp) {
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(lp) = hwnd;
  return FALSE;
}

BOOL CALLBACK FindTree(HWND child, LPARAM lp) {
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof cls);
  if (lstrcmpiA(cls, WC_TREEVIEWA) != 0) return TRUE;
  *reinterpret_cast<HWND*>(lp) = child;
  return FALSE;
}

// Waits (at most 5 s) until the browser's tree shows name as its selection:
// the browser fills its tree and selects the start folder after it appears.
void WaitForSelection(HWND browser, const char* name) {
  for (int i = 0; i < 100; ++i, Sleep(50)) {
    HWND tree = nullptr;
    EnumChildWindows(browser, FindTree, reinterpret_cast<LPARAM>(&tree));
    if (!tree) continue;
    char text[MAX_PATH] = {};
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (item.hItem && SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) &&
        lstrcmpiA(text, name) == 0)
      return;
  }
}

DWORD WINAPI AnswerBrowser(void* parameter) {
  auto* a = static_cast<Answer*>(parameter);
  for (int i = 0; i < 200 && !a->found; ++i) {
    Sleep(50);
    HWND browser = nullptr;
    EnumThreadWindows(a->thread, FindBrowser, reinterpret_cast<LPARAM>(&browser));
    if (!browser) continue;
    Sleep(300);  // the callback runs once the browser is initialised
    if (a->selection) WaitForSelection(browser, a->selection);
    a->found = true;
    a->ok_enabled = IsWindowEnabled(GetDlgItem(browser, IDOK)) != FALSE;
    EnumChildWindows(browser, CollectText, reinterpret_cast<LPARAM>(a));
    PostMessageA(browser, WM_COMMAND, MAKEWPARAM(a->button, BN_CLICKED), 0);
  }
  return 0;
}

bool Browse(SetupState& state, char* path, int button, Answer* answer) {
  answer->thread = GetCurrentThreadId();
  answer->button = button;
  HANDLE helper = CreateThread(nullptr, 0, AnswerBrowser, answer, 0, nullptr);
  bool result = BrowseForFolder(state, nullptr, path);
  WaitForSingleObject(helper, 15000);
  CloseHandle(helper);
  return result;
}

TEST_F(FolderBrowserTest, ConfirmingAnExistingStartFolderReturnsIt) {
  // The prompt comes from the language's text (7, 1).
  pw::LanguageInput language = testing::BasicLanguage();
  (*language.groups[7])[1] = "Pick a folder for Tarnix";
  std::vector<pw::Chunk> chunks = testing::BasicChunks();
  chunks[4].content = pw::BuildLanguageBlock(language);
  ASSERT_TRUE(pw::WriteSetupFiles("C:\\TarnixBrowse\\setup.exe",
                                  pw::Assemble(pw::FillerImage(2048), chunks, pw::Bytes(4, 0))));
  CopyText(state.setup_path, sizeof state.setup_path, "C:\\TarnixBrowse\\setup.exe");
  ASSERT_TRUE(LoadPackage(state));
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));

  // Wine's browser fills its tree after it appears and, on a cold start,
  // sometimes misses the selection the callback asks for: up to three tries.
  char path[MAX_PATH];
  Answer answer;
  bool confirmed = false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::strcpy(path, "C:\\TarnixBrowse\\Start");
    answer = Answer();
    answer.selection = "Start";
    confirmed = Browse(state, path, IDOK, &answer);
    if (confirmed && Lower(path) == "c:\\tarnixbrowse\\start") break;
  }
  EXPECT_TRUE(confirmed);
  ASSERT_TRUE(answer.found) << "the browser did not appear";
  EXPECT_TRUE(answer.ok_enabled);
  EXPECT_NE(answer.texts.find("Pick a folder for Tarnix|"), std::string::npos) << answer.texts;
  EXPECT_EQ(Lower(path), "c:\\tarnixbrowse\\start");

  // A drive root keeps its backslash.
  std::strcpy(path, "C:\\");
  Answer root;
  EXPECT_TRUE(Browse(state, path, IDOK, &root));
  EXPECT_EQ(Lower(path), "c:\\");

  // Cancel gives false. (That a missing start folder leaves OK disabled is
  // the callback's test above: Wine's browser enables OK again itself after
  // every selection change, whatever the callback asked for.)
  std::strcpy(path, "C:\\TarnixBrowse\\Missing");
  Answer cancelled;
  EXPECT_FALSE(Browse(state, path, IDCANCEL, &cancelled));
  EXPECT_TRUE(cancelled.found);
  OleUninitialize();
}

}  // namespace
}  // namespace tarnix::wine

// Markup rendered into real rich text and static controls: the character
// formats the control reports back, the panel colours and the link registry.
#include <richedit.h>

#include <string>
#include <vector>

#include "common/mem_slot.h"
#include "package/package_format.h"
#include "wine_fixture.h"
#include "wizard/markup_view_win32.h"

namespace tarnix::wine {
namespace {

constexpr uint32_t kBodyText = 0x00123456;
constexpr uint32_t kHeaderText = 0x00654321;

class MarkupView : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    ASSERT_NE(LoadLibraryA("RICHED20.DLL"), nullptr);
    host.ui.header = Panel();
    host.ui.page_body = Panel();
    host.ui.button_bar = Panel();
    // A settings block whose page type 0 has a template with both text colours.
    ASSERT_TRUE(state.package.settings.Alloc(settings::kHeadSize + 56));
    uint8_t* block = state.package.settings.data();
    PutU32(block + settings::kTemplateSlots, settings::kHeadSize);
    uint8_t* page = block + settings::kHeadSize;
    for (int i = 0; i < 11; ++i) PutU32(page + 4 * i, 0xFFFFFFFF);
    PutU32(page + 8, kBodyText);
    PutU32(page + 36, kHeaderText);
    PutU32(page + 16, 0);
    PutU32(page + 28, 0);
    state.wizard.page_type = 0;
  }
  void TearDown() override {
    ClearLinkRegistry();
    for (HWND w : windows_) DestroyWindow(w);
  }

  HWND Panel() {
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    windows_.push_back(w);
    return w;
  }
  // A control as the page builder makes it, with a font of normal weight
  // (the system font that a rich text control starts with is bold).
  HWND Control(HWND parent, const char* cls = "RichEdit20A") {
    bool rich = cls[0] == 'R';
    HWND w = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | (rich ? ES_MULTILINE : 0), 0, 0, 380,
                             200, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(w, nullptr) << cls;
    SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return w;
  }

  static std::string Text(HWND w) {
    char buf[512] = {};
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
  }
  static CHARFORMATA Format(HWND w, LONG start, LONG end) {
    CHARRANGE range{start, end};
    SendMessageA(w, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMATA f{};
    f.cbSize = sizeof f;
    SendMessageA(w, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
    return f;
  }
  static CHARRANGE Selection(HWND w) {
    CHARRANGE range{};
    SendMessageA(w, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
  }

  std::vector<HWND> windows_;
};

TEST_F(MarkupView, RunsBecomeCharacterFormats) {
  HWND rich = Control(host.ui.button_bar);
  SendMessageA(rich, EM_SETEVENTMASK, 0, ENM_SELCHANGE | ENM_LINK);
  RenderMarkup(state, rich,
               "n<b>B</b><I>i</i><u>u</u><s>s</s><fontsize=14>F</font><red>r<blue>b</blue></red>"
               "<link=#InstallDir#\\readme.txt>L</link><B>open");
  ASSERT_EQ(Text(rich), "nBiusFrbLopen");

  struct Case {
    LONG at;
    DWORD effects;  // of bold, italic, underline, strike-out, link
    COLORREF colour;  // 0xFFFFFFFF: the control's own
    LONG height;      // 0: the control's own
  } cases[] = {
      {0, 0, 0xFFFFFFFF, 0},         {1, CFE_BOLD, 0xFFFFFFFF, 0},     {2, CFE_ITALIC, 0xFFFFFFFF, 0},
      {3, CFE_UNDERLINE, 0xFFFFFFFF, 0}, {4, CFE_STRIKEOUT, 0xFFFFFFFF, 0}, {5, 0, 0xFFFFFFFF, 280},
      {6, 0, 0x000000FF, 0},         {7, 0, 0x000000FF, 0},  // red encloses blue and is applied last
      {8, CFE_LINK, 0xFFFFFFFF, 0},  {9, CFE_BOLD, 0xFFFFFFFF, 0},    {12, CFE_BOLD, 0xFFFFFFFF, 0},
  };
  LONG normal_height = Format(rich, 0, 1).yHeight;
  constexpr DWORD kEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_LINK;
  for (const Case& c : cases) {
    CHARFORMATA f = Format(rich, c.at, c.at + 1);
    EXPECT_EQ(f.dwEffects & kEffects, c.effects) << c.at;
    if (c.colour == 0xFFFFFFFF)
      EXPECT_TRUE(f.dwEffects & CFE_AUTOCOLOR) << c.at;
    else
      EXPECT_EQ(f.crTextColor, c.colour) << c.at;
    EXPECT_EQ(f.yHeight, c.height ? c.height : normal_height) << c.at;
  }
  EXPECT_NE(normal_height, 280);

  // Runs and links after CR LF pairs, which the control keeps as one character.
  RenderMarkup(state, rich, "1\r\n2\r\n<b>B</b>\n<link=t.txt>L</link>");
  EXPECT_EQ(SendMessageA(rich, WM_GETTEXTLENGTH, 0, 0), 10);  // counted with the pairs
  char shown[16] = {};
  TEXTRANGEA range{{0, 8}, shown};
  SendMessageA(rich, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_STREQ(shown, "1\r2\rB\rL");
  EXPECT_FALSE(Format(rich, 3, 4).dwEffects & CFE_BOLD);
  EXPECT_TRUE(Format(rich, 4, 5).dwEffects & CFE_BOLD);
  EXPECT_FALSE(Format(rich, 5, 6).dwEffects & CFE_BOLD);
  EXPECT_TRUE(Format(rich, 6, 7).dwEffects & CFE_LINK);
  EXPECT_STREQ(FindLink(rich, 6), "t.txt");

  // The event mask is back and nothing is left selected.
  RenderMarkup(state, rich, "<b>x</b>y");
  EXPECT_EQ(SendMessageA(rich, EM_GETEVENTMASK, 0, 0), ENM_SELCHANGE | ENM_LINK);
  CHARRANGE sel = Selection(rich);
  EXPECT_EQ(sel.cpMin, sel.cpMax);
}

TEST_F(MarkupView, PanelTextColoursAndStaticControls) {
  HWND body = Control(host.ui.page_body);
  HWND header = Control(host.ui.header);
  HWND bar = Control(host.ui.button_bar);
  for (HWND w : {body, header, bar}) RenderMarkup(state, w, "no tags here");
  EXPECT_EQ(Format(body, 0, 12).crTextColor, kBodyText);
  EXPECT_FALSE(Format(body, 0, 12).dwEffects & CFE_AUTOCOLOR);
  EXPECT_EQ(Format(header, 0, 12).crTextColor, kHeaderText);
  EXPECT_TRUE(Format(bar, 0, 12).dwEffects & CFE_AUTOCOLOR);

  // A run's colour wins over the panel's; without a template nothing is set.
  RenderMarkup(state, body, "a<green>g</green>");
  EXPECT_EQ(Format(body, 0, 1).crTextColor, kBodyText);
  EXPECT_EQ(Format(body, 1, 2).crTextColor, 0x0000FF00u);
  state.wizard.page_type = 3;
  HWND fresh = Control(host.ui.page_body);
  RenderMarkup(state, fresh, "plain");
  EXPECT_TRUE(Format(fresh, 0, 5).dwEffects & CFE_AUTOCOLOR);

  // Other controls just lose the tags; the rich edit 1.0 class is formatted too.
  HWND label = Control(host.ui.page_body, "STATIC");
  RenderMarkup(state, label, "a <b>word</b> < b");
  EXPECT_EQ(Text(label), "a word < b");
  ASSERT_NE(LoadLibraryA("RICHED32.DLL"), nullptr);
  HWND old_rich = Control(host.ui.button_bar, "RICHEDIT");
  RenderMarkup(state, old_rich, "<b>x</b>y");
  EXPECT_EQ(Text(old_rich), "xy");
  EXPECT_TRUE(Format(old_rich, 0, 1).dwEffects & CFE_BOLD);
  EXPECT_FALSE(Format(old_rich, 1, 2).dwEffects & CFE_BOLD);

  RenderMarkup(state, nullptr, "<b>x</b>");  // nothing happens
  RenderMarkup(state, label, nullptr);
  EXPECT_EQ(Text(label), "");
}

TEST_F(MarkupView, LinkRegistryKeepsOneTablePerControl) {
  HWND rich = Control(host.ui.page_body);
  RenderMarkup(state, rich, "Read <link=#InstallDir#\\readme.txt>this</link> or <link=>that</link>.");
  EXPECT_STREQ(FindLink(rich, 5), "#InstallDir#\\readme.txt");
  EXPECT_EQ(FindLink(rich, 13), nullptr);  // the empty link has no record
  EXPECT_EQ(FindLink(nullptr, 5), nullptr);

  RenderMarkup(state, rich, "<b>no links</b>");  // keeps the table
  EXPECT_STREQ(FindLink(rich, 5), "#InstallDir#\\readme.txt");
  RenderMarkup(state, rich, "<link=a.txt>x</link>");  // replaces it
  EXPECT_EQ(FindLink(rich, 5), nullptr);
  EXPECT_STREQ(FindLink(rich, 0), "a.txt");

  // Fifty places: a table for a fifty-first control is not kept.
  std::vector<HWND> many;
  for (int i = 0; i < 50; ++i) many.push_back(Control(host.ui.page_body));
  for (HWND w : many) RenderMarkup(state, w, "<link=t.txt>x</link>");
  EXPECT_STREQ(FindLink(many[48], 0), "t.txt");
  EXPECT_EQ(FindLink(many[49], 0), nullptr);
  RenderMarkup(state, rich, "<link=b.txt>x</link>");  // a listed control still gets its new table
  EXPECT_STREQ(FindLink(rich, 0), "b.txt");

  // A static control keeps no links.
  HWND label = Control(host.ui.page_body, "STATIC");
  ClearLinkRegistry();
  EXPECT_EQ(FindLink(rich, 0), nullptr);
  EXPECT_EQ(FindLink(many[0], 0), nullptr);
  RenderMarkup(state, label, "<link=c.txt>x</link>");
  EXPECT_EQ(FindLink(label, 0), nullptr);
}

TEST_F(MarkupView, NotificationsRemoveTheSelection) {
  HWND rich = Control(host.ui.page_body);
  RenderMarkup(state, rich, "some text");
  CHARRANGE all{0, 4};
  SendMessageA(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
  NMHDR other{rich, 7, EN_REQUESTRESIZE};
  EXPECT_EQ(CommonNotify(state, host.ui.page_body, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&other)), 0);
  EXPECT_EQ(Selection(rich).cpMax - Selection(rich).cpMin, 4);
  NMHDR change{rich, 7, EN_SELCHANGE};
  EXPECT_EQ(CommonNotify(state, host.ui.page_body, WM_COMMAND, 7, reinterpret_cast<LPARAM>(&change)), 0);
  EXPECT_EQ(Selection(rich).cpMax - Selection(rich).cpMin, 4);
  EXPECT_EQ(CommonNotify(state, host.ui.page_body, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&change)), 0);
  EXPECT_EQ(Selection(rich).cpMin, Selection(rich).cpMax);

  // From a control that is no rich text control nothing is done.
  HWND label = Control(host.ui.page_body, "STATIC");
  NMHDR from_label{label, 8, EN_SELCHANGE};
  EXPECT_EQ(CommonNotify(state, host.ui.page_body, WM_NOTIFY, 8, reinterpret_cast<LPARAM>(&from_label)), 0);
  // A link notification other than the button's release opens nothing.
  ENLINK press{};
  press.nmhdr = NMHDR{rich, 7, EN_LINK};
  press.msg = WM_LBUTTONDOWN;
  press.chrg = CHARRANGE{0, 4};
  EXPECT_EQ(CommonNotify(state, host.ui.page_body, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&press)), 0);
  EXPECT_EQ(CommonNotify(state, host.ui.page_body, WM_NOTIFY, 7, 0), 0);
}

// A released left button on a link opens its expanded target, or the link's
// own text when it has no target, through a test file association.
TEST_F(MarkupView, ClickedLinksOpenTheirDocuments) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string opener = self;
  opener = opener.substr(0, opener.rfind('\\') + 1) + "record-start.exe";
  CreateDirectoryA("C:\\LinkTest", nullptr);
  ASSERT_TRUE(CopyFileA(opener.c_str(), "C:\\LinkTest\\opener.exe", FALSE)) << opener;
  const std::string command = "\"C:\\LinkTest\\opener.exe\" \"%1\"";
  ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".tnx", REG_SZ, "TarnixLinkDoc", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "TarnixLinkDoc\\shell\\open\\command", REG_SZ, command.c_str(), 0),
            ERROR_SUCCESS);
  WriteText("C:\\LinkTest\\read.tnx", "doc");
  WriteText("C:\\LinkTest\\own.tnx", "doc");
  CopyText(state.install_folder, sizeof state.install_folder, "C:\\LinkTest\\");

  HWND rich = Control(host.ui.page_body);
  RenderMarkup(state, rich, "<link=#InstallDir#\\read.tnx>Read</link> <link=>C:\\LinkTest\\own.tnx</link>");
  auto click = [&](UINT mouse, LONG start, LONG end) {
    ENLINK link{};
    link.nmhdr = NMHDR{rich, 7, EN_LINK};
    link.msg = mouse;
    link.chrg = CHARRANGE{start, end};
    EXPECT_EQ(CommonNotify(state, host.ui.page_body, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&link)), 0);
  };
  auto opened = [](const char* name) {
    for (int i = 0; i < 100; ++i) {
      char log[2048] = {};
      HANDLE h = CreateFileA("C:\\LinkTest\\opener.log", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        DWORD got = 0;
        ReadFile(h, log, sizeof log - 1, &got, nullptr);
        CloseHandle(h);
        if (Lower(log).find(name) != std::string::npos) return true;
      }
      Sleep(100);
    }
    return false;
  };
  click(WM_LBUTTONDOWN, 0, 4);
  click(WM_MOUSEMOVE, 0, 4);
  Sleep(300);
  EXPECT_EQ(GetFileAttributesA("C:\\LinkTest\\opener.log"), INVALID_FILE_ATTRIBUTES);
  click(WM_LBUTTONUP, 0, 4);
  EXPECT_TRUE(opened("c:\\linktest\\read.tnx"));
  click(WM_LBUTTONUP, 5, 24);  // the link's own text
  EXPECT_TRUE(opened("c:\\linktest\\own.tnx"));
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "TarnixLinkDoc\\shell\\open\\command");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, ".tnx");
}

}  // namespace
}  // namespace tarnix::wine

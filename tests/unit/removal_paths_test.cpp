// The places a record may name, and the uninstaller's switches.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "common/system_entries.h"
#include "package_writer/system_entries_writer.h"
#include "shift_jis.h"
#include "uninstall/removal_paths.h"
#include "uninstall/uninstall_command_line.h"

namespace tarnix {
namespace {

TextSpan Span(const char* s) { return TextSpan{s, static_cast<uint16_t>(std::strlen(s))}; }

TEST(RemovalPaths, FileRecordsInsideAndOutsideTheInstallFolder) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {".", "a.txt", "C:\\Prog\\a.txt"},
      {".\\sub\\dir", "a.dll", "C:\\Prog\\sub\\dir\\a.dll"},
      {".\\data", "", "C:\\Prog\\data"},
      {".", "", "C:\\Prog"},
      {"C:\\Windows\\System", "x.dll", "C:\\Windows\\System\\x.dll"},
      {"C:", "boot.ini", "C:\\boot.ini"},
      {"C:\\Fonts", "", "C:\\Fonts"},
      // Leaving the install folder, or naming more than one component.
      {"..\\x", "a", nullptr},
      {".\\..", "a", nullptr},
      {".\\a\\..\\..", "b", nullptr},
      {".\\a\\...", "b", nullptr},
      {".\\a\\. ", "b", nullptr},
      {".", "..", nullptr},
      {".", "a\\b", nullptr},
      {".", "a/b", nullptr},
      {".", "a:b", nullptr},
      {".", "a.", nullptr},
      {".", "*.*", nullptr},
      {".\\sub\\", "x", nullptr},
      {".sub", "x", nullptr},
      // Only full drive paths outside: no share, no drive-relative path.
      {"\\\\server\\share", "a", nullptr},
      {"C:Windows", "x", nullptr},
      {"\\Windows", "x", nullptr},
      {"Windows", "x", nullptr},
      {"C:\\Windows\\..", "x", nullptr},
      {"", "x", nullptr},
      {"C:", "", nullptr},
  };
  for (const Case& c : cases) {
    FileRecord r{Span(c.folder), Span(c.name), 0};
    char out[260];
    bool ok = ComposeRecordPath(r, "C:\\Prog\\", out, sizeof out);
    if (c.path) {
      EXPECT_TRUE(ok) << c.folder << "|" << c.name;
      EXPECT_STREQ(out, c.path) << c.folder << "|" << c.name;
    } else {
      EXPECT_FALSE(ok) << c.folder << "|" << c.name << " gave " << out;
    }
  }
  // Without an install folder no "."-record can be placed.
  char out[260];
  EXPECT_FALSE(ComposeRecordPath(FileRecord{Span("."), Span("a"), 0}, "", out, sizeof out));
  // A path that does not fit is refused, not cut.
  std::string deep = ".\\" + std::string(250, 'd');
  EXPECT_FALSE(ComposeRecordPath(FileRecord{Span(deep.c_str()), Span("file.txt"), 0}, "C:\\Prog\\", out, sizeof out));

  EXPECT_EQ(FoldersBelowInstallFolder(FileRecord{Span(".\\bin\\deep"), Span("a"), 0}), 2);
  EXPECT_EQ(FoldersBelowInstallFolder(FileRecord{Span("."), Span("a"), 0}), 0);
  EXPECT_EQ(FoldersBelowInstallFolder(FileRecord{Span("C:\\x"), Span("a"), 0}), 0);
}

TEST(RemovalPaths, InstallFolderFromTheUninstallersOwnPath) {
  struct Case {
    const char* own;
    const char* below;
    const char* folder;  // nullptr: refused
  } cases[] = {
      {"C:\\Prog\\uninst.exe", "uninst.exe", "C:\\Prog\\"},
      {"C:\\Prog\\bin\\uninst.exe", "bin\\uninst.exe", "C:\\Prog\\"},
      {"C:\\PROG\\UNINST.EXE", "uninst.exe", "C:\\PROG\\"},
      {"C:\\Prog\\uninst.exe", "", ""},
      {"C:\\Prog\\other.exe", "uninst.exe", nullptr},
      {"C:\\Prog\\xuninst.exe", "uninst.exe", nullptr},
      {"C:\\Prog\\uninst.exe", "..\\uninst.exe", nullptr},
      {"uninst.exe", "uninst.exe", nullptr},
      {"\\\\srv\\share\\uninst.exe", "uninst.exe", nullptr},
  };
  for (const Case& c : cases) {
    char out[260];
    bool ok = InstallFolderFromOwnPath(c.own, Span(c.below), out, sizeof out);
    EXPECT_EQ(ok, c.folder != nullptr) << c.own;
    if (c.folder) EXPECT_STREQ(out, c.folder) << c.own;
  }
}

TEST(RemovalPaths, ShortcutsAndTheFoldersMadeForThem) {
  ShortcutRoot roots[] = {{"C:\\Menu\\Programs", true}, {"C:\\Menu", false}, {"C:\\Desk", false}};
  struct Case {
    uint8_t depth;
    const char* folder;
    const char* name;
    ShortcutPlace place;
    int levels;
  } cases[] = {
      {0, "C:\\Menu\\Programs\\Tarnix", "App.lnk", ShortcutPlace::kInside, 1},
      {1, "C:\\Menu\\Programs\\Tarnix\\Tools", "App.lnk", ShortcutPlace::kInside, 2},
      {0, "C:\\Menu\\Programs", "App.lnk", ShortcutPlace::kInside, 0},
      {0, "C:\\MENU\\programs\\Tarnix", "App.PIF", ShortcutPlace::kInside, 1},
      {5, "C:\\Menu\\Programs\\A\\B", "App.lnk", ShortcutPlace::kInside, 2},
      {0, "C:\\Menu", "App.lnk", ShortcutPlace::kInside, 0},
      {0, "C:\\Desk", "App.lnk", ShortcutPlace::kInside, 0},
      {0, "C:\\Desk\\sub", "App.lnk", ShortcutPlace::kOutside, 0},
      {0, "C:\\Menu\\ProgramsX", "App.lnk", ShortcutPlace::kOutside, 0},
      {0, "C:\\Windows", "App.lnk", ShortcutPlace::kOutside, 0},
      {0, "C:\\Menu\\Programs\\T", "App.exe", ShortcutPlace::kRefused, 0},
      {0, "C:\\Menu\\Programs\\..", "App.lnk", ShortcutPlace::kRefused, 0},
      {0, "C:\\Menu\\Programs", "..\\App.lnk", ShortcutPlace::kRefused, 0},
      {0, "C:\\Menu\\Programs", ".lnk", ShortcutPlace::kRefused, 0},
  };
  for (const Case& c : cases) {
    char link[260];
    int levels = -1;
    ShortcutRecord r{c.depth, Span(c.folder), Span(c.name)};
    EXPECT_EQ(PlanShortcut(r, roots, 3, link, sizeof link, &levels), c.place) << c.folder << "|" << c.name;
    if (c.place == ShortcutPlace::kInside) {
      EXPECT_EQ(levels, c.levels) << c.folder;
      EXPECT_EQ(std::string(link), std::string(c.folder) + "\\" + c.name);
    }
  }
}

TEST(RemovalPaths, RegistryKeysAndTheUninstallEntry) {
  EXPECT_TRUE(IsRemovableKey({0x80000001, Span("Software\\Tarnix")}));
  EXPECT_TRUE(IsRemovableKey({0x80000000, Span("*\\shellex\\Tarnix")}));
  EXPECT_FALSE(IsRemovableKey({0x80000004, Span("Software\\Tarnix")}));
  EXPECT_FALSE(IsRemovableKey({0x7FFFFFFF, Span("Software\\Tarnix")}));
  EXPECT_FALSE(IsRemovableKey({0x80000002, Span("")}));
  EXPECT_FALSE(IsRemovableKey({0x80000002, Span("\\Software")}));
  EXPECT_FALSE(IsRemovableKey({0x80000002, Span("Software\\")}));
  EXPECT_FALSE(IsRemovableKey({0x80000002, Span("Software\\\\Tarnix")}));
  EXPECT_FALSE(IsRemovableKey({0x80000002, Span("Software\\Tar\nnix")}));
  // Below a vendor's key, and never a key that the system shares or one above it.
  for (const char* removable : {"Software\\Tarnix\\Demo", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Tarnix",
                                "Software\\Classes\\CLSID\\{6D5C3E0A-7B21-4F3A-9C64-2E51A0B7D9F1}"})
    EXPECT_TRUE(IsRemovableKey({0x80000002, Span(removable)})) << removable;
  for (const char* shared : {"Software", "System", "Software\\Microsoft", "software\\microsoft\\windows",
                             "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "Software\\Classes",
                             "Software\\Classes\\CLSID", "System\\CurrentControlSet", "Control Panel\\Desktop"})
    EXPECT_FALSE(IsRemovableKey({0x80000002, Span(shared)})) << shared;
  EXPECT_FALSE(IsRemovableKey({0x80000000, Span("*\\shellex")}));
  EXPECT_FALSE(IsRemovableKey({0x80000000, Span("CLSID")}));

  char key[260];
  ASSERT_TRUE(UninstallEntryKey(Span("Tarnix Basic"), key, sizeof key));
  EXPECT_STREQ(key, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnix Basic");
  EXPECT_FALSE(UninstallEntryKey(Span(""), key, sizeof key));
  EXPECT_FALSE(UninstallEntryKey(Span("..\\..\\Run"), key, sizeof key));
}

TEST(RemovalPaths, SharedKeysAreSharedUnderEveryNameTheyHave) {
  // HKEY_CLASSES_ROOT shows Software\Classes of HKLM and HKCU, HKEY_USERS
  // each user's HKCU (and its _Classes hive), ControlSet001 is what
  // CurrentControlSet names: a shared key is refused by any of its names.
  constexpr uint32_t kHkcr = 0x80000000, kHkcu = 0x80000001, kHklm = 0x80000002, kHku = 0x80000003;
  struct Case {
    uint32_t root;
    const char* path;
    bool removable;
  } cases[] = {
      {kHklm, "Software\\Classes\\*\\shellex", false},
      {kHklm, "Software\\Classes\\*", false},
      {kHkcu, "software\\classes\\Directory\\shell", false},
      {kHklm, "Software\\Classes\\Folder", false},
      {kHklm, "Software\\Classes\\*\\shellex\\ContextMenuHandlers\\Tarnix", true},
      {kHkcu, "Software\\Classes\\Tarnix.Document", true},
      {kHku, "S-1-5-21-1-2-3-1000\\Software", false},
      {kHku, ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", false},
      {kHku, "S-1-5-18\\Control Panel\\Desktop", false},
      {kHku, "S-1-5-18\\Tarnix", false},  // one name below a user's hive, all of a root's keys
      {kHku, "S-1-5-21-1-2-3-1000_Classes\\*\\shellex", false},
      {kHku, "S-1-5-21-1-2-3-1000_Classes\\CLSID", false},
      {kHku, "S-1-5-21-1-2-3-1000\\Software\\Classes\\CLSID", false},
      {kHku, "S-1-5-18", false},
      {kHku, "S-1-5-21-1-2-3-1000\\Software\\Tarnix", true},
      {kHklm, "System\\ControlSet001", false},
      {kHklm, "SYSTEM\\ControlSet002\\Services", false},
      {kHklm, "System\\ControlSet001\\Control\\Session Manager", false},
      {kHklm, "System\\ControlSet001\\Services\\TarnixDriver", true},
      {kHklm, "Software\\Wow6432Node\\Classes\\CLSID", false},
      {kHklm, "Software\\Wow6432Node\\Classes\\*\\shellex", false},
      {kHklm, "Software\\Wow6432Node\\Tarnix\\Demo", true},
      {kHkcr, "CLSID\\{6D5C3E0A-7B21-4F3A-9C64-2E51A0B7D9F1}", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsRemovableKey({c.root, Span(c.path)}), c.removable) << std::hex << c.root << " " << c.path;
}

TEST(RemovalPaths, KeysRemovedWholeBySystemChangesFollowTheRegistryListRule) {
  // A key-is-ours record of a view of its own (section 4680) goes with
  // everything below it, as a RegistryList key does: the same rule holds.
  namespace pw = package_writer;
  struct Case {
    uint8_t root;  // index: 0 HKCR, 1 HKCU, 2 HKLM
    const char* key;
    uint8_t flags;
    bool accepted;
  } cases[] = {
      {2, "Software\\Tarnix\\Demo", pw::entry_flag::kKeyIsOurs, true},
      {2, "Software\\Microsoft", pw::entry_flag::kKeyIsOurs, false},
      {1, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", pw::entry_flag::kKeyIsOurs, false},
      {0, "*\\shellex", pw::entry_flag::kKeyIsOurs, false},
      {2, "System\\CurrentControlSet", pw::entry_flag::kKeyIsOurs, false},
      // A value alone goes, not its key: any key may hold one.
      {2, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, true},
  };
  for (const Case& c : cases) {
    pw::SystemEntryInput value;
    value.root = c.root;
    value.view = 1;
    value.key = c.key;
    value.name = "Mode";
    value.texts = {"x"};
    value.flags = c.flags;
    pw::SystemEntryInput path;
    path.kind = pw::SystemEntryInput::kEnvironment;
    path.variable = "PATH";
    path.texts = {"C:\\Prog"};
    pw::Bytes body = pw::BuildSystemEntries({path, value});
    ByteView view{body.data(), body.size()};
    ASSERT_TRUE(CheckSystemEntries(view)) << c.key;
    EXPECT_EQ(OwnedKeysAreRemovable(view), c.accepted) << c.key;
  }
}

TEST(RemovalPaths, DoubleByteNamesAreNotSplitOnTheirSecondByte) {
  // "\x95\x5C" is one character whose second byte is a backslash, "\x83\x7C"
  // one whose second byte is '|'.
  std::optional<testing::ShiftJisCodePage> shift_jis;
  shift_jis.emplace();
  struct Case {
    const char* folder;
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {".\\\x95\x5C", "a.txt", "C:\\Prog\\\x95\x5C\\a.txt"},
      {".", "\x95\x5C\x83\x7C.dll", "C:\\Prog\\\x95\x5C\x83\x7C.dll"},
      {"C:\\\x95\x5C", "", "C:\\\x95\x5C"},
      {".", "a\\b", nullptr},
      {".\\\x95\x5C\\..", "a", nullptr},
      {".", "\x95", "C:\\Prog\\\x95"},  // a first byte at the end stands alone
      // No second byte is below 0x40: what follows a first byte there is a
      // character of its own, and checked as one.
      {".\\sub\x83\x01", "x.txt", nullptr},
      {".", "a\x83:b", nullptr},
  };
  for (const Case& c : cases) {
    FileRecord r{Span(c.folder), Span(c.name), 0};
    char out[260];
    bool ok = ComposeRecordPath(r, "C:\\Prog\\", out, sizeof out);
    EXPECT_EQ(ok, c.path != nullptr) << c.folder << "|" << c.name;
    if (c.path && ok) EXPECT_STREQ(out, c.path) << c.folder << "|" << c.name;
  }
  EXPECT_EQ(FoldersBelowInstallFolder(FileRecord{Span(".\\\x95\x5C\\sub"), Span("a"), 0}), 2);
  char folder[260];
  ASSERT_TRUE(InstallFolderFromOwnPath("C:\\\x95\x5C\\u.exe", Span("u.exe"), folder, sizeof folder));
  EXPECT_STREQ(folder, "C:\\\x95\x5C\\");
  EXPECT_FALSE(InstallFolderFromOwnPath("C:\\\x95\x5Cu.exe", Span("u.exe"), folder, sizeof folder))
      << "the second byte is no separator";
  EXPECT_TRUE(IsPlacedFolder(Span("C:\\\x95\x5C\\")));
  EXPECT_FALSE(IsPlacedFolder(Span("C:\\\x95\x5C"))) << "it ends with a character, not a separator";
  EXPECT_TRUE(IsPlacedFile(Span("C:\\P\\\x95\x5C.exe")));
  char key[260];
  EXPECT_TRUE(UninstallEntryKey(Span("\x95\x5C Tool"), key, sizeof key));
  EXPECT_TRUE(IsRemovableKey({0x80000001, Span("Software\\\x95\x5C")}));
  EXPECT_FALSE(IsRemovableKey({0x80000001, Span("\x95\x5C")})) << "one key name, all of a root's keys";
  char text[] = "C:\\A\\\x95\x5C";
  EXPECT_EQ(LastSeparator(text), text + 4);
  // A terminator hidden behind a first byte: the checked span and the path
  // made of it would differ.
  constexpr char kHidden[] = ".\\sub\x83";
  char hidden_out[260];
  EXPECT_FALSE(ComposeRecordPath(FileRecord{TextSpan{kHidden, sizeof kHidden}, Span("x.txt"), 0}, "C:\\Prog\\",
                                 hidden_out, sizeof hidden_out));
  constexpr char kKey[] = "Software\\Vendor\x83\0\\Product";
  EXPECT_FALSE(IsRemovableKey({0x80000001, TextSpan{kKey, sizeof kKey - 1}}));
  EXPECT_FALSE(IsRemovableKey({0x80000001, Span("Software\\Vendor\x83\x0a\\Product")}));

  // Without the test (a code page of one byte a character) the same bytes
  // hold a separator.
  shift_jis.reset();
  char out[260];
  EXPECT_FALSE(ComposeRecordPath(FileRecord{Span("."), Span("\x95\x5C"), 0}, "C:\\Prog\\", out, sizeof out));
  EXPECT_EQ(FoldersBelowInstallFolder(FileRecord{Span(".\\\x95\x5C\\sub"), Span("a"), 0}), 3);
}

TEST(UninstallCommandLine, Switches) {
  UninstallSwitches s;
  EXPECT_TRUE(ParseUninstallCommandLine("", &s));
  EXPECT_FALSE(s.quiet);
  EXPECT_TRUE(ParseUninstallCommandLine(nullptr, &s));
  EXPECT_TRUE(ParseUninstallCommandLine("  /q ", &s));
  EXPECT_TRUE(s.quiet);
  ASSERT_TRUE(ParseUninstallCommandLine("/CLEANUP=1234 \"C:\\My Prog\\uninst.exe\"", &s));
  EXPECT_TRUE(s.cleanup);
  EXPECT_EQ(s.parent_handle, 1234u);
  EXPECT_STREQ(s.original_path, "C:\\My Prog\\uninst.exe");
  for (const char* bad : {"/X", "/Q /S", "/CLEANUP=abc C:\\u.exe", "/CLEANUP=1", "/CLEANUP= C:\\u.exe",
                          "/CLEANUP=99999999999 C:\\u.exe", "/CLEANUP=1 \"C:\\u.exe", "/Q \"", "/CLEANUP=1 a /CLEANUP=2 b"})
    EXPECT_FALSE(ParseUninstallCommandLine(bad, &s)) << bad;
  ASSERT_TRUE(ParseUninstallCommandLine("/KEEP /CLEANUP=5 C:\\u.exe", &s));
  EXPECT_TRUE(s.keep);
  EXPECT_FALSE(ParseUninstallCommandLine("/KEEP", &s)) << "only for the copy";
  EXPECT_FALSE(ParseUninstallCommandLine("/Q /KEEP", &s));
  std::string long_path = "/CLEANUP=1 C:\\" + std::string(300, 'x');
  EXPECT_FALSE(ParseUninstallCommandLine(long_path.c_str(), &s));
}

}  // namespace
}  // namespace tarnix

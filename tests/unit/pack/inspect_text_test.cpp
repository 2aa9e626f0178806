// What inspect prints of a setup is UTF-8, whatever code page a language's
// texts are in: the languages by name and identifier, the registry entries,
// and JSON that a strict reader accepts.
#include <gtest/gtest.h>

#include "pack_test_util.h"

namespace {

// A strict check: every sequence well formed, no overlong forms.
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

TEST(InspectText, LanguagesAndEntriesInUtf8) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0'));
  std::string manifest = dir.Write("m.toml",
                                   "[product]\nname = \"P\"\n[[files]]\nsource = \"a.txt\"\n"
                                   "[[language]]\nname = \"Polski\"\n[[language]]\nname = \"Русский\"\n"
                                   "[[registry]]\nroot = \"HKCU\"\nkey = 'Software\\Zażółć'\nvalue = \"gęślą\"\n");
  ASSERT_EQ(pack_test::RunPack({"build", manifest, "-o", dir.path() + "/out", "--stub", stub, "-q"}).code, 0);
  pack_test::RunResult text = pack_test::RunPack({"inspect", dir.path() + "/out/setup.exe"});
  ASSERT_EQ(text.code, 0) << text.output;
  EXPECT_TRUE(IsUtf8(text.output));
  EXPECT_NE(text.output.find("  language \"Polski\", identifier 0x0415"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("  language \"Русский\", identifier 0x0419"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("HKCU\\Software\\Zażółć\\(default) text \"gęślą\""), std::string::npos) << text.output;
  pack_test::RunResult json = pack_test::RunPack({"inspect", dir.path() + "/out/setup.exe", "--json"});
  ASSERT_EQ(json.code, 0);
  EXPECT_TRUE(IsUtf8(json.output));
  EXPECT_NE(json.output.find("\"language\": \"Русский\", \"lang_id\": 1049"), std::string::npos) << json.output;
  // A strict JSON reader accepts it.
  std::string path = dir.Write("inspect.json", json.output);
  EXPECT_EQ(std::system(("python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' '" + path + "'").c_str()), 0);
}

// build, inspect and verify count the same items: every item of the setup,
// the uninstaller and the folders to create among them.
TEST(InspectText, BuildInspectAndVerifyCountAlike) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  dir.Write("b.txt", "b");
  std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0'));
  std::string uninstaller = dir.Write("u.exe", std::string("MZ") + std::string(600, '\0'));
  std::string manifest = dir.Write("m.toml", "[product]\nname = \"C\"\n[install-folder]\ncreate = [\"logs\"]\n"
                                             "[[files]]\nsource = [\"a.txt\", \"b.txt\"]\n");
  std::string out = dir.path() + "/out";
  pack_test::RunResult build = pack_test::RunPack({"build", manifest, "-o", out, "--stub", stub, "--uninstaller", uninstaller});
  ASSERT_EQ(build.code, 0) << build.output;
  EXPECT_NE(build.output.find(": 4 items (the uninstaller among them), "), std::string::npos) << build.output;
  pack_test::RunResult inspect = pack_test::RunPack({"inspect", out + "/setup.exe"});
  EXPECT_NE(inspect.output.find("  files (4 items, the uninstaller among them):"), std::string::npos) << inspect.output;
  EXPECT_NE(inspect.output.find("volumes: "), std::string::npos) << inspect.output;
  pack_test::RunResult verify = pack_test::RunPack({"verify", out + "/setup.exe"});
  EXPECT_NE(verify.output.find(": 4 items (the uninstaller among them); 3 with data, "), std::string::npos)
      << verify.output;
}

// A shortcut with its folders and arguments, a launch with its arguments.
TEST(InspectText, ShortcutsAndLaunchesInFull) {
  pack_test::ScratchDir dir;
  dir.Write("a.exe", "MZ");
  std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0'));
  std::string manifest = dir.Write(
      "m.toml", "[product]\nname = \"C\"\n[[files]]\nsource = \"a.exe\"\n"
                "shortcut = { name = \"A\", folders = [\"Tools\", \"startup\"], arguments = \"--x\" }\n"
                "launch = { when = \"after-install\", arguments = '\"#InstallDir#\"' }\n");
  ASSERT_EQ(pack_test::RunPack({"build", manifest, "-o", dir.path() + "/out", "--stub", stub, "-q"}).code, 0);
  pack_test::RunResult inspect = pack_test::RunPack({"inspect", dir.path() + "/out/setup.exe"});
  EXPECT_NE(inspect.output.find("        shortcut \"A.lnk\" in \"Tools;#Startup#\", arguments: --x\n"), std::string::npos)
      << inspect.output;
  EXPECT_NE(inspect.output.find("        launch, arguments: \"#InstallDir#\"\n"), std::string::npos) << inspect.output;
}

// A hostile setup's texts reach the terminal with their control characters
// written out: no escape sequence is sent, and no carriage return or line
// break writes over a line or forges one, in inspect or in verify's message.
TEST(InspectText, ControlCharactersOfASetupAreWrittenOut) {
  pack_test::ScratchDir dir;
  std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0'));
  std::string manifest = dir.Write(
      "m.toml", "[product]\nname = \"P\\u001b]0;title\\u0007\"\n[[files]]\nname = \"x.txt\"\n"
                "test = { content = \"hi\", bad-checksum = true, strings = { 0 = \"a\\u001b[31m\\r\\nall sound\" } }\n");
  ASSERT_EQ(pack_test::RunPack({"build", manifest, "-o", dir.path() + "/out", "--stub", stub, "-q"}).code, 0);
  for (const char* command : {"inspect", "verify"}) {
    pack_test::RunResult r = pack_test::RunPack({command, dir.path() + "/out/setup.exe"});
    for (char c : r.output)
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << command << ": " << static_cast<int>(c);
    EXPECT_NE(r.output.find("a\\x1B[31m\\x0D\\x0Aall sound"), std::string::npos) << command << ": " << r.output;
  }
  pack_test::RunResult inspect = pack_test::RunPack({"inspect", dir.path() + "/out/setup.exe"});
  EXPECT_NE(inspect.output.find("product \"P\\x1B]0;title\\x07\""), std::string::npos) << inspect.output;
}

}  // namespace

// HKCR entries and associations are written to the classes of the
// installation's scope by name: HKCR itself is, from Windows 2000 on, a
// merged view that would put a machine-wide value into one user's classes.
#include <gtest/gtest.h>

#include "pack_test_util.h"
#include "tarnix_pack/setup_reader.h"

namespace {

TEST(Classes, HkcrGoesToTheClassesOfTheScope) {
  const struct {
    const char* scope;
    const char* root;
  } cases[] = {{"machine", "HKLM"}, {"user", "HKCU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scope);
    pack_test::ScratchDir dir;
    dir.Write("app.exe", "MZ");
    // The level a setup for the current user rewrites.
    std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0') + "level=\"requireAdministrator\"");
    std::string manifest =
        dir.Write("m.toml", std::string("[product]\nname = \"P\"\nscope = \"") + c.scope +
                                "\"\n[[files]]\nsource = \"app.exe\"\n"
                                "[[registry]]\nroot = \"HKCR\"\nkey = 'P.Doc\\Extra'\nname = \"Mode\"\nvalue = \"x\"\n"
                                "[[association]]\nextension = \".pdoc\"\nprog-id = \"P.Doc\"\nprogram = \"app.exe\"\n");
    pack_test::RunResult built = pack_test::RunPack({"build", manifest, "-o", dir.path() + "/out", "--stub", stub, "-q"});
    ASSERT_EQ(built.code, 0) << built.output;
    pack_test::RunResult text = pack_test::RunPack({"inspect", dir.path() + "/out/setup.exe"});
    ASSERT_EQ(text.code, 0) << text.output;
    std::string classes = std::string(c.root) + "\\Software\\Classes\\";
    for (const char* value : {"P.Doc\\Extra\\Mode text \"x\"", ".pdoc\\(default) text \"P.Doc\"",
                              "P.Doc\\shell\\open\\command\\(default) text"})
      EXPECT_NE(text.output.find(classes + value), std::string::npos) << value << "\n" << text.output;
    EXPECT_EQ(text.output.find("HKCR\\"), std::string::npos) << text.output;
  }
}

// The remembered install folder too: the setup writes it, and reads it on the
// next run, where the Package names it.
TEST(Classes, TheRememberedFolderUnderHkcrIsTheMachinesClasses) {
  pack_test::ScratchDir dir;
  dir.Write("app.exe", "MZ");
  std::string stub = dir.Write("stub.exe", std::string("MZ") + std::string(2000, '\0'));
  std::string manifest = dir.Write(
      "m.toml",
      "[product]\nname = \"P\"\n[install-folder]\ndefault = 'C:\\P'\nremember = true\n"
      "registry = { root = \"HKCR\", key = 'P.Doc\\Folder', value = \"Dir\" }\n[[files]]\nsource = \"app.exe\"\n");
  pack_test::RunResult built = pack_test::RunPack({"build", manifest, "-o", dir.path() + "/out", "--stub", stub, "-q"});
  ASSERT_EQ(built.code, 0) << built.output;
  tarnix_pack::SetupPackage p;
  std::string error;
  ASSERT_TRUE(tarnix_pack::ReadSetupPackage(dir.path() + "/out/setup.exe", &p, &error)) << error;
  ASSERT_FALSE(p.languages.empty());
  const auto& block = p.languages[0].block;
  EXPECT_EQ(tarnix_pack::Get32(block, 18), 2u);  // HKLM
  EXPECT_EQ(tarnix_pack::LanguageField(block, 22).value_or(""), "Software\\Classes\\P.Doc\\Folder");
}

}  // namespace

#include <gtest/gtest.h>

#include "run/command_line.h"

namespace tarnix {
namespace {

struct Case {
  const char* line;
  int after_restart;
  bool relaunched, force, launch, data_error;
  const char* setup_path;
};

constexpr Case kCases[] = {
    {"", 0, false, false, true, false, "own.exe"},
    {"/s \"D:\\Setup Files\\setup.exe\" /del", 0, true, false, true, false, "D:\\Setup Files\\setup.exe"},
    {"/B3/N", 3, false, false, false, false, "own.exe"},
    {"/B123", 12, false, false, true, false, "own.exe"},
    {"/Bx", 0, false, false, true, false, "own.exe"},
    {"/Rx", 0, false, false, true, false, "own.exe"},
    {"/R /F", 0, false, true, true, true, "own.exe"},
    {"/R", 0, false, false, true, true, "own.exe"},
    {"/DELETE", 0, true, false, true, false, "own.exe"},
    {"/DX", 0, false, false, true, false, "own.exe"},
    {"setup /F", 0, false, false, true, false, "own.exe"},
    {"-f", 0, false, true, true, false, "own.exe"},
    {"   /F/N", 0, false, true, false, false, "own.exe"},
    {"/Sd:\\x\\setup.exe /B2", 2, false, false, true, false, "d:\\x\\setup.exe"},
    {"/S\"C:\\open", 0, false, false, true, false, "C:\\open"},
    {"/V /F", 0, false, true, true, false, "own.exe"},
    {"/", 0, false, false, true, false, "own.exe"},
    {"/B7 /B", 0, false, false, true, false, "own.exe"},
};

TEST(CommandLine, Switches) {
  for (const Case& c : kCases) {
    SetupState s;
    CopyText(s.setup_path, sizeof s.setup_path, "own.exe");
    ParseCommandLine(s, c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(s.switches.after_restart, c.after_restart);
    EXPECT_EQ(s.switches.relaunched_copy, c.relaunched);
    EXPECT_EQ(s.switches.force, c.force);
    EXPECT_EQ(s.switches.launch_choice, c.launch);
    EXPECT_EQ(s.switches.continue_on_data_error, c.data_error);
    EXPECT_STREQ(s.setup_path, c.setup_path);
  }
}

TEST(CommandLine, NullAndLongPath) {
  SetupState s;
  ParseCommandLine(s, nullptr);
  EXPECT_EQ(s.switches.after_restart, 0);

  std::string line = "/S" + std::string(400, 'a') + " /N";
  ParseCommandLine(s, line.c_str());
  EXPECT_EQ(std::string(s.setup_path), std::string(259, 'a'));
  EXPECT_FALSE(s.switches.launch_choice);
}

}  // namespace
}  // namespace tarnix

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
    {"/B123", 0, false, false, true, false, "own.exe"},
    {"/Bx", 0, false, false, true, false, "own.exe"},
    {"/Rx", 0, false, false, true, false, "own.exe"},
    {"/R /F", 0, false, true, true, true, "own.exe"},
    {"/R", 0, false, false, true, true, "own.exe"},
    {"/DELETE", 0, false, false, true, false, "own.exe"},
    {"/del/b12", 12, true, false, true, false, "own.exe"},
    {"/DX", 0, false, false, true, false, "own.exe"},
    {"setup /F", 0, false, false, true, false, "own.exe"},
    {"-f", 0, false, true, true, false, "own.exe"},
    {"   /F/N", 0, false, true, false, false, "own.exe"},
    {"/Sd:\\x\\setup.exe /B2", 2, false, false, true, false, "d:\\x\\setup.exe"},
    {"/S\"C:\\open", 0, false, false, true, false, "C:\\open"},
    {"/V /F", 0, false, true, true, false, "own.exe"},
    {"/", 0, false, false, true, false, "own.exe"},
    {"/B7 /B", 7, false, false, true, false, "own.exe"},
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

// The unattended switches, alone and with the others.
struct UnattendedCase {
  const char* line;
  bool quiet, folder_given;
  const char* folder;
  const char* log;
  bool data_error, launch;
  const char* setup_path;
};

constexpr UnattendedCase kUnattended[] = {
    {"", false, false, "", "", false, true, "own.exe"},
    {"/Q", true, false, "", "", false, true, "own.exe"},
    {"-q", true, false, "", "", false, true, "own.exe"},
    {"/Quiet /R", true, false, "", "", true, true, "own.exe"},
    {"/Q /T\"C:\\Some Where\" /L\"C:\\log s\\setup.log\"", true, true, "C:\\Some Where",
     "C:\\log s\\setup.log", false, true, "own.exe"},
    {"/T C:\\Apps /Q", true, true, "C:\\Apps", "", false, true, "own.exe"},
    {"/tC:\\Apps/N", false, true, "C:\\Apps/N", "", false, true, "own.exe"},
    {"/T\"C:\\Apps\"/N /R", false, true, "C:\\Apps", "", true, false, "own.exe"},
    {"/T\"\" /Q", true, true, "", "", false, true, "own.exe"},
    {"/L", false, false, "", "", false, true, "own.exe"},
    {"/S\"D:\\x y\\setup.exe\" /L D:\\log.txt /Q/N /R", true, false, "", "D:\\log.txt", true, false,
     "D:\\x y\\setup.exe"},
    {"/Q/F /B2", true, false, "", "", false, true, "own.exe"},
    {"setup /Q", false, false, "", "", false, true, "own.exe"},
};

TEST(CommandLine, UnattendedSwitches) {
  for (const UnattendedCase& c : kUnattended) {
    SetupState s;
    CopyText(s.setup_path, sizeof s.setup_path, "own.exe");
    ParseCommandLine(s, c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(s.switches.quiet, c.quiet);
    EXPECT_EQ(s.switches.folder_given, c.folder_given);
    EXPECT_STREQ(s.switches.install_folder, c.folder);
    EXPECT_STREQ(s.switches.log_path, c.log);
    EXPECT_EQ(s.switches.continue_on_data_error, c.data_error);
    EXPECT_EQ(s.switches.launch_choice, c.launch);
    EXPECT_STREQ(s.setup_path, c.setup_path);
  }
  SetupState s;
  ParseCommandLine(s, "/Q/F /B2 /DEL");
  EXPECT_TRUE(s.switches.force);
  EXPECT_EQ(s.switches.after_restart, 2);
  EXPECT_TRUE(s.switches.relaunched_copy);
}

TEST(CommandLine, NullAndLongPath) {
  SetupState s;
  CopyText(s.setup_path, sizeof s.setup_path, "own.exe");
  ParseCommandLine(s, nullptr);
  EXPECT_EQ(s.switches.after_restart, 0);
  EXPECT_EQ(s.switches.problem, SwitchProblem::kNone);

  // A path cut to fit would name another place: the switch is refused whole.
  std::string line = "/S" + std::string(400, 'a') + " /N";
  ParseCommandLine(s, line.c_str());
  EXPECT_STREQ(s.setup_path, "own.exe");
  EXPECT_FALSE(s.switches.launch_choice);
  EXPECT_EQ(s.switches.problem, SwitchProblem::kMalformed);
  EXPECT_EQ(std::string(s.switches.bad_switch), "/S" + std::string(61, 'a'));

  SetupState t;
  line = "/T\"" + std::string(259, 'b') + "\" /L" + std::string(259, 'c') + " /Q";
  ParseCommandLine(t, line.c_str());
  EXPECT_EQ(std::string(t.switches.install_folder), std::string(259, 'b'));
  EXPECT_EQ(std::string(t.switches.log_path), std::string(259, 'c'));
  EXPECT_TRUE(t.switches.quiet);
  EXPECT_EQ(t.switches.problem, SwitchProblem::kNone);
}

// A token quoted as a whole reads like the same token without its quotes;
// this is what a deployment tool or Wine passes for an argument with a space.
struct QuotedCase {
  const char* line;
  const char* folder;
  const char* log;
  bool quiet;
};

constexpr QuotedCase kQuoted[] = {
    {"/Q \"/TC:\\Program Files\\X\" \"/LC:\\logs\\x y.log\"", "C:\\Program Files\\X", "C:\\logs\\x y.log", true},
    {"\"/T\\\"C:\\A B\\\"\" /Q", "C:\\A B", "", true},       // "/T\"C:\A B\"" as Wine quotes /T"C:\A B"
    {"\"/TC:\\Program Files\\\" /Q", "C:\\Program Files\\", "", true},  // a backslash before the closing quote
    {"\"/Q\"", "", "", true},
    {"\"/T C:\\Apps\"\"-q\"", "C:\\Apps", "", true},
    {"/T\"C:\\Program Files\\X\" /Q", "C:\\Program Files\\X", "", true},
};

TEST(CommandLine, QuotedTokens) {
  for (const QuotedCase& c : kQuoted) {
    SetupState s;
    ParseCommandLine(s, c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(s.switches.problem, SwitchProblem::kNone);
    EXPECT_STREQ(s.switches.install_folder, c.folder);
    EXPECT_STREQ(s.switches.log_path, c.log);
    EXPECT_EQ(s.switches.quiet, c.quiet);
  }
}

// The first switch not understood is named; the others still apply.
struct ProblemCase {
  const char* line;
  SwitchProblem problem;
  const char* bad_switch;
  bool quiet;
};

constexpr ProblemCase kProblems[] = {
    {"/Q /X", SwitchProblem::kUnknown, "/X", true},
    {"/Xyz/Q", SwitchProblem::kUnknown, "/Xyz/Q", true},
    {"/Q /Rx", SwitchProblem::kMalformed, "/Rx", true},
    {"/Qx", SwitchProblem::kMalformed, "/Qx", false},
    {"/Q /B", SwitchProblem::kMalformed, "/B", true},
    {"/Q /DEL=1", SwitchProblem::kMalformed, "/DEL=1", true},
    {"/Q /T\"C:\\A\"x", SwitchProblem::kMalformed, "/T\"C:\\A\"x", true},
    {"/Q /L", SwitchProblem::kMalformed, "/L", true},
    {"/Q /L\"\"", SwitchProblem::kMalformed, "/L\"\"", true},
    {"/Q C:\\Apps", SwitchProblem::kStrayText, "C:\\Apps", true},
    {"/Q /", SwitchProblem::kUnknown, "/", true},
    {"/Q /X /Y", SwitchProblem::kUnknown, "/X", true},
    {"/Q /LANGUAGE=de", SwitchProblem::kUnknown, "/LANGUAGE=de", true},
    {"/Q /T=C:\\A", SwitchProblem::kMalformed, "/T=C:\\A", true},
    {"\"/Q\" \"/Z\"", SwitchProblem::kUnknown, "/Z", true},
    {"/Q /LANG=de", SwitchProblem::kMalformed, "/LANG=de", true},
    {"/Q /LANG", SwitchProblem::kMalformed, "/LANG", true},
};

TEST(CommandLine, LanguageByIndexOrIdentifier) {
  struct Case {
    const char* line;
    bool is_id;
    uint16_t value;
  } cases[] = {{"/LANG=2 /Q", false, 2}, {"/Q /LANG=0x0407", true, 0x0407}, {"-lang=\"1031\"", true, 1031}};
  for (const Case& c : cases) {
    SetupState s;
    ParseCommandLine(s, c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(s.switches.problem, SwitchProblem::kNone);
    EXPECT_TRUE(s.switches.language_given);
    EXPECT_EQ(s.switches.language_is_id, c.is_id);
    EXPECT_EQ(s.switches.language_value, c.value);
  }
}

TEST(CommandLine, Problems) {
  for (const ProblemCase& c : kProblems) {
    SetupState s;
    ParseCommandLine(s, c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(s.switches.problem, c.problem);
    EXPECT_STREQ(s.switches.bad_switch, c.bad_switch);
    EXPECT_EQ(s.switches.quiet, c.quiet);
  }
}

}  // namespace
}  // namespace tarnix

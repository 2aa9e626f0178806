#include <gtest/gtest.h>

#include <string>

#include "package_fixture.h"
#include "run/command_line.h"
#include "run/relaunch_command.h"
#include "run/truncated_copy.h"

namespace tarnix {
namespace {

using testing::BasicChunks;
using testing::LoaderTest;
namespace pw = package_writer;

class TruncatedCopyTest : public LoaderTest {
 protected:
  // Writes bytes as a file and measures its truncated copy by walking it.
  uint32_t Walk(const pw::Bytes& bytes) {
    std::string path = dir.File("walk.exe");
    EXPECT_TRUE(pw::WriteFile(path, bytes));
    UniqueFile file(OpenExistingFile(path.c_str(), OpenMode::kRead));
    EXPECT_TRUE(file.valid());
    uint32_t length = TruncatedCopyLength(state, file.get(), false);
    EXPECT_TRUE(state.package.locator_window.empty()) << "the search window is given back";
    return length;
  }
};

// The copy ends right after the file data count, wherever the data goes on.
TEST_F(TruncatedCopyTest, EndsAfterTheFileDataCount) {
  std::vector<pw::Chunk> with_empty = BasicChunks();
  with_empty.insert(with_empty.begin() + 2, pw::Chunk{5189, {}, pw::Packing::kStored});
  with_empty.push_back(pw::Chunk{5189, {}, pw::Packing::kStored});
  struct Case {
    const char* name;
    std::vector<pw::Chunk> chunks;
    size_t stream;
    std::vector<uint32_t> segments;
    size_t image;
  } cases[] = {
      {"all data in the setup file", BasicChunks(), 5000, {}, 2048},
      {"data running on into volumes", BasicChunks(), 5000, {600, 900}, 2048},
      {"chunks of length 0 on the way", with_empty, 10, {}, 2048},
      {"no file data at all", BasicChunks(), 0, {}, 2048},
      {"an image beyond one copy block", BasicChunks(), 70000, {}, 150000},
  };
  for (const Case& c : cases) {
    pw::SetupFiles files = pw::Assemble(pw::FillerImage(c.image), c.chunks, pw::Bytes(c.stream, 9), c.segments);
    size_t first_segment = c.segments.empty() ? c.stream : c.segments[0];
    EXPECT_EQ(Walk(files.setup), files.setup.size() - first_segment) << c.name;
  }
}

TEST_F(TruncatedCopyTest, DamagedSetupFilesGiveNoLength) {
  pw::Bytes good = pw::Assemble(pw::FillerImage(2048), BasicChunks(), pw::Bytes(100, 1)).setup;
  const size_t first_chunk = 2048 + 6;
  pw::Bytes huge_length = good;
  pw::Set32(huge_length, first_chunk + 4, 0x7FFFFFF0);
  pw::Bytes cut_in_chunks(good.begin(), good.begin() + static_cast<long>(first_chunk + 40));
  pw::Bytes cut_in_header(good.begin(), good.end() - 100 - 4 - 3);
  struct Case {
    const char* name;
    pw::Bytes bytes;
  } cases[] = {
      {"no Package", pw::FillerImage(5000)},
      {"a chunk longer than the file", huge_length},
      {"cut inside the chunks", cut_in_chunks},
      {"cut inside the file data header", cut_in_header},
      {"empty file", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.bytes), 0u) << c.name;
}

TEST_F(TruncatedCopyTest, TheLoadedPackageKnowsTheLength) {
  pw::SetupFiles files = pw::Assemble(pw::FillerImage(2048), BasicChunks(), pw::Bytes(300, 2), {100});
  ASSERT_TRUE(Load(files));
  EXPECT_EQ(TruncatedCopyLength(state, kNoFile, true), files.setup.size() - 100);
  state.stream.data_position = 0;  // nothing loaded
  EXPECT_EQ(TruncatedCopyLength(state, kNoFile, true), 0u);
}

TEST_F(TruncatedCopyTest, CopiesThePrefixAcrossBlocks) {
  pw::Bytes source(200000);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
  ASSERT_TRUE(pw::WriteFile(dir.File("from"), source));
  UniqueFile from(OpenExistingFile(dir.File("from").c_str(), OpenMode::kRead));
  SeekFromStart(from.get(), 777);  // the copy starts at the beginning anyway
  for (uint32_t length : {1u, 65536u, 65537u, 200000u}) {
    std::string to_path = dir.File("to");
    {
      UniqueFile to(CreateFileForWrite(to_path.c_str()));
      ASSERT_TRUE(CopyFilePrefix(from.get(), to.get(), length)) << length;
    }
    pw::Bytes copied;
    ASSERT_TRUE(pw::ReadFile(to_path, &copied));
    EXPECT_TRUE(copied == pw::Bytes(source.begin(), source.begin() + length)) << length;
  }
  UniqueFile to(CreateFileForWrite(dir.File("short").c_str()));
  EXPECT_FALSE(CopyFilePrefix(from.get(), to.get(), 200001));
}

// The commands are exact, and the copy reads back from them what was meant.
TEST(RelaunchCommand, WrittenAndParsedBack) {
  const char* copy = "C:\\Documents and Settings\\u\\Temp\\_inst1.exe";
  char line[520];
  ASSERT_TRUE(BuildRelaunchCommand(line, sizeof line, copy, "D:\\Setup Files\\setup.exe", CommandLineState{}));
  EXPECT_STREQ(line, "\"C:\\Documents and Settings\\u\\Temp\\_inst1.exe\" /S \"D:\\Setup Files\\setup.exe\" /DEL");
  std::string arguments = std::string(line).substr(std::strlen(copy) + 3);
  SetupState s;
  ParseCommandLine(s, arguments.c_str());
  EXPECT_STREQ(s.setup_path, "D:\\Setup Files\\setup.exe");
  EXPECT_TRUE(s.switches.relaunched_copy);
  EXPECT_EQ(s.switches.after_restart, 0);

  // Every switch the user gave goes on to the copy.
  SetupState given;
  ParseCommandLine(given, "/N /R /F /Q /T\"C:\\Program Files\\X\" /L C:\\logs\\x.log");
  ASSERT_TRUE(BuildRelaunchCommand(line, sizeof line, copy, "D:\\setup.exe", given.switches));
  EXPECT_STREQ(line, "\"C:\\Documents and Settings\\u\\Temp\\_inst1.exe\" /S \"D:\\setup.exe\" /DEL /N /R /F /Q "
                     "/T\"C:\\Program Files\\X\" /L\"C:\\logs\\x.log\"");
  SetupState copied;
  ParseCommandLine(copied, line + std::strlen(copy) + 3);
  EXPECT_EQ(copied.switches.problem, SwitchProblem::kNone);
  EXPECT_TRUE(copied.switches.relaunched_copy && copied.switches.force && copied.switches.quiet &&
              copied.switches.continue_on_data_error && !copied.switches.launch_choice);
  EXPECT_STREQ(copied.switches.install_folder, "C:\\Program Files\\X");
  EXPECT_STREQ(copied.switches.log_path, "C:\\logs\\x.log");

  struct Case {
    int language;
    bool launch;
    const char* folder;
    const char* expected;
    int after_restart;
  } cases[] = {
      {0, false, nullptr, "\"C:\\T\\_inst2.exe\" /B1 /DEL /N", 1},
      {0, true, "", "\"C:\\T\\_inst2.exe\" /B1 /DEL", 1},
      {15, true, nullptr, "\"C:\\T\\_inst2.exe\" /B16 /DEL", 16},
      // The folder installed to: the run after the restart starts its programs there.
      {0, false, "C:\\Program Files\\X\\", "\"C:\\T\\_inst2.exe\" /B1 /DEL /N /T\"C:\\Program Files\\X\\\"", 1},
      {0, true, "D:\\", "\"C:\\T\\_inst2.exe\" /B1 /DEL /T\"D:\\\"", 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(
        BuildAfterRestartCommand(line, sizeof line, "C:\\T\\_inst2.exe", c.language, c.launch, nullptr, c.folder));
    EXPECT_STREQ(line, c.expected);
    SetupState t;
    ParseCommandLine(t, line + std::strlen("\"C:\\T\\_inst2.exe\" "));
    EXPECT_EQ(t.switches.problem, SwitchProblem::kNone) << line;
    EXPECT_EQ(t.switches.after_restart, c.after_restart) << line;
    EXPECT_TRUE(t.switches.relaunched_copy) << line;
    EXPECT_EQ(t.switches.launch_choice, c.launch) << line;
    EXPECT_EQ(t.switches.folder_given, c.folder && *c.folder) << line;
    if (c.folder && *c.folder) EXPECT_STREQ(t.switches.install_folder, c.folder) << line;
  }
}

// The copy must run as the user asked: the language and the choices too, not
// only the switches of the run itself.
TEST(RelaunchCommand, EverySwitchReachesTheCopy) {
  const char* copy = "C:\\T\\_inst1.exe";
  const char* lines[] = {
      "/LANG=1 /COMPONENTS=\"main,help\\samples,!docs\" /TYPE=full /TASKS= /GROUP=\"Tools\\My Tool\"",
      "/LANG=0x0407 /NOGROUP /TASKS=\"x,!y\"",
      "/LANG=0x5 /T\"C:\\A B\\\" /COMPONENTS=\"\"",
      "/LANG=1031 /N",
  };
  for (const char* given_line : lines) {
    SetupState given;
    ChoiceState given_choices;
    given.choices = &given_choices;
    ParseCommandLine(given, given_line);
    ASSERT_EQ(given.switches.problem, SwitchProblem::kNone) << given_line;
    char line[2048];
    ASSERT_TRUE(BuildRelaunchCommand(line, sizeof line, copy, "D:\\setup.exe", given.switches,
                                     &given_choices.switches))
        << given_line;
    SetupState copied;
    ChoiceState copied_choices;
    copied.choices = &copied_choices;
    ParseCommandLine(copied, line + std::strlen(copy) + 3);
    const CommandLineState &a = given.switches, &b = copied.switches;
    EXPECT_EQ(b.problem, SwitchProblem::kNone) << line;
    EXPECT_TRUE(b.language_given == a.language_given && b.language_is_id == a.language_is_id &&
                b.language_value == a.language_value)
        << line;
    EXPECT_EQ(b.launch_choice, a.launch_choice) << line;
    EXPECT_STREQ(b.install_folder, a.install_folder) << line;
    const ChoiceSwitches &x = given_choices.switches, &y = copied_choices.switches;
    EXPECT_TRUE(y.components_given == x.components_given && y.type_given == x.type_given &&
                y.tasks_given == x.tasks_given && y.group_given == x.group_given && y.no_group == x.no_group)
        << line;
    EXPECT_STREQ(y.components, x.components) << line;
    EXPECT_STREQ(y.type, x.type) << line;
    EXPECT_STREQ(y.tasks, x.tasks) << line;
    EXPECT_STREQ(y.group, x.group) << line;
  }
  // A value with a quote cannot be written so that the copy reads it back.
  SetupState quoted;
  ChoiceState quoted_choices;
  quoted.choices = &quoted_choices;
  ParseCommandLine(quoted, "\"/COMPONENTS=a\\\"b\"");
  ASSERT_TRUE(quoted_choices.switches.components_given);
  char line[2048];
  EXPECT_FALSE(BuildRelaunchCommand(line, sizeof line, copy, "D:\\setup.exe", quoted.switches,
                                    &quoted_choices.switches));
}

TEST(RelaunchCommand, ACommandThatDoesNotFitIsNotWritten) {
  char line[40];
  EXPECT_FALSE(BuildRelaunchCommand(line, sizeof line, "C:\\TEMP\\_inst1.exe", "D:\\setup\\setup.exe", CommandLineState{}));
  EXPECT_FALSE(BuildAfterRestartCommand(line, 24, "C:\\TEMP\\_inst1.exe", 0, false));
  EXPECT_TRUE(BuildAfterRestartCommand(line, sizeof line, "C:\\TEMP\\_inst1.exe", 0, false));
}

}  // namespace
}  // namespace tarnix

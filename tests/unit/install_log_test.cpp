#include <gtest/gtest.h>

#include <string>

#include "common/install_log.h"
#include "package/language_texts.h"
#include "package_fixture.h"

namespace tarnix {
namespace {

using testing::FakeHost;
using testing::TempFolder;
namespace pw = package_writer;

uint32_t g_ticks = 0;
int g_flushes = 0;
void FixedTime(LogTime* t) { *t = {2026, 1, 2, 3, 4, 5, 67}; }
uint32_t Ticks() { return g_ticks; }
void CountFlush(FileHandle) { ++g_flushes; }

class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ticks = 0;
    g_flushes = 0;
    state.host = &host;
    clock.now = FixedTime;
    clock.ticks = Ticks;
    clock.flush = CountFlush;
  }
  std::string Text() {
    pw::Bytes b;
    pw::ReadFile(path, &b);
    return std::string(b.begin(), b.end());
  }
  TempFolder dir;
  std::string path = dir.File("setup.log");
  FakeHost host;
  SetupState state;
  InstallLog log;
  LogClock clock;
};

TEST_F(Log, LinesWithTimesQuotesNumbersAndCuts) {
  ASSERT_TRUE(log.Open(path.c_str(), clock));
  state.log = &log;
  LogLine(state, "item").Text("C:\\App\\a.txt: ").Text("new (").Number(25).Text(")");
  LogLine(state, "message").Quoted("two\r\nlines").Text(" ").Number(-2).Text(" ").Hex(0x2000);
  LogLine(state, "long").Text(std::string(5000, 'x').c_str());
  log.Close();
  std::string text = Text();
  std::string long_line = "2026-01-02 03:04:05.067 long: " + std::string(InstallLog::kLineCapacity - 7, 'x');
  EXPECT_EQ(text,
            "2026-01-02 03:04:05.067 item: C:\\App\\a.txt: new (25)\r\n"
            "2026-01-02 03:04:05.067 message: \"two  lines\" -2 0x2000\r\n" +
                long_line + "\r\n");
}

TEST_F(Log, NothingWithoutAnOpenLogAndAnUnopenablePath) {
  LogLine line(state, "item");
  EXPECT_FALSE(line.active());
  line.Text("ignored").Number(1);
  EXPECT_FALSE(log.Open(dir.File("missing/sub/setup.log").c_str(), clock));
  state.log = &log;
  LogLine(state, "item").Text("still nothing");
  EXPECT_FALSE(LogLine(state, "x").active());
}

TEST_F(Log, FlushedToTheDiskAtMostOnceASecondAndAtTheEnd) {
  ASSERT_TRUE(log.Open(path.c_str(), clock));
  state.log = &log;
  for (int i = 0; i < 2000; ++i) {
    g_ticks += 3;  // 2000 lines in 6 seconds
    LogLine(state, "item").Number(i);
  }
  EXPECT_EQ(g_flushes, 5);
  log.Close();
  EXPECT_EQ(g_flushes, 6);
}

TEST_F(Log, QuietAnswersAndShownBoxesAreLogged) {
  ASSERT_TRUE(log.Open(path.c_str(), clock));
  state.log = &log;
  state.switches.quiet = true;
  EXPECT_EQ(AskMessage(state, "Create?", kMbQuestion, kIdYes), kIdYes);
  EXPECT_EQ(AskMessage(state, "Replace?", kMbQuestion, kIdNo), kIdNo);
  EXPECT_EQ(ShowMessage(state, "Notice", kMbNotice), 0);
  EXPECT_TRUE(host.boxes.empty());
  state.switches.quiet = false;
  host.answers = {kIdNo};
  EXPECT_EQ(AskMessage(state, "Asked?", kMbQuestion, kIdYes), kIdNo);
  EXPECT_EQ(host.boxes.size(), 1u);
  log.Close();
  std::string stamp = "2026-01-02 03:04:05.067 ";
  EXPECT_EQ(Text(), stamp + "question: \"Create?\" answer yes (quiet default)\r\n" + stamp +
                        "question: \"Replace?\" answer no (quiet default)\r\n" + stamp +
                        "message: \"Notice\" (not shown: quiet)\r\n" + stamp +
                        "message: \"Asked?\" answer no\r\n");
}

}  // namespace
}  // namespace tarnix

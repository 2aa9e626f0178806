// The restart: the shutdown privilege of the token, then the restart request,
// which goes to a recorder here (the real call would end the Wine session).
#include <string>
#include <vector>

#include "run/restart_win32.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

struct ExitCall {
  UINT flags;
  DWORD reason;
};
std::vector<ExitCall> exit_calls;

BOOL WINAPI RecordExitWindows(UINT flags, DWORD reason) {
  exit_calls.push_back({flags, reason});
  return TRUE;
}

// Whether the token holds the shutdown privilege, and whether it is enabled.
struct PrivilegeState {
  bool held = false, enabled = false;
};

PrivilegeState ShutdownPrivilege() {
  PrivilegeState result;
  HANDLE token = nullptr;
  LUID luid;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return result;
  LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid);
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
    auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
      const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
      if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart) {
        result.held = true;
        result.enabled = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
      }
    }
  }
  CloseHandle(token);
  return result;
}

void DisableShutdownPrivilege() {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
  TOKEN_PRIVILEGES p = {};
  p.PrivilegeCount = 1;
  LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &p.Privileges[0].Luid);
  AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr);
  CloseHandle(token);
}

TEST_F(WineTest, RestartOnNtEnablesTheShutdownPrivilegeFirst) {
  ASSERT_TRUE(ShutdownPrivilege().held) << "the token has no shutdown privilege to enable";
  DisableShutdownPrivilege();
  ASSERT_FALSE(ShutdownPrivilege().enabled);
  exit_calls.clear();
  state.nt = true;
  EXPECT_TRUE(RestartWindows(state, RecordExitWindows));
  EXPECT_TRUE(ShutdownPrivilege().enabled);
  ASSERT_EQ(exit_calls.size(), 1u);
  EXPECT_EQ(exit_calls[0].flags, static_cast<UINT>(EWX_REBOOT));
  EXPECT_EQ(exit_calls[0].reason, 0u);
}

TEST_F(WineTest, RestartOnWindows9xLeavesTheTokenAlone) {
  DisableShutdownPrivilege();
  exit_calls.clear();
  state.nt = false;
  EXPECT_TRUE(RestartWindows(state, RecordExitWindows));
  EXPECT_FALSE(ShutdownPrivilege().enabled);
  ASSERT_EQ(exit_calls.size(), 1u);
  EXPECT_EQ(exit_calls[0].flags, static_cast<UINT>(EWX_REBOOT));
}

BOOL WINAPI RefuseExitWindows(UINT, DWORD) {
  SetLastError(ERROR_PRIVILEGE_NOT_HELD);
  return FALSE;
}

// A host whose message boxes are recorded instead of shown.
struct BoxRecorder : Win32Host {
  std::vector<std::string> texts;
  int ShowMessageBox(const char* text, const char*, unsigned) override {
    texts.push_back(text);
    return IDOK;
  }
};

// A refused restart is no silent end: the user is told, and the run goes on
// as one that waits for a restart.
TEST_F(WineTest, ARefusedRestartIsReported) {
  BoxRecorder boxes;
  state.host = &boxes;
  state.nt = false;
  EXPECT_FALSE(RestartWindows(state, RefuseExitWindows));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("could not be restarted"), std::string::npos) << boxes.texts[0];
  // Quiet: no box.
  state.switches.quiet = true;
  EXPECT_FALSE(RestartWindows(state, RefuseExitWindows));
  EXPECT_EQ(boxes.texts.size(), 1u);
  state.host = &host;
}

}  // namespace
}  // namespace tarnix::wine

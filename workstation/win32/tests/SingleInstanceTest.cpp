// The claim on the session under Wine: a second program is refused while the first runs, and a
// program that was killed leaves nothing that refuses the next. The other programs are this test
// program started again, told by an environment variable to claim and end.
#include "workstation/SingleInstance.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace workstation {
namespace {

constexpr wchar_t kRole[] = L"VIDERUR_CLAIM_TEST_ROLE";
constexpr DWORD kClaimed = 10;
constexpr DWORD kRefused = 11;

bool IsHelper() {
    wchar_t role[8] = {};
    return ::GetEnvironmentVariableW(kRole, role, 8) > 0;
}

// Starts this program as a helper that claims the session and is then killed by itself, and
// returns what its claim said.
DWORD ClaimInAnotherProcess() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" --gtest_filter=SingleInstanceHelper.ClaimAndDie";
    ::SetEnvironmentVariableW(kRole, L"helper");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                          nullptr, nullptr, &startup, &process);
    ::SetEnvironmentVariableW(kRole, nullptr);
    if (!started)
        return 0;
    ::WaitForSingleObject(process.hProcess, 30000);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

TEST(SingleInstanceHelper, ClaimAndDie) {
    if (!IsHelper())
        GTEST_SKIP() << "run by SingleInstance tests only";
    // Ended the hard way, with the claim's handle still open.
    ::TerminateProcess(::GetCurrentProcess(), ClaimSingleInstance() ? kClaimed : kRefused);
}

TEST(SingleInstance, AKilledProgramBlocksNothingAndARunningOneRefusesTheNext) {
    if (IsHelper())
        GTEST_SKIP();
    ASSERT_EQ(ClaimInAnotherProcess(), kClaimed);
    ASSERT_EQ(ClaimInAnotherProcess(), kClaimed) << "a killed program still holds the claim";

    EXPECT_TRUE(ClaimSingleInstance());
    EXPECT_EQ(ClaimInAnotherProcess(), kRefused);
}

} // namespace
} // namespace workstation

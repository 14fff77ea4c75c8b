// The system-menu entry on a plain Win32 window: what the two insertions pass (through
// recorders), where the items land in the real menu and with what text (read back through the
// W functions, whatever the system's code page), and the way a WM_SYSCOMMAND with the entry's
// command reaches the window and still goes on to the default handling.
#include "CallLog.h"
#include "Win32MenuApi.h"
#include "about/Win32SystemMenu.h"
#include "content/FormTexts.h"
#include "win32/Controls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace about::win32 {
namespace {

// The entry's text as the content has it (UTF-8), and as the W functions take it.
const std::string EntryUtf8(FormTexts::AboutBox::AboutEntryText);
const std::wstring EntryWide = ::win32::Wide(EntryUtf8);

std::vector<std::string> calls;
HMENU const MenuHandle = reinterpret_cast<HMENU>(0x5678);
HWND const WindowHandle = reinterpret_cast<HWND>(0x1234);

using win32test::Call;
using win32test::Flags;
using win32test::Number;
using win32test::Text;

HMENU WINAPI RecordGetSystemMenu(HWND window, BOOL revert) {
    calls.push_back(
        Call("GetSystemMenu", {window == WindowHandle ? "window" : "other", Number(revert)}));
    return MenuHandle;
}
BOOL WINAPI RecordInsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
    calls.push_back(
        Call("InsertMenuW", {menu == MenuHandle ? "menu" : "other", Number(position), Flags(flags),
                             Number(static_cast<long long>(id)), Text(text)}));
    return TRUE;
}

TEST(AboutEntry, InsertsSeparatorThenEntryPastTheEnd) {
    calls.clear();
    AddAboutEntry(WindowHandle, MenuApi{RecordGetSystemMenu, RecordInsertMenuW});
    // MF_SEPARATOR 0x800 without MF_BYPOSITION; then MF_BYPOSITION 0x400 with MF_STRING 0.
    const std::vector<std::string> expected{
        "GetSystemMenu(window,0)",
        R"(InsertMenuW(menu,65535,0x800,1025,""))",
        "InsertMenuW(menu,65535,0x400,1025,\"" + EntryUtf8 + "\")",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(AboutEntryText(), EntryWide);
}

struct CommandCase {
    std::uintptr_t wParam;
    bool about;
};

class AboutCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(AboutCommand, WholeValueIsCompared) {
    EXPECT_EQ(IsAboutCommand(GetParam().wParam), GetParam().about) << GetParam().wParam;
}

INSTANTIATE_TEST_SUITE_P(Win32, AboutCommand,
                         testing::Values(CommandCase{1025, true}, CommandCase{1024, false},
                                         CommandCase{1026, false}, CommandCase{1025 | 0xF, false},
                                         CommandCase{0x10401, false}, CommandCase{SC_CLOSE, false},
                                         CommandCase{SC_CLOSE | 1025, false}));

// A top-level window with a system menu whose procedure does what the main window's does: the
// entry's command is noted, and every WM_SYSCOMMAND then goes on to DefWindowProc.
struct TestWindow {
    static inline int aboutCommands = 0;
    static inline std::vector<WPARAM> sysCommands;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_SYSCOMMAND) {
            sysCommands.push_back(w);
            if (IsAboutCommand(w))
                ++aboutCommands;
        }
        return ::DefWindowProcA(window, message, w, l);
    }

    TestWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "AboutEntryTestWindow";
        ::RegisterClassA(&wc);
        handle = ::CreateWindowExA(0, wc.lpszClassName, "about entry", WS_OVERLAPPEDWINDOW, 10, 10,
                                   300, 200, nullptr, nullptr, wc.hInstance, nullptr);
        ::ShowWindow(handle, SW_SHOWNORMAL);
        aboutCommands = 0;
        sysCommands.clear();
    }
    ~TestWindow() { ::DestroyWindow(handle); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle = nullptr;
};

MENUITEMINFOW ItemAt(HMENU menu, int position, wchar_t* text, UINT capacity) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = capacity;
    EXPECT_TRUE(::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) << position;
    return info;
}

// Run under a Russian and under an English locale (ANSI code pages 1251 and 1252): the W calls
// keep the text right under both.
TEST(AboutEntry, RealSystemMenuEndsWithSeparatorAndEntry) {
    TestWindow window;
    ASSERT_NE(window.handle, nullptr);
    HMENU menu = ::GetSystemMenu(window.handle, FALSE);
    const int before = ::GetMenuItemCount(menu);
    ASSERT_GT(before, 0);
    const UINT lastBefore = ::GetMenuItemID(menu, before - 1);

    AddAboutEntry(window.handle);

    ASSERT_EQ(::GetMenuItemCount(menu), before + 2);
    EXPECT_EQ(::GetMenuItemID(menu, before - 1), lastBefore) << "the standard entries moved";

    wchar_t text[64] = {};
    const MENUITEMINFOW separator = ItemAt(menu, before, text, 64);
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
    EXPECT_EQ(separator.wID, 1025u);

    const MENUITEMINFOW entry = ItemAt(menu, before + 1, text, 64);
    EXPECT_FALSE(entry.fType & MFT_SEPARATOR);
    EXPECT_EQ(entry.wID, 1025u);

    // By position: the separator carries the same command value, so by command it would be
    // the separator that is read.
    wchar_t wide[64] = {};
    EXPECT_GT(::GetMenuStringW(menu, static_cast<UINT>(before + 1), wide, 64, MF_BYPOSITION), 0);
    EXPECT_EQ(std::wstring(wide), EntryWide) << "code page " << ::GetACP();
}

TEST(AboutEntry, SysCommandReachesTheWindowAndGoesOnToTheDefault) {
    TestWindow window;
    AddAboutEntry(window.handle);

    ::SendMessageA(window.handle, WM_SYSCOMMAND, 1025, 0);
    EXPECT_EQ(TestWindow::aboutCommands, 1);
    // The default handling does nothing with the entry's command...
    EXPECT_TRUE(::IsWindowVisible(window.handle));
    EXPECT_FALSE(::IsIconic(window.handle));

    // ...and carries out the standard ones that pass the same way.
    ::SendMessageA(window.handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(::IsIconic(window.handle));
    ::SendMessageA(window.handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(::IsIconic(window.handle));
    EXPECT_EQ(TestWindow::aboutCommands, 1);
    EXPECT_EQ(TestWindow::sysCommands, (std::vector<WPARAM>{1025, SC_MINIMIZE, SC_RESTORE}));
}

} // namespace
} // namespace about::win32

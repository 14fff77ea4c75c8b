// The system-menu entry on a plain Win32 window: what the two insertions pass (through
// recorders), where the items land in the real menu and with what text, and the way a
// WM_SYSCOMMAND with the entry's command reaches the window and still goes on to the default
// handling.
#include "Win32MenuApi.h"
#include "about/Win32SystemMenu.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace about::win32 {
namespace {

// The entry's text as the user reads it, and as code page 1251 bytes.
const wchar_t EntryWide[] = L"О программе";
const std::string EntryBytes = "\xCE\x20\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5";

std::vector<std::string> calls;
HMENU const MenuHandle = reinterpret_cast<HMENU>(0x5678);
HWND const WindowHandle = reinterpret_cast<HWND>(0x1234);

HMENU WINAPI RecordGetSystemMenu(HWND window, BOOL revert) {
    calls.push_back(std::string("GetSystemMenu(") + (window == WindowHandle ? "window" : "other") +
                    "," + std::to_string(revert) + ")");
    return MenuHandle;
}
BOOL WINAPI RecordInsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    calls.push_back(std::string("InsertMenuA(") + (menu == MenuHandle ? "menu" : "other") + "," +
                    std::to_string(position) + "," + std::to_string(flags) + "," +
                    std::to_string(id) + "," +
                    (text == nullptr ? "null" : '"' + std::string(text) + '"') + ")");
    return TRUE;
}

TEST(AboutEntry, InsertsSeparatorThenEntryPastTheEnd) {
    calls.clear();
    AddAboutEntry(WindowHandle, MenuApi{RecordGetSystemMenu, RecordInsertMenuA});
    // MF_SEPARATOR 0x800 without MF_BYPOSITION; then MF_BYPOSITION 0x400 with MF_STRING 0.
    const std::vector<std::string> expected{
        "GetSystemMenu(window,0)",
        R"(InsertMenuA(menu,65535,2048,1025,""))",
        "InsertMenuA(menu,65535,1024,1025,\"" + EntryBytes + "\")",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(AboutEntryText(), EntryBytes);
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

MENUITEMINFOA ItemAt(HMENU menu, int position, char* text, UINT capacity) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = capacity;
    EXPECT_TRUE(::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) << position;
    return info;
}

TEST(AboutEntry, RealSystemMenuEndsWithSeparatorAndEntry) {
    ASSERT_EQ(::GetACP(), 1251u) << "the ANSI code page must be 1251 (LC_ALL=ru_RU.UTF-8 in Wine)";
    TestWindow window;
    ASSERT_NE(window.handle, nullptr);
    HMENU menu = ::GetSystemMenu(window.handle, FALSE);
    const int before = ::GetMenuItemCount(menu);
    ASSERT_GT(before, 0);
    const UINT lastBefore = ::GetMenuItemID(menu, before - 1);

    AddAboutEntry(window.handle);

    ASSERT_EQ(::GetMenuItemCount(menu), before + 2);
    EXPECT_EQ(::GetMenuItemID(menu, before - 1), lastBefore) << "the standard entries moved";

    char text[64] = {};
    const MENUITEMINFOA separator = ItemAt(menu, before, text, sizeof text);
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
    EXPECT_EQ(separator.wID, 1025u);

    const MENUITEMINFOA entry = ItemAt(menu, before + 1, text, sizeof text);
    EXPECT_FALSE(entry.fType & MFT_SEPARATOR);
    EXPECT_EQ(entry.wID, 1025u);
    EXPECT_EQ(std::string(text), EntryBytes);

    // The same text read as the menu stores it: right only if the bytes were code page 1251.
    wchar_t wide[64] = {};
    EXPECT_GT(::GetMenuStringW(menu, static_cast<UINT>(before + 1), wide, 64, MF_BYPOSITION), 0);
    EXPECT_EQ(std::wstring(wide), std::wstring(EntryWide));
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

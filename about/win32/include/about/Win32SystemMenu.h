// The Windows system-menu entry that opens the about window: the separator and the entry added
// to the end of the main window's own system menu, and the test for the command the entry sends.
// Plain Win32, no Qt: the main window's native-event hook calls these. Other platforms offer the
// entry in a window menu of their own.
#pragma once

#include <cstdint>
#include <string_view>

// The handle type as <windows.h> declares it, so this header does not have to include it.
struct HWND__;
using HWND = HWND__*;

namespace about::win32 {

// The command value of both the separator and the entry.
inline constexpr unsigned AboutCommandId = 1025;

// The entry's text in code page 1251, the code page of the ANSI calls on a Russian system.
std::string_view AboutEntryText();

// Appends a separator and the entry to the window's system menu; results are not looked at.
void AddAboutEntry(HWND window);

// Whether a WM_SYSCOMMAND's wParam is the entry's command. The whole value is compared: the low
// four bits, which the system uses for its own commands, are not masked off.
constexpr bool IsAboutCommand(std::uintptr_t wParam) {
    return wParam == AboutCommandId;
}

} // namespace about::win32

// The Windows system-menu entry that opens the about window: the separator and the entry added
// to the end of the main window's own system menu, and FormSysCommand, the main window's
// handler of the command the entry sends. Plain Win32. Other platforms offer the entry in a
// window menu of their own.
#pragma once

#include "forms/AboutForm.h"

#include <cstdint>
#include <string>

// The handle type as <windows.h> declares it, so this header does not have to include it.
struct HWND__;
using HWND = HWND__*;

namespace about::win32 {

class TAboutBox;

// The command value of both the separator and the entry.
using forms::AboutCommandId;

// The entry's text, as the W functions take it.
[[nodiscard]] std::wstring AboutEntryText();

// Appends a separator and the entry to the window's system menu; results are not looked at.
void AddAboutEntry(HWND window);

// Whether a WM_SYSCOMMAND's wParam is the entry's command. The whole value is compared: the low
// four bits, which the system uses for its own commands, are not masked off.
constexpr bool IsAboutCommand(std::uintptr_t wParam) {
    return wParam == AboutCommandId;
}

// The main window's handling of a system command before the default handling, which follows in
// every case: the entry's command shows the about window (when there is one).
void FormSysCommand(std::uintptr_t command, TAboutBox* box);

} // namespace about::win32

#include "about/Win32SystemMenu.h"

#include "Win32MenuApi.h"
#include "about/Win32AboutBox.h"
#include "forms/AboutForm.h"
#include "win32/Controls.h"

namespace about::win32 {
namespace {

// 65535 lies past the last entry of any system menu. Taken as a command value (no MF_BYPOSITION)
// it matches no entry either, so both insertions append.
constexpr UINT PastTheEnd = 0xFFFF;

} // namespace

std::wstring AboutEntryText() {
    return ::win32::Wide(forms::AboutEntryText());
}

const MenuApi& SystemMenuApi() {
    static const MenuApi api{::GetSystemMenu, ::InsertMenuW};
    return api;
}

void AddAboutEntry(HWND window, const MenuApi& api) {
    // FALSE: the window's own copy of the system menu, which is the one it shows.
    HMENU menu = api.GetSystemMenu(window, FALSE);
    const std::wstring text = AboutEntryText();
    api.InsertMenuW(menu, PastTheEnd, MF_SEPARATOR, AboutCommandId, L"");
    api.InsertMenuW(menu, PastTheEnd, MF_BYPOSITION | MF_STRING, AboutCommandId, text.c_str());
}

void AddAboutEntry(HWND window) {
    AddAboutEntry(window, SystemMenuApi());
}

void FormSysCommand(std::uintptr_t command, TAboutBox* box) {
    if (IsAboutCommand(command) && box != nullptr)
        box->ShowModeless();
}

} // namespace about::win32

#include "about/Win32SystemMenu.h"

#include "Win32MenuApi.h"

namespace about::win32 {
namespace {

// "О программе" in code page 1251.
constexpr char EntryText[] = "\xCE\x20\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5";

// 65535 lies past the last entry of any system menu. Taken as a command value (no MF_BYPOSITION)
// it matches no entry either, so both insertions append.
constexpr UINT PastTheEnd = 0xFFFF;

} // namespace

std::string_view AboutEntryText() {
    return EntryText;
}

const MenuApi& SystemMenuApi() {
    static const MenuApi api{::GetSystemMenu, ::InsertMenuA};
    return api;
}

void AddAboutEntry(HWND window, const MenuApi& api) {
    // FALSE: the window's own copy of the system menu, which is the one it shows.
    HMENU menu = api.GetSystemMenu(window, FALSE);
    api.InsertMenuA(menu, PastTheEnd, MF_SEPARATOR, AboutCommandId, "");
    api.InsertMenuA(menu, PastTheEnd, MF_BYPOSITION | MF_STRING, AboutCommandId, EntryText);
}

void AddAboutEntry(HWND window) {
    AddAboutEntry(window, SystemMenuApi());
}

} // namespace about::win32

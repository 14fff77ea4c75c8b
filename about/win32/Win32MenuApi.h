// The two user32 calls behind the system-menu entry, as a table of function pointers that tests
// can fill with recorders. Only for this library and its tests.
#pragma once

#include <windows.h>

namespace about::win32 {

struct MenuApi {
    HMENU(WINAPI* GetSystemMenu)(HWND window, BOOL revert);
    BOOL(WINAPI* InsertMenuW)(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text);
};

const MenuApi& SystemMenuApi();

void AddAboutEntry(HWND window, const MenuApi& api);

} // namespace about::win32

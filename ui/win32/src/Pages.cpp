/*
 * Text and focus helpers shared by the pages, converting between the callers' UTF-8 and the wide
 * strings of the window calls.
 */
#include "Pages.h"

#include "win32/Controls.h"

#include <windows.h>

namespace ui::win32 {

std::string TextOf(HWND window) {
    // One place more for the terminating null; the resize to the count copied drops it: "abc"
    // takes 4, then 3.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return ::win32::Utf8(text);
}

void SetText(HWND window, std::string_view utf8) {
    ::SetWindowTextW(window, ::win32::Wide(utf8).c_str());
}

std::wstring MemoText(const std::vector<std::string_view>& lines) {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += ::win32::Wide(lines[i]);
    }
    return text;
}

void HideControl(HWND control, HWND window) {
    // Read before the hiding, so that the test below sees where the focus stood.
    const HWND focus = ::GetFocus();
    ::ShowWindow(control, SW_HIDE);
    if (focus != nullptr && (focus == control || ::IsChild(control, focus)))
        ::SetFocus(window);
}

} // namespace ui::win32

// The Win32 main window as the program has it, for tests on the real system: TForm1 with a
// recording workstation and clock, the about window beside it, shown, and the program's own
// message loop run over whatever the test posts.
#pragma once

#include "FakeDesk.h"
#include "about/Win32AboutBox.h"
#include "ui/win32/MessageLoop.h"
#include "ui/win32/VIDERURunit.h"
#include "win32/Controls.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace ui::win32::harness {

// Every message waiting, through the program's loop; the WM_QUIT of a closed window is dropped.
inline void Pump(TForm1& form, about::win32::TAboutBox* about) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            HandleMessage(msg, form, about);
    }
}

// A key as the system posts it: repeat count 1, the scan code, and for a release the
// previous-state and transition bits.
inline void PostKey(HWND window, UINT key, bool down, bool repeat = false) {
    const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    LPARAM l = 1 | static_cast<LPARAM>(scan) << 16;
    if (!down || repeat)
        l |= LPARAM{1} << 30;
    if (!down)
        l |= LPARAM{1} << 31;
    ::PostMessageW(window, down ? WM_KEYDOWN : WM_KEYUP, key, l);
}

inline void PostPress(HWND window, UINT key) {
    PostKey(window, key, true);
    PostKey(window, key, false);
}

// A left click at the middle of a control.
inline void PostClick(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(window, WM_LBUTTONUP, 0, at);
}

inline std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// Where a control stands in its parent's client area.
inline RECT PlaceInParent(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline bool OwnStyleVisible(HWND window) {
    return (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The colours a parent gives an edit or static control when it draws.
struct DrawColours {
    COLORREF text;
    COLORREF background;
};
inline DrawColours ColoursOf(HWND control, UINT message) {
    const HDC dc = ::GetDC(control);
    ::SendMessageW(::GetParent(control), message, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(control));
    const DrawColours colours{::GetTextColor(dc), ::GetBkColor(dc)};
    ::ReleaseDC(control, dc);
    return colours;
}

// A control's client area as the control paints itself (WM_PRINTCLIENT), in a bitmap of its own.
class Printed {
public:
    explicit Printed(HWND control) : control_(control), screen_(::GetDC(control)) {
        ::GetClientRect(control, &area_);
        dc_ = ::CreateCompatibleDC(screen_);
        bitmap_ = ::CreateCompatibleBitmap(screen_, area_.right, area_.bottom);
        old_ = ::SelectObject(dc_, bitmap_);
        ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    ~Printed() {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
        ::ReleaseDC(control_, screen_);
    }
    Printed(const Printed&) = delete;
    Printed& operator=(const Printed&) = delete;

    [[nodiscard]] int width() const { return area_.right; }
    [[nodiscard]] int height() const { return area_.bottom; }
    [[nodiscard]] COLORREF Pixel(int x, int y) const { return ::GetPixel(dc_, x, y); }

private:
    HWND control_;
    HDC screen_;
    RECT area_{};
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

struct Harness {
    exam::testing::FakeDesk desk;
    exam::EmptyCredentials credentials;
    TForm1 form{desk, desk, credentials};
    about::win32::TAboutBox about{[this] { form.AboutOk(); }, form.handle()};

    Harness() {
        form.SetAboutBox(&about);
        ::ShowWindow(form.handle(), SW_SHOW);
        ::UpdateWindow(form.handle());
        Pump();
    }

    void Pump() { harness::Pump(form, &about); }
    [[nodiscard]] HWND operator[](std::string_view name) const { return form.Control(name); }

    // The operator's way in: the system menu's entry, then OK in the about window.
    void SignIn() {
        ::PostMessageW(form.handle(), WM_SYSCOMMAND, 1025, 0);
        Pump();
        PostPress(about.Control("OKButton"), VK_RETURN);
        Pump();
    }
    // The subject's code and name typed, then Enter.
    void EnterSubject(const wchar_t* code, const wchar_t* name) {
        ::SetWindowTextW((*this)["EditUser"], code);
        ::SetWindowTextW((*this)["EditPassword"], name);
        PostPress((*this)["EditPassword"], VK_RETURN);
        Pump();
    }
};

} // namespace ui::win32::harness

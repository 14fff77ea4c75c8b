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

// A control as a test reads it: a window, or a graphic control (a label or an image, which has
// no window: its parent paints it). Converts to the window where a window is wanted.
struct Ref {
    HWND window = nullptr;
    ::win32::Graphic* graphic = nullptr;
    explicit operator bool() const { return window != nullptr || graphic != nullptr; }
    operator HWND() const { return window; } // NOLINT: a window wherever one is asked for
    operator ::win32::Graphic*() const { return graphic; } // NOLINT: and a graphic control
};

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

// A left click at the middle of a control: a graphic control's is its parent's click there.
inline void PostClick(Ref control) {
    RECT r{};
    HWND window = control.window;
    if (control.graphic != nullptr) {
        const forms::Rect place = ::win32::PlaceOf(control.graphic);
        window = ::win32::ParentOf(control.graphic);
        r = {place.left, place.top, place.left + place.width, place.top + place.height};
    } else {
        ::GetClientRect(window, &r);
    }
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(window, WM_LBUTTONUP, 0, at);
}
inline void PostClick(HWND window) {
    PostClick(Ref{window});
}

inline std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::wstring TextOf(Ref control) {
    return control.graphic != nullptr ? ::win32::TextOf(control.graphic) : TextOf(control.window);
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}
// A graphic control goes by its kind's class name, as the window tree reader reports it.
inline std::wstring ClassOf(Ref control) {
    return control.graphic != nullptr
               ? std::wstring(::win32::ClassOf(::win32::KindOf(control.graphic)))
               : ClassOf(control.window);
}

inline HWND ParentOf(Ref control) {
    return control.graphic != nullptr ? ::win32::ParentOf(control.graphic)
                                      : ::GetParent(control.window);
}

inline std::string NameOf(Ref control) {
    return control.graphic != nullptr ? ::win32::NameOf(control.graphic)
                                      : ::win32::NameOf(control.window);
}

// The font a control draws with.
inline HFONT FontOf(Ref control) {
    return control.graphic != nullptr
               ? ::win32::FontOf(control.graphic)
               : reinterpret_cast<HFONT>(::SendMessageW(control.window, WM_GETFONT, 0, 0));
}

// Where a control stands in its parent's client area.
inline RECT PlaceInParent(Ref control) {
    if (control.graphic != nullptr) {
        const forms::Rect r = ::win32::PlaceOf(control.graphic);
        return {r.left, r.top, r.left + r.width, r.top + r.height};
    }
    RECT r{};
    ::GetWindowRect(control.window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control.window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
inline RECT PlaceInParent(HWND control) {
    return PlaceInParent(Ref{control});
}

inline bool OwnStyleVisible(Ref control) {
    if (control.graphic != nullptr)
        return ::win32::IsShown(control.graphic);
    return (::GetWindowLongW(control.window, GWL_STYLE) & WS_VISIBLE) != 0;
}
inline bool OwnStyleVisible(HWND window) {
    return OwnStyleVisible(Ref{window});
}

// Shown on the screen: itself and every window it stands in.
inline bool IsVisible(Ref control) {
    if (control.graphic != nullptr)
        return ::win32::IsShown(control.graphic) &&
               ::IsWindowVisible(::win32::ParentOf(control.graphic)) != 0;
    return ::IsWindowVisible(control.window) != 0;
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

// A control's client area as it is painted (WM_PRINTCLIENT), in a bitmap of its own; a graphic
// control's part of its parent's client area, as the parent paints it.
class Printed {
public:
    explicit Printed(Ref control)
        : control_(control.graphic != nullptr ? ::win32::ParentOf(control.graphic)
                                              : control.window),
          screen_(::GetDC(control_)) {
        RECT whole{};
        ::GetClientRect(control_, &whole);
        area_ = whole;
        if (control.graphic != nullptr) {
            const forms::Rect r = ::win32::PlaceOf(control.graphic);
            origin_ = {r.left, r.top};
            area_ = {0, 0, r.width, r.height};
        }
        dc_ = ::CreateCompatibleDC(screen_);
        bitmap_ = ::CreateCompatibleBitmap(screen_, whole.right, whole.bottom);
        old_ = ::SelectObject(dc_, bitmap_);
        ::SendMessageW(control_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    explicit Printed(HWND control) : Printed(Ref{control}) {}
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
    [[nodiscard]] COLORREF Pixel(int x, int y) const {
        return ::GetPixel(dc_, origin_.x + x, origin_.y + y);
    }

private:
    HWND control_;
    HDC screen_;
    RECT area_{};
    POINT origin_{};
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
    // A control of the main window by its design name, window or graphic.
    [[nodiscard]] Ref operator[](std::string_view name) const {
        return {form.Control(name), form.Item(name)};
    }

    // The operator's way in: the system menu's entry, then OK in the about window.
    void SignIn() {
        ::PostMessageW(form.handle(), WM_SYSCOMMAND, 1025, 0);
        Pump();
        PostPress(about.Control(forms::AboutControl::OKButton), VK_RETURN);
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

// The label and the checkbox picture of statement row k.
inline Ref Label(const Harness& h, int k) {
    return h["StatementLabel" + std::to_string(k)];
}
inline Ref Box(const Harness& h, int k) {
    return h["StatementBox" + std::to_string(k)];
}

} // namespace ui::win32::harness

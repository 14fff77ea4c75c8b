/*
 * Shows the about box as a modeless plain Win32 window that is created hidden once and then shown
 * and hidden as needed. The constructor passes its own pointer to window creation, and messages
 * come back through the kit's window procedure to the dispatch table, which builds the controls
 * from the form description. The window handle is set and cleared by those messages, and the
 * public calls test it for null. Enter is handled outside the dispatch table: the message loop
 * must offer each message to PreviewMessage before dispatching it.
 */
#include "about/Win32AboutBox.h"

#include "forms/AboutForm.h"
#include "win32/Controls.h"

#include <windows.h>
#include <windowsx.h>

#include <optional>
#include <utility>

namespace about::win32 {

using forms::AboutControl;
using ::win32::Wide;

namespace {

constexpr wchar_t ClassName[] = L"TAboutBox";
// A dialog frame whose title bar has a close button only.
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExtendedStyle = WS_EX_DLGMODALFRAME;

// The handlers use the result unchecked, so the instance has to be attached to the window before
// WM_NCCREATE is dispatched.
TAboutBox* Self(HWND window) {
    return static_cast<TAboutBox*>(::win32::InstanceOf(window));
}

// Declared ahead because registration needs its address, while its body needs the complete
// Messages type.
LRESULT CALLBACK BoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterBoxClass() {
    ::win32::RegisterWindowClass(ClassName, BoxProcedure);
}

} // namespace

// The window's dispatch table, one handler a message; the creation data, the user data and the
// children's colours are the kit's (win32::WindowProcedureOf).
struct TAboutBox::Messages {
    using Instance = TAboutBox;
    // Null until WM_CREATE has made the set.
    static ::win32::ControlSet* Controls(TAboutBox& self) { return self.controls_.get(); }
    // HANDLE_MSG unpacks the parameters, calls the handler and returns its result, so a handled
    // message reaches DefWindowProcW only if the handler forwards it. WM_DPICHANGED is unpacked by
    // hand: the new density is in wParam, the suggested rectangle behind lParam.
    static LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            HANDLE_MSG(hwnd, WM_NCCREATE, OnNCCreate);
            HANDLE_MSG(hwnd, WM_CREATE, OnCreate);
            HANDLE_MSG(hwnd, WM_COMMAND, OnCommand);
            HANDLE_MSG(hwnd, WM_ACTIVATE, OnActivate);
            HANDLE_MSG(hwnd, WM_CLOSE, OnClose);
            HANDLE_MSG(hwnd, WM_NCDESTROY, OnNCDestroy);
        case WM_DPICHANGED:
            OnDpiChanged(hwnd, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            break;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // The handle is stored here, not from CreateWindowExW's result, so handlers that run during
    // creation already have it.
    static BOOL OnNCCreate(HWND hwnd, LPCREATESTRUCTW create) {
        Self(hwnd)->window_ = hwnd;
        return FORWARD_WM_NCCREATE(hwnd, create, ::DefWindowProcW);
    }

    // The set is stored before it is built, so lookups made during the building find it.
    // HANDLE_MSG turns TRUE into the 0 that lets creation go on.
    static BOOL OnCreate(HWND hwnd, LPCREATESTRUCTW) {
        TAboutBox* self = Self(hwnd);
        self->controls_ = std::make_unique<::win32::ControlSet>(forms::AboutForm(), hwnd);
        self->controls_->BuildAll();
        return TRUE;
    }

    static void OnCommand(HWND hwnd, int id, HWND control, UINT code) {
        TAboutBox* self = Self(hwnd);
        // BN_CLICKED is 0, the code a menu command also carries, so the control handle is checked
        // below as well: it must be non-null and belong to the control the id names.
        if (code != BN_CLICKED || self->controls_ == nullptr)
            return;
        const std::optional<AboutControl> sender = self->controls_->IdOfCommand<AboutControl>(id);
        if (!sender || control == nullptr || control != self->Control(*sender))
            return;
        switch (*sender) {
        case AboutControl::OKButton:
            self->OKButtonClick();
            return;
        default:
            return;
        }
    }

    // Activated, the box has its one control, OK, focused, as a dialog has.
    static void OnActivate(HWND hwnd, UINT state, HWND, BOOL minimised) {
        // Not forwarded, because the default handling would put the focus on the window itself.
        if (state != WA_INACTIVE && !minimised)
            ::SetFocus(Self(hwnd)->Control(AboutControl::OKButton));
    }

    // On a monitor of another density: the controls made for it, then the box where the system
    // suggests, which scales it with its frame.
    static void OnDpiChanged(HWND hwnd, int dpi, const RECT& suggested) {
        if (Self(hwnd)->controls_)
            Self(hwnd)->controls_->MoveToDpi(
                dpi, {suggested.left, suggested.top, suggested.right, suggested.bottom});
    }

    // The close box and Alt+F4 only hide it; it lives until the program ends.
    static void OnClose(HWND hwnd) { ::ShowWindow(hwnd, SW_HIDE); }

    // Also reached when the system destroys the box along with its owner. With the handle null,
    // the destructor, ShowModeless and PreviewMessage leave the dead window alone.
    static void OnNCDestroy(HWND hwnd) { Self(hwnd)->window_ = nullptr; }
};

namespace {
LRESULT CALLBACK BoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::win32::WindowProcedureOf<TAboutBox::Messages>(hwnd, message, wParam, lParam);
}
} // namespace

// The form gives the client area, so it is scaled to the screen's density and then grown by the
// frame. The grown rectangle can start at negative coordinates, so the size is taken as
// differences. Style lacks WS_VISIBLE, so the box stays hidden until ShowModeless.
TAboutBox::TAboutBox(std::function<void()> onOk, HWND owner) : onOk_(std::move(onOk)) {
    RegisterBoxClass();
    const forms::Window& form = forms::AboutForm();
    const int dpi = ::win32::ScreenDpi();
    RECT frame{0, 0, ::win32::Scaled(form.clientWidth, dpi),
               ::win32::Scaled(form.clientHeight, dpi)};
    ::AdjustWindowRectEx(&frame, Style, FALSE, ExtendedStyle);
    ::CreateWindowExW(ExtendedStyle, ClassName, Wide(form.caption).c_str(), Style, CW_USEDEFAULT,
                      CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner,
                      nullptr, ::GetModuleHandleW(nullptr), this);
}

TAboutBox::~TAboutBox() {
    // The window goes first, while the control set still exists, because its destruction sends
    // messages that are dispatched to this object.
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    controls_.reset();
}

HWND TAboutBox::Control(AboutControl id) const {
    return controls_ ? controls_->Handle(id) : nullptr;
}

::win32::Graphic* TAboutBox::Item(AboutControl id) const {
    return controls_ ? controls_->Item(id) : nullptr;
}

HWND TAboutBox::Control(std::string_view name) const {
    return controls_ ? controls_->Handle(name) : nullptr;
}

::win32::Graphic* TAboutBox::Item(std::string_view name) const {
    return controls_ ? controls_->Item(name) : nullptr;
}

void TAboutBox::Centre() {
    // Measured anew each time, since a density change may have resized the box. On a primary
    // screen 1920 wide, a frame 300 wide starts at (1920 - 300) / 2 = 810.
    RECT frame{};
    ::GetWindowRect(window_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(window_, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TAboutBox::ShowModeless() {
    if (window_ == nullptr)
        return;
    // A box already showing keeps its place and is only raised and focused. A hidden one is
    // centred again and forgets an Enter press left unfinished.
    if (!::IsWindowVisible(window_)) {
        Centre();
        enterPressed_ = false;
        ::ShowWindow(window_, SW_SHOW);
    }
    ::SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetActiveWindow(window_);
    ::SetFocus(Control(AboutControl::OKButton));
}

void TAboutBox::OKButtonClick() {
    ::ShowWindow(window_, SW_HIDE);
    // Runs after the hiding, so the callback finds the box gone. Calling an empty std::function
    // would throw.
    if (onOk_)
        onOk_();
}

// True means the message is used up and must not be translated or dispatched. Messages for windows
// other than the box and its children are left alone.
bool TAboutBox::PreviewMessage(tagMSG& message) {
    MSG& msg = message;
    if (window_ == nullptr || (msg.hwnd != window_ && !::IsChild(window_, msg.hwnd)))
        return false;
    const auto key = static_cast<int>(msg.wParam);
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (key == VK_RETURN) {
            // Bit 30 is set when the key was already down. If the box opens while Enter is held,
            // the repeats do not count as a press, and letting go does not close it.
            if ((msg.lParam & (LPARAM{1} << 30)) == 0)
                enterPressed_ = true;
            return true;
        }
        // Esc does nothing (there is no cancel button), and Tab has nowhere else to go.
        return key == VK_ESCAPE || key == VK_TAB;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (key == VK_RETURN) {
            if (enterPressed_) {
                // Cleared before the click, so the flag is already reset if the callback shows the
                // box again or handles messages.
                enterPressed_ = false;
                OKButtonClick();
            }
            return true;
        }
        return key == VK_ESCAPE || key == VK_TAB;
    default:
        return false;
    }
}

} // namespace about::win32

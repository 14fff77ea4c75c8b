// TAboutBox of the Windows program: the about window made from its layout (forms::AboutForm),
// hidden from the program's start to its end and shown without modality from the main
// window's system menu. Its OK hides it and then hands over to the examination (the callback);
// the close box only hides it. Keeps no examination state.
#pragma once

#include "forms/AboutForm.h"

#include <functional>
#include <memory>
#include <string_view>

struct HWND__;
using HWND = HWND__*;
struct tagMSG;

namespace win32 {
class ControlSet;
struct Graphic;
} // namespace win32

namespace about::win32 {

class TAboutBox {
public:
    // Created hidden and owned by the main window, so that it stays above it. onOk runs after
    // the box has hidden itself: it reveals the sign-in controls and signs in.
    TAboutBox(std::function<void()> onOk, HWND owner);
    ~TAboutBox();
    TAboutBox(const TAboutBox&) = delete;
    TAboutBox& operator=(const TAboutBox&) = delete;

    [[nodiscard]] HWND handle() const { return window_; }
    // The window of a control, or null; a label or image of the window (no window of its own),
    // or null.
    [[nodiscard]] HWND Control(forms::AboutControl id) const;
    [[nodiscard]] ::win32::Graphic* Item(forms::AboutControl id) const;
    // The same by design name, for tests, which read the window by the names its outside view
    // shows.
    [[nodiscard]] HWND Control(std::string_view name) const;
    [[nodiscard]] ::win32::Graphic* Item(std::string_view name) const;

    // Shows the box centred on the screen with OK focused; a box already visible stays where
    // it is and is only brought to the front.
    void ShowModeless();
    void OKButtonClick();

    // The box's keys before its controls see them: Enter presses OK when it is released (so
    // the release cannot land in the main window once the box has gone), Esc does nothing.
    // True when the message has been dealt with.
    bool PreviewMessage(tagMSG& message);

    struct Messages;

private:
    void Centre();

    std::function<void()> onOk_;
    HWND window_ = nullptr;
    std::unique_ptr<::win32::ControlSet> controls_;
    bool enterPressed_ = false;
};

} // namespace about::win32

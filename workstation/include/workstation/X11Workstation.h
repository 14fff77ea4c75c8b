// The desktop takeover on an X11 desktop: dock windows stand for the taskbar, `_NET_WORKAREA` for
// the work area, XKB groups for keyboard layouts, an XTest motion for the pointer move, and the
// cues play through the sound server. From HideTaskbar() on it watches the desktop from the Qt
// event loop and takes it over again when a panel shows itself, the work area shrinks or the
// screen changes size. Needs the Qt application to exist; every operation is a quiet no-op when
// the display or an extension is missing. Not for Wayland or offscreen runs.
#pragma once

#include "exam/Workstation.h"

#include <memory>

namespace workstation {

class X11Workstation final : public exam::Workstation {
public:
    X11Workstation();
    ~X11Workstation() override;
    X11Workstation(const X11Workstation&) = delete;
    X11Workstation& operator=(const X11Workstation&) = delete;

    void PlayCue(std::string_view name) override;
    void SwitchKeyboardLayout(std::string_view id) override;
    void HideTaskbar() override;
    void ExpandWorkArea() override;
    void MoveCursorTo(std::uint16_t x, std::uint16_t y) override;

    // False when no X display could be reached; then only the cues work.
    [[nodiscard]] bool IsConnected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace workstation

// The desktop takeover the examination relies on: sound cues, keyboard layouts, the taskbar,
// the work area and the pointer. Every operation returns at once and reports nothing; a backend
// that cannot do something does nothing. Backends live in workstation/.
#pragma once

#include <cstdint>
#include <string_view>

namespace exam {

class Workstation {
public:
    virtual ~Workstation() = default;

    // Starts the named sound and returns without waiting; a cue still playing is cut off.
    virtual void PlayCue(std::string_view name) = 0;
    // Makes the layout with the 8-digit identifier ("00000409", "00000419") the active one.
    virtual void SwitchKeyboardLayout(std::string_view id) = 0;
    // Hides the taskbar where there is one, and then makes the work area the whole screen.
    virtual void HideTaskbar() = 0;
    virtual void ExpandWorkArea() = 0;
    virtual void MoveCursorTo(std::uint16_t x, std::uint16_t y) = 0;
};

} // namespace exam

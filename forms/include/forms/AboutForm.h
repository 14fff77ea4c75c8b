// The about window AboutBox (class TAboutBox) as the designer drew it, and the entry of the main
// window's system menu that opens it. The Qt and the Win32 about windows both build from it.
#pragma once

#include "forms/Form.h"

#include <string_view>

namespace forms {

[[nodiscard]] const Window& AboutForm();

// The command value of the system-menu entry "О программе" and of the separator before it.
inline constexpr unsigned AboutCommandId = 1025;

// The colour of the shadow that the title WebLabel casts one pixel to the lower right.
inline constexpr Colour TitleShadowColour = System(SystemColour::Highlight);

// The entry's text.
[[nodiscard]] std::string_view AboutEntryText();

} // namespace forms

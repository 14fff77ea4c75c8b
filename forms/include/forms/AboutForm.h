// The about window AboutBox (class TAboutBox) as the designer drew it, and the entry of the main
// window's system menu that opens it. The Qt and the Win32 about windows both build from it.
#pragma once

#include "forms/Form.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace forms {

// The about window's controls in the order of its table: the one list that their ids and the
// table's names are made from.
// clang-format off
#define FORMS_ABOUT_CONTROLS(X)                                                                   \
    X(OKButton) X(Panel2) X(WebLabel) X(AppIcon) X(Label3) X(Label1) X(Label2) X(Bevel1)          \
    X(Label4) X(Label5) X(Label6)
// clang-format on

enum class AboutControl : std::uint8_t { FORMS_ABOUT_CONTROLS(FORMS_ID) };

// The design names of the controls, by id.
inline constexpr std::array AboutControlNames =
    std::to_array<std::string_view>({FORMS_ABOUT_CONTROLS(FORMS_NAME)});

[[nodiscard]] const Window& AboutForm();

[[nodiscard]] constexpr std::string_view Name(AboutControl id) {
    return AboutControlNames[IndexOf(id)];
}
[[nodiscard]] const Control& Get(AboutControl id);

// The command value of the system-menu entry "О программе" and of the separator before it.
inline constexpr unsigned AboutCommandId = 1025;

// The colour of the shadow that the title WebLabel casts one pixel to the lower right.
inline constexpr Colour TitleShadowColour = System(SystemColour::Highlight);

// The entry's text.
[[nodiscard]] std::string_view AboutEntryText();

} // namespace forms

// The main window Form1 (class TForm1) as the designer drew it: the window, its three stacked
// pages and every control on them, the row template of the topic page (StatementRows.h), and
// the few looks that the screen operations give at run time. The one place where the window's
// layout is written down; the Qt and the Win32 front ends both build from it.
#pragma once

#include "forms/Form.h"

#include <array>
#include <string_view>

namespace forms {

[[nodiscard]] const Window& MainForm();

// The colour that the topic page and the sample area take when the window is created.
inline constexpr Colour PageColour = Rgb(221, 219, 210);
// The controls the creation handler gives the page colour, in order.
inline constexpr std::array<std::string_view, 2> PageColoured{"paStatments", "paImage"};

// The checkbox bitmaps, by resource name.
inline constexpr std::string_view UncheckedPicture = "UNCHECKBOX";
inline constexpr std::string_view CheckedPicture = "CHECKBOX";

// The thank-you page: the memo's font, colour and alignment once ShowFinishPage has run.
inline constexpr Font FinishFont{"Courier New", 32, true};
inline constexpr Colour FinishColour = Rgb(0, 0, 255);

// The memo's text as the form holds it before the first instruction page replaces it: the lines
// of the first block, then one line holding a single space.
inline constexpr std::string_view MemoTextAfterDesignLines = " ";

} // namespace forms

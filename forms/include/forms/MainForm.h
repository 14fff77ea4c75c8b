// The main window Form1 (class TForm1) as the designer drew it: the window, its three stacked
// pages and every control on them, the row template of the topic page (StatementRows.h), and
// the few looks that the screen operations give at run time. The one place where the window's
// layout is written down; the Qt and the Win32 front ends both build from it.
#pragma once

#include "forms/Form.h"
#include "forms/StatementRows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace forms {

// The main window's controls in the order of its table, which is their creation order: the one
// list that their ids and the table's names are made from.
// clang-format off
#define FORMS_MAIN_CONTROLS(X)                                                                    \
    X(paStatments) X(ceTopInstr) X(gbStatments) X(bbContinue) X(sbShotInstr)                      \
    X(PaPassword) X(GroupBoxUser) X(EditUser) X(GroupBoxPasswrd) X(EditPassword) X(BtnEnter)      \
    X(BtnExit)                                                                                    \
    X(paInstruction) X(gbInstr) X(mInstruction) X(bbTest) X(gbExample) X(paImage)                \
    X(Image1) X(Label1) X(Image2) X(Label2) X(Image3) X(Label3) X(Image4) X(Label4)               \
    X(Image5) X(Label5) X(bbEnterExample)
// clang-format on

// A control of the main window: one of its table, or a statement row's label or box (below).
enum class MainControl : std::uint8_t { FORMS_MAIN_CONTROLS(FORMS_ID) };

// The design names of the table's controls, by id.
inline constexpr std::array MainControlNames =
    std::to_array<std::string_view>({FORMS_MAIN_CONTROLS(FORMS_NAME)});

// The statement rows come after the table's controls, the label of a row and then its box,
// row 1 first (`row` from 1 to RowCount).
inline constexpr std::size_t MainTableSize = MainControlNames.size();
[[nodiscard]] constexpr MainControl StatementLabel(int row) {
    return IdAt<MainControl>(MainTableSize + 2 * static_cast<std::size_t>(row - 1));
}
[[nodiscard]] constexpr MainControl StatementBox(int row) {
    return IdAt<MainControl>(MainTableSize + 2 * static_cast<std::size_t>(row - 1) + 1);
}
// The number of ids the main window has, its table's and the rows'.
inline constexpr std::size_t MainControlCount =
    MainTableSize + 2 * static_cast<std::size_t>(RowCount);
// The row whose label or box `id` is (1 to RowCount), 0 for a control of the table.
[[nodiscard]] constexpr int StatementRowOf(MainControl id) {
    const std::size_t index = IndexOf(id);
    return index < MainTableSize || index >= MainControlCount
               ? 0
               : static_cast<int>((index - MainTableSize) / 2) + 1;
}
[[nodiscard]] constexpr bool IsStatementBox(MainControl id) {
    return StatementRowOf(id) != 0 && id == StatementBox(StatementRowOf(id));
}

[[nodiscard]] const Window& MainForm();

// The design name of a control of the table, empty for a statement row (its name is the row
// template's with the row's number).
[[nodiscard]] constexpr std::string_view Name(MainControl id) {
    return IndexOf(id) < MainTableSize ? MainControlNames[IndexOf(id)] : std::string_view{};
}
// The record of a control of the table; `id` must be one.
[[nodiscard]] const Control& Get(MainControl id);

// The colour that the topic page and the sample area take when the window is created.
inline constexpr Colour PageColour = Rgb(221, 219, 210);
// The controls the creation handler gives the page colour, in order.
inline constexpr std::array PageColoured{MainControl::paStatments, MainControl::paImage};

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

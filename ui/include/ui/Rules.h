// The window's small decisions, kept apart from the widgets so that tests can check them on
// their own: the pixel rules of a statement row, the fonts by pixel height, and the mapping of
// Qt's keys to the virtual-key codes the examination's key map speaks.
#pragma once

#include <QFont>
#include <QString>

namespace ui {

// Geometry of a statement row inside gbStatments.
inline constexpr int RowLabelLeft = 36;
inline constexpr int RowLabelWidth = 973;
inline constexpr int RowBoxLeft = 6;
inline constexpr int RowBoxWidth = 26;
inline constexpr int RowBoxHeight = 22;
inline constexpr int FirstRowTop = 20;
inline constexpr int RowGap = 3;
inline constexpr int OneLineHeight = 22;
inline constexpr int TwoLineHeight = 45;
// Each line beyond the second, for the rare statement that needs more than two.
inline constexpr int FurtherLineHeight = 23;

struct RowShape {
    bool wordWrap = false;
    int height = OneLineHeight;
    friend bool operator==(const RowShape&, const RowShape&) = default;
};

// A statement of at most RowLabelWidth pixels in the row font takes one line; a wider one wraps
// and takes two lines, or as many as its words need when two do not hold it.
RowShape RowShapeFor(const QFont& rowFont, const QString& text);

// The family as the window names it, at a height in pixels (the form's sizes are in points at
// 96 dpi; the pixel height is what stays the same on every screen).
QFont PixelFont(const char* family, int pixels, bool bold = false);

// The statement rows' font: Courier New 16 pt.
QFont RowFont();

// Registers the stand-ins for the Windows fonts the window names (Liberation Sans for
// MS Sans Serif and Arial, Liberation Serif for Times New Roman, Liberation Mono for
// Courier New). A stand-in that is not installed is reported once on standard error, and the
// system's own fallback is used. Idempotent; call before the first window is made.
void RegisterFontSubstitutes();

// The Windows virtual-key code of a Qt key (Return and keypad Enter 13, Escape 27, F1 112, ...),
// or 0 for a key the key map never needs.
int VirtualKey(int qtKey);

} // namespace ui

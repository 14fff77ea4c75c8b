// The statement rows of the topic page: where the 20 rows stand inside gbStatments, how a
// statement breaks into lines, and how the rows stack. Pure functions of the texts and of a
// width measure that each front end supplies with the font that draws the row, so that both
// front ends break and stack every statement the same way when their fonts measure alike.
#pragma once

#include "forms/Form.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace forms {

inline constexpr int RowCount = 20;

// One row: the label with the statement's text and, left of its first line, the checkbox.
struct RowTemplate {
    std::string_view labelName; // with the row number appended: StatementLabel1..20
    std::string_view boxName;   // StatementBox1..20
    std::string_view parent;
    int labelLeft;
    int labelWidth;
    int boxLeft;
    int boxWidth;
    int boxHeight;
    Font font;
    Colour textColour;
    Colour colour;
    int firstTop;    // of row 1
    int gap;         // between a row and the next
    int oneLine;     // height of a row of one line
    int twoLines;    // of two lines
    int furtherLine; // added for each line beyond the second
};

[[nodiscard]] const RowTemplate& StatementRow();

// The height of a row of that many lines (at least one).
[[nodiscard]] int RowHeight(int lines);

// The width in whole pixels of a piece of a statement (UTF-8) in the row font.
using WidthOf = std::function<int(std::string_view)>;

// Where each line of a statement starts (byte offsets into `text`, the first 0): greedy breaks
// at spaces, so that every line but a single over-long word fits `lineWidth`; such a word is
// broken between characters. The spaces at a break belong to neither line. An empty text has
// one empty line.
[[nodiscard]] std::vector<std::size_t> LineStarts(std::string_view text, int lineWidth,
                                                  const WidthOf& width);

// The lines themselves, without the spaces at the breaks.
[[nodiscard]] std::vector<std::string_view> Lines(std::string_view text, int lineWidth,
                                                  const WidthOf& width);

struct RowPlace {
    bool shown = false;
    int top = 0;    // of the label and of the box beside its first line
    int height = 0; // of the label
    int lines = 0;
    friend constexpr bool operator==(const RowPlace&, const RowPlace&) = default;
};

// Stacks the rows of one topic: entry k-1 is the line count of row k, 0 for a row that is not
// shown. Shown rows are contiguous from row 1; a hidden row keeps no place (its old one stays
// with the front end, which leaves hidden rows untouched).
[[nodiscard]] std::array<RowPlace, RowCount> StackRows(const std::array<int, RowCount>& lines);

} // namespace forms

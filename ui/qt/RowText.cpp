#include "RowText.h"

#include "forms/StatementRows.h"
#include "forms/qt/Build.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <vector>

namespace ui {

namespace {

// For each byte offset of a UTF-8 text at which a character starts, and for its end, the
// offset in UTF-16 units of the same place in the QString made from it.
std::vector<int> Utf16Offsets(std::string_view text) {
    std::vector<int> offsets(text.size() + 1, 0);
    int units = 0;
    for (std::size_t b = 0; b < text.size(); ++b) {
        offsets[b] = units;
        const auto c = static_cast<unsigned char>(text[b]);
        if ((c & 0xC0U) != 0x80U)
            units += c >= 0xF0U ? 2 : 1; // beyond the basic plane: a surrogate pair
    }
    offsets[text.size()] = units;
    return offsets;
}

// The glyphs of text[from, from + length) of a one-line layout, moved so that they start at
// the left edge and stand on `baseline`.
QList<QGlyphRun> PlacedGlyphs(const QTextLine& line, int from, int length, qreal left,
                              qreal baseline) {
    QList<QGlyphRun> runs = line.glyphRuns(from, length);
    const QPointF shift(-left, baseline - line.ascent());
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += shift;
        run.setPositions(positions);
    }
    return runs;
}

} // namespace

RowText LayOutRow(const QFont& font, std::string_view statement) {
    const QString text = forms::qt::Q(statement);
    const std::vector<int> offsets = Utf16Offsets(statement);
    RowText row;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || offsets.back() != text.size()) {
        // Not text the rule can measure by its glyphs (bytes that are not UTF-8): measured and
        // drawn the plain way instead.
        row.lines = forms::qt::RowLines(font, statement);
        return row;
    }

    // Where the pen stands before each character: the advances of the one shaping.
    std::vector<qreal> x(static_cast<std::size_t>(text.size()) + 1);
    for (qsizetype i = 0; i <= text.size(); ++i)
        x[static_cast<std::size_t>(i)] = line.cursorToX(static_cast<int>(i));
    const auto at = [&](std::string_view piece) {
        const auto begin = static_cast<std::size_t>(piece.data() - statement.data());
        return std::pair{offsets[begin], offsets[begin + piece.size()]};
    };
    const forms::WidthOf width = [&](std::string_view piece) {
        const auto [from, to] = at(piece);
        return qRound(x[static_cast<std::size_t>(to)] - x[static_cast<std::size_t>(from)]);
    };

    row.shaped = true;
    const QFontMetrics metrics(font);
    int baseline = metrics.ascent();
    for (std::string_view piece :
         forms::Lines(statement, forms::StatementRow().labelWidth, width)) {
        const auto [from, to] = at(piece);
        row.lines << text.mid(from, to - from);
        if (to > from)
            row.glyphs << PlacedGlyphs(line, from, to - from, x[static_cast<std::size_t>(from)],
                                       baseline);
        baseline += metrics.lineSpacing();
    }
    return row;
}

std::shared_ptr<const RowText> RowTexts::Of(std::string_view statement) {
    std::string key(statement);
    const auto found = texts_.find(key);
    if (found != texts_.end())
        return found->second;
    auto row = std::make_shared<const RowText>(LayOutRow(font_, statement));
    texts_.emplace(std::move(key), row);
    return row;
}

} // namespace ui

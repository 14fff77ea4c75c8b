// A statement as its row shows it: broken into lines by the rows' rule and shaped once. The one
// shaping serves both ends: the rule measures the pieces of the statement by the advances of its
// glyphs, and the row label draws those same glyphs, line by line, without shaping them again.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ui {

struct RowText {
    QStringList lines;
    // Placed in the label: the first line's baseline at the font's ascent, each further line
    // one line spacing lower, every line from the label's left edge.
    QList<QGlyphRun> glyphs;
    // False for a text that could not be measured by its glyphs: the lines are drawn as text.
    bool shaped = false;
};

// Breaks the statement (UTF-8) into its lines and places their glyphs, shaping it once in
// `font`; the lines are those of forms::qt::RowLines in the same font.
[[nodiscard]] RowText LayOutRow(const QFont& font, std::string_view statement);

// The row texts of every statement shown so far, each made on first use and kept for the life
// of the window, so a statement is shaped once however often its topic comes back.
class RowTexts {
public:
    explicit RowTexts(QFont font) : font_(std::move(font)) {}
    [[nodiscard]] std::shared_ptr<const RowText> Of(std::string_view statement);
    [[nodiscard]] bool Has(std::string_view statement) const {
        return texts_.find(std::string(statement)) != texts_.end();
    }
    [[nodiscard]] std::size_t size() const { return texts_.size(); }

private:
    QFont font_;
    std::unordered_map<std::string, std::shared_ptr<const RowText>> texts_;
};

} // namespace ui

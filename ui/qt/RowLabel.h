// The label of a statement row: the statement's text on the page's colour, drawn in the lines
// that the row layout's rule broke it into, so that the row wraps exactly where its height was
// reckoned. Its text stays the statement as stored; word wrap says whether it has more than one
// line. It draws the glyphs its row text was measured with: nothing is shaped while painting.
#pragma once

#include "RowText.h"

#include <QLabel>
#include <QStringList>

#include <memory>

namespace ui {

class RowLabel final : public QLabel {
    Q_OBJECT
public:
    explicit RowLabel(QWidget* parent) : QLabel(parent) {}

    // The statement and the row text it was laid out in.
    void setStatement(const QString& text, std::shared_ptr<const RowText> row);
    [[nodiscard]] QStringList lines() const { return row_ ? row_->lines : QStringList(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const RowText> row_;
};

} // namespace ui

// The label of a statement row: the statement's text on the page's colour, drawn in the lines
// that the row layout's rule broke it into, so that the row wraps exactly where its height was
// reckoned. Its text stays the statement as stored; word wrap says whether it has more than one
// line.
#pragma once

#include <QLabel>
#include <QStringList>

namespace ui {

class RowLabel final : public QLabel {
    Q_OBJECT
public:
    explicit RowLabel(QWidget* parent) : QLabel(parent) {}

    // The statement and the lines it breaks into.
    void setStatement(const QString& text, const QStringList& lines);
    [[nodiscard]] const QStringList& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
};

} // namespace ui

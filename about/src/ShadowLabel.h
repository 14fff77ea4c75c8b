// A label whose text casts a one-pixel shadow in the 3-D highlight colour to the lower right,
// the look of the about window's title. Only the painting differs from QLabel; it draws plain
// text only (no pictures, no rich text).
#pragma once

#include <QLabel>

namespace about {

class ShadowLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace about

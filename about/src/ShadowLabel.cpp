#include "ShadowLabel.h"

#include <QPainter>

namespace about {

void ShadowLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    int flags = static_cast<int>(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    // The shadow takes its pixel from the text's room, so the two together stay inside the label.
    const QRect textRect = contentsRect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(textRect.translated(1, 1), flags, text());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect, flags, text());
}

} // namespace about

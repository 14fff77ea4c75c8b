#include "ui/Rules.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include <cstdio>

namespace ui {

RowShape RowShapeFor(const QFont& rowFont, const QString& text) {
    if (QFontMetrics(rowFont).horizontalAdvance(text) <= RowLabelWidth)
        return {false, OneLineHeight};
    // Wrapped the way the label draws it: at word boundaries within the label's width.
    QTextLayout layout(text, rowFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(RowLabelWidth);
        ++lines;
    }
    layout.endLayout();
    if (lines <= 2)
        return {true, TwoLineHeight};
    return {true, OneLineHeight + FurtherLineHeight * (lines - 1)};
}

QFont PixelFont(const char* family, int pixels, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont RowFont() {
    return PixelFont("Courier New", 21);
}

void RegisterFontSubstitutes() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    struct StandIn {
        const char* family;
        const char* font;
    };
    static constexpr StandIn standIns[] = {{"MS Sans Serif", "Liberation Sans"},
                                           {"Arial", "Liberation Sans"},
                                           {"Times New Roman", "Liberation Serif"},
                                           {"Courier New", "Liberation Mono"}};
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const StandIn& s : standIns) {
        const QString family = QString::fromLatin1(s.family);
        const QString font = QString::fromLatin1(s.font);
        if (installed.contains(family, Qt::CaseInsensitive))
            continue; // the window's own font is there
        if (!installed.contains(font, Qt::CaseInsensitive)) {
            if (!missing.contains(font))
                missing.append(font);
            continue;
        }
        QFont::insertSubstitution(family, font);
    }
    if (!missing.isEmpty())
        std::fprintf(stderr,
                     "viderur: fonts not installed: %s; the window is drawn with the system's "
                     "fallback fonts instead\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
}

int VirtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the virtual keys of letters and digits are their ASCII capitals
    return 0;
}

} // namespace ui

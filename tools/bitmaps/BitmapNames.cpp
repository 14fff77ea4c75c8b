#include "bitmaps/BitmapNames.h"

namespace bitmaps {

QString BitmapPath(std::string_view name) {
    return QStringLiteral(":/bitmaps/") +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral(".bmp");
}

QString IconPath() {
    return QStringLiteral(":/viderur/icon.ico");
}

QString IconPngPath(int size) {
    return QStringLiteral(":/bitmaps/viderur-%1.png").arg(size);
}

} // namespace bitmaps

#include "assets/Pictures.h"

#include <QFile>
#include <QGuiApplication>

namespace assets {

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

QIcon ProgramIcon() {
    // The window's icon is the 32-pixel picture, with the small sizes a title bar or a task list
    // may ask for; the large ones are for the desktop's menus, not for every window.
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        const QString path = IconPngPath(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon.isNull() ? QGuiApplication::windowIcon() : icon;
}

} // namespace assets

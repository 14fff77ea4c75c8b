// Where the generated pictures are found among the program's Qt resources. Names only: loading
// (and the transparency of a bitmap's background) is the business of whoever draws them.
#pragma once

#include <QIcon>
#include <QString>

#include <string_view>

namespace assets {

// A bitmap by its resource name ("CHECKBOX", "UNCHECKBOX", "BTNENTER", "BTNEXIT", "MAINICON"):
// ":/bitmaps/<name>.bmp".
QString BitmapPath(std::string_view name);

// The program icon with its 16, 32 and 48 pixel images.
QString IconPath();

// The program icon as a PNG of 16, 32, 48, 64, 128 or 256 pixels.
QString IconPngPath(int size);

// The program's icon for its windows, from the PNG images (Qt's icon-file reader would draw the
// masked corners of the 24-bit images black); the application's icon when they are missing.
QIcon ProgramIcon();

} // namespace assets

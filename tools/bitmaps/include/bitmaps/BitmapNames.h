// Where the generated pictures are found among the program's Qt resources. Names only: loading
// (and the transparency of a bitmap's background) is the business of whoever draws them.
#pragma once

#include <QString>

#include <string_view>

namespace bitmaps {

// A bitmap by its resource name ("CHECKBOX", "UNCHECKBOX", "BTNENTER", "BTNEXIT", "MAINICON"):
// ":/bitmaps/<name>.bmp".
QString BitmapPath(std::string_view name);

// The program icon with its 16, 32 and 48 pixel images.
QString IconPath();

// The program icon as a PNG of 16, 32, 48, 64, 128 or 256 pixels.
QString IconPngPath(int size);

} // namespace bitmaps

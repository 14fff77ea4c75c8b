// The instance data and the window procedure of the kinds that are windows of this program's
// own. Only for the control kit's own sources.
#pragma once

#include "Gdi.h"
#include "win32/Controls.h"

#include <string>
#include <vector>

namespace win32 {

struct Widget {
    ControlSet* set = nullptr;
    forms::Kind kind = forms::Kind::Label;
    std::string name;
    HWND window = nullptr;
    HFONT font = nullptr; // owned by the set
    // CheckBoxPicture
    int tag = 0;
    bool tagPublished = false; // the Tag is mirrored into its window property
    bool pressed = false;
    Bitmap picture;
    std::string pictureName;
    // Label: lines broken by the caller
    std::vector<std::wstring> lines;
    // Picture
    Icon icon;
};

LRESULT CALLBACK WidgetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the classes once per process.
void RegisterWidgetClasses();

// The instance data of one of this program's own windows of that kind, or null.
Widget* WidgetOf(HWND window, forms::Kind kind);

// A colour the description names outright (a system colour or RGB); never the parent's.
COLORREF ColourRef(const forms::Colour& colour);

} // namespace win32

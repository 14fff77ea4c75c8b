// The instance data and the window procedure of the kinds that are windows of this program's
// own, and the graphic controls their containers keep. Only for the control kit's own sources.
#pragma once

#include "Gdi.h"
#include "win32/Controls.h"

#include <cstddef>
#include <string>
#include <vector>

namespace win32 {

// What a control of the kit's own kinds draws with and shows, window or graphic alike.
struct Widget {
    ControlSet* set = nullptr;
    forms::Kind kind = forms::Kind::Label;
    std::string name;
    std::size_t index = 0; // its place in the set, its window's typed id
    HWND window = nullptr; // null for a graphic control
    HFONT font = nullptr;  // owned by the set
    // CheckBoxPicture
    int tag = 0;
    bool pressed = false;
    Bitmap picture;
    std::string pictureName;
    // Label: lines broken by the caller
    std::vector<std::wstring> lines;
    // Picture
    Icon icon;
    // Panel and GroupBox: the graphic controls inside, in their paint order
    std::vector<Graphic*> graphics;
    Graphic* pressedGraphic = nullptr;
    struct Accessible* accessible = nullptr; // made on the first WM_GETOBJECT, released at the end
};

// A label or an image, kept by the container it stands in.
struct Graphic : Widget {
    HWND parent = nullptr;
    int id = 0;
    RECT rect{}; // in the parent's client area
    bool visible = true;
    std::wstring text;
};

LRESULT CALLBACK WidgetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the classes once per process.
void RegisterWidgetClasses();

// The instance data of one of this program's own windows of that kind, or null.
Widget* WidgetOf(HWND window, forms::Kind kind);
// The instance data of a panel or group box of the program's own, or null.
Widget* ContainerOf(HWND window);

// A colour the description names outright (a system colour or RGB); never the parent's.
COLORREF ColourRef(const forms::Colour& colour);

// The part of its parent's client area a graphic control covers, to be painted again.
void Invalidate(const Graphic& graphic);

// The answer to WM_GETOBJECT for a container's client (Accessible.cpp).
LRESULT AccessibleObjectOf(Widget& container, WPARAM wParam, LPARAM lParam);
// The container goes: its accessible object answers no more.
void ReleaseAccessible(Widget& container);

} // namespace win32

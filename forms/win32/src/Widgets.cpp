// The kinds that are windows of this program's own, panels and group boxes, which hold other
// controls and pass their notifications on, and the graphic controls they keep and paint:
// labels, checkbox pictures, the icon picture and the rule. One window procedure, a dispatch
// table; the instance data hangs on GWLP_USERDATA.
#include "Widgets.h"

#include "Gdi.h"

#include "forms/AboutForm.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace win32 {

namespace {

Widget* Self(HWND window) {
    return static_cast<Widget*>(InstanceOf(window));
}

// A one-pixel ring, light or dark on each side, as the classic 3-D elements are drawn; the
// rectangle shrinks by one pixel inside it.
void Ring(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    const Brush light(topLeft);
    const Brush dark(bottomRight);
    const RECT top{r.left, r.top, r.right - 1, r.top + 1};
    const RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    const RECT right{r.right - 1, r.top, r.right, r.bottom};
    ::FillRect(dc, &top, light.get());
    ::FillRect(dc, &left, light.get());
    ::FillRect(dc, &bottom, dark.get());
    ::FillRect(dc, &right, dark.get());
    ::InflateRect(&r, -1, -1);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    const Brush brush(colour);
    ::FillRect(dc, &r, brush.get());
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void PaintPanel(const Widget& w, HDC dc, RECT r, const std::wstring& caption) {
    Fill(dc, r, w.set->ColourOf(w));
    const forms::Control* c = w.set->Description(w);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    RECT inner = r;
    if (c->Has(forms::BevelRaised)) {
        Ring(dc, inner, light, shadow);
    } else if (c->Has(forms::BevelLowered)) {
        Ring(dc, inner, shadow, light);
        Ring(dc, inner, shadow, light);
    } else if (c->Has(forms::BevelEtched)) {
        Ring(dc, inner, shadow, light);
        Ring(dc, inner, light, shadow);
    }
    if (!caption.empty()) {
        const SelectedObject font(dc, w.font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, w.set->TextColourOf(w));
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// The classic group box: an etched frame from half the caption's height down, the caption at
// eight pixels from the left on the box's own colour.
void PaintGroupBox(const Widget& w, HDC dc, RECT r, const std::wstring& caption) {
    const COLORREF colour = w.set->ColourOf(w);
    Fill(dc, r, colour);
    const SelectedObject font(dc, w.font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int h = metrics.tmHeight;
    const Brush light(::GetSysColor(COLOR_BTNHIGHLIGHT));
    const Brush shadow(::GetSysColor(COLOR_BTNSHADOW));
    RECT frame{r.left + 1, r.top + h / 2, r.right, r.bottom};
    ::FrameRect(dc, &frame, light.get());
    ::OffsetRect(&frame, -1, -1);
    ::FrameRect(dc, &frame, shadow.get());
    if (!caption.empty()) {
        RECT text{w.set->Scaled(8), 0, 0, h};
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                    DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        // The frame line stops two pixels from the caption on either side.
        RECT gap = text;
        ::InflateRect(&gap, w.set->Scaled(2), 0);
        Fill(dc, gap, colour);
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, colour);
        ::SetTextColor(dc, w.set->TextColourOf(w));
        // Not clipped to the measured box: a caption of Latin and Cyrillic letters is drawn in
        // runs, which can come out a pixel or two wider than it measures, and its last
        // character would be cut.
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                    DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

void PaintLabel(const Widget& w, HDC dc, RECT r, const std::wstring& text) {
    Fill(dc, r, w.set->ColourOf(w));
    const forms::Control* c = w.set->Description(w);
    const SelectedObject font(dc, w.font);
    ::SetBkMode(dc, TRANSPARENT);
    if (!w.lines.empty()) {
        // Broken by the caller, drawn as broken: each baseline where the design's size puts
        // it, scaled, so that the lines keep their places in a row reckoned at that size.
        const LineMetrics design = w.set->DesignLineOf(w);
        ::SetTextColor(dc, w.set->TextColourOf(w));
        const UINT alignment = ::SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
        int baseline = design.ascent;
        for (const std::wstring& line : w.lines) {
            ::TextOutW(dc, r.left, r.top + w.set->Scaled(baseline), line.c_str(),
                       static_cast<int>(line.size()));
            baseline += design.height;
        }
        ::SetTextAlign(dc, alignment);
        return;
    }
    UINT flags = DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;
    flags |= c->Has(forms::Centred) ? DT_CENTER : DT_LEFT;
    if (c->Has(forms::WordWrap))
        flags |= DT_WORDBREAK;
    const auto draw = [&](std::wstring_view part, RECT box) {
        if (c->kind == forms::Kind::ShadowLabel) {
            RECT shadow = box;
            ::OffsetRect(&shadow, 1, 1);
            ::SetTextColor(dc, ColourRef(forms::TitleShadowColour));
            ::DrawTextW(dc, part.data(), static_cast<int>(part.size()), &shadow, flags);
        }
        ::SetTextColor(dc, w.set->TextColourOf(w));
        ::DrawTextW(dc, part.data(), static_cast<int>(part.size()), &box, flags);
    };
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
    if (lines == 1 || c->Has(forms::WordWrap) || !c->Has(forms::SizedToText)) {
        draw(text, r);
        return;
    }
    // A label sized to its lines is as tall as they are in the design's face, whose lines may
    // stand a pixel further apart than the face here puts them: each line keeps the design's
    // step, never less than the face's own.
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int step =
        std::max(static_cast<int>(metrics.tmHeight), static_cast<int>(r.bottom - r.top) / lines);
    std::wstring_view rest = text;
    for (int top = r.top; !rest.empty(); top += step) {
        const std::size_t end = std::min(rest.find(L'\n'), rest.size());
        draw(rest.substr(0, end), {r.left, top, r.right, r.bottom});
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

// The bitmap stretched to the control, its bottom-left colour left out, each of its pixels a
// block of whole screen pixels (no blending), so that it stays crisp at every size. The left-out
// colour is the control's own where the bitmap has it, so one stretch of a copy with that colour
// put in draws what a transparent blit over the control's colour does, in one call instead of a
// transparent blit's five and its two work bitmaps.
void PaintCheckBoxPicture(const Widget& w, HDC dc, RECT r) {
    const COLORREF colour = w.set->ColourOf(w);
    BITMAP info{};
    if (w.picture == nullptr || ::GetObjectW(w.picture.get(), sizeof info, &info) == 0 ||
        info.bmWidth <= 0 || info.bmHeight <= 0) {
        Fill(dc, r, colour);
        return;
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = info.bmHeight; // bottom-up, as the bitmap is stored
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<std::size_t>(info.bmWidth) *
                              static_cast<std::size_t>(info.bmHeight));
    if (::GetDIBits(dc, w.picture.get(), 0, static_cast<UINT>(info.bmHeight), pixels.data(),
                    &format, DIB_RGB_COLORS) != info.bmHeight) {
        Fill(dc, r, colour);
        return;
    }
    // The first pixel of a bottom-up bitmap is its bottom-left one. A DIB's pixel is blue,
    // green, red from its low byte up.
    const DWORD leftOut = pixels.front() & 0xFFFFFFu;
    const DWORD own = static_cast<DWORD>(GetRValue(colour)) << 16 |
                      static_cast<DWORD>(GetGValue(colour)) << 8 | GetBValue(colour);
    for (DWORD& pixel : pixels)
        pixel = (pixel & 0xFFFFFFu) == leftOut ? own : pixel & 0xFFFFFFu;
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, info.bmWidth,
                    info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
}

void PaintPicture(const Widget& w, HDC dc, RECT r) {
    Fill(dc, r, w.set->ColourOf(w));
    if (w.icon != nullptr)
        ::DrawIconEx(dc, r.left, r.top, w.icon.get(), w.set->Scaled(32), w.set->Scaled(32), 0,
                     nullptr, DI_NORMAL);
}

// A rule along the top edge: the shadow line, and the light one below it.
void PaintRule(const Widget& w, HDC dc, RECT r) {
    Fill(dc, r, w.set->ColourOf(w));
    Fill(dc, {r.left, r.top, r.right, r.top + 1}, ::GetSysColor(COLOR_BTNSHADOW));
    Fill(dc, {r.left, r.top + 1, r.right, r.top + 2}, ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

void PaintGraphic(const Graphic& g, HDC dc) {
    switch (g.kind) {
    case forms::Kind::CheckBoxPicture:
        PaintCheckBoxPicture(g, dc, g.rect);
        break;
    case forms::Kind::Picture:
        PaintPicture(g, dc, g.rect);
        break;
    case forms::Kind::Rule:
        PaintRule(g, dc, g.rect);
        break;
    default:
        PaintLabel(g, dc, g.rect, g.text);
        break;
    }
}

// A container, then the graphic controls inside that meet `clip`, each clipped to itself as
// its own window would have been.
void PaintContent(const Widget& w, HDC dc, const RECT& clip) {
    RECT r{};
    ::GetClientRect(w.window, &r);
    if (w.kind == forms::Kind::GroupBox)
        PaintGroupBox(w, dc, r, TextOf(w.window));
    else
        PaintPanel(w, dc, r, TextOf(w.window));
    for (const Graphic* g : w.graphics) {
        RECT overlap{};
        if (!g->visible || !::IntersectRect(&overlap, &g->rect, &clip))
            continue;
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, g->rect.left, g->rect.top, g->rect.right, g->rect.bottom);
        PaintGraphic(*g, dc);
        ::RestoreDC(dc, saved);
    }
}

// A group box's caption stands in the strip of its font's height at the top; a panel's in the
// middle of the panel.
void InvalidateCaption(const Widget& w) {
    RECT r{};
    ::GetClientRect(w.window, &r);
    if (w.kind == forms::Kind::GroupBox) {
        const HDC dc = ::GetDC(w.window);
        TEXTMETRICW metrics{};
        {
            const SelectedObject font(dc, w.font);
            ::GetTextMetricsW(dc, &metrics);
        }
        ::ReleaseDC(w.window, dc);
        r.bottom = std::min(r.bottom, metrics.tmHeight);
    }
    ::InvalidateRect(w.window, &r, FALSE);
}

// ---- the handlers, one a message

BOOL OnNCCreate(HWND window, LPCREATESTRUCTW create) {
    Self(window)->window = window;
    return FORWARD_WM_NCCREATE(window, create, ::DefWindowProcW);
}

void OnNCDestroy(HWND window) {
    ReleaseAccessible(*Self(window));
    delete Self(window);
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(window, &ps);
    PaintContent(*Self(window), dc, ps.rcPaint);
    ::EndPaint(window, &ps);
}

void OnPrintClient(HWND window, HDC dc) {
    RECT clip{};
    const int region = ::GetClipBox(dc, &clip);
    if (region == NULLREGION || region == ERROR)
        ::GetClientRect(window, &clip);
    PaintContent(*Self(window), dc, clip);
}

BOOL OnEraseBkgnd(HWND, HDC) {
    return TRUE; // the whole client area is painted in WM_PAINT
}

void OnSetFont(HWND window, HFONT font, BOOL redraw) {
    Self(window)->font = font;
    if (redraw)
        ::InvalidateRect(window, nullptr, TRUE);
}

HFONT OnGetFont(HWND window) {
    return Self(window)->font;
}

// The topmost shown checkbox picture under a point of the container, or null.
Graphic* PictureAt(const Widget& w, int x, int y) {
    const POINT at{x, y};
    for (auto it = w.graphics.rbegin(); it != w.graphics.rend(); ++it)
        if ((*it)->visible && (*it)->kind == forms::Kind::CheckBoxPicture &&
            ::PtInRect(&(*it)->rect, at))
            return *it;
    return nullptr;
}

void OnLButtonDown(HWND window, BOOL, int x, int y, UINT) {
    Widget* w = Self(window);
    w->pressedGraphic = PictureAt(*w, x, y);
    if (w->pressedGraphic != nullptr)
        ::SetCapture(window);
}

// A click is a press and a release inside the picture, as an image control has it.
void OnLButtonUp(HWND window, int x, int y, UINT) {
    Widget* w = Self(window);
    Graphic* pressed = w->pressedGraphic;
    if (pressed == nullptr)
        return;
    w->pressedGraphic = nullptr;
    ::ReleaseCapture();
    const POINT at{x, y};
    if (pressed->visible && ::PtInRect(&pressed->rect, at))
        FORWARD_WM_COMMAND(::GetParent(window), pressed->id, window, BN_CLICKED, ::SendMessageW);
}

BOOL OnSetCursor(HWND window, HWND cursorWindow, UINT hitTest, UINT message) {
    if (cursorWindow == window && hitTest == HTCLIENT) {
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(window, &at);
        if (PictureAt(*Self(window), at.x, at.y) != nullptr) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
    }
    return FORWARD_WM_SETCURSOR(window, cursorWindow, hitTest, message, ::DefWindowProcW);
}

// The test interface of the header: the graphic controls, topmost first, to the reader.
LRESULT DescribeGraphics(const Widget& w, HWND reader) {
    std::string lines;
    for (auto it = w.graphics.rbegin(); it != w.graphics.rend(); ++it) {
        const Graphic& g = **it;
        const RECT& r = g.rect;
        lines += g.name + " " + Utf8(ClassOf(g.kind)) + (g.visible ? " 1 " : " 0 ") +
                 std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                 std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) + " " +
                 (g.kind == forms::Kind::CheckBoxPicture ? std::to_string(g.tag) : "-") + " " +
                 EscapedText(Utf8(g.text)) + "\n";
    }
    COPYDATASTRUCT data{};
    data.dwData = GraphicsCopyData;
    data.cbData = static_cast<DWORD>(lines.size());
    data.lpData = lines.data();
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(reader, WM_COPYDATA, reinterpret_cast<WPARAM>(w.window),
                          reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 2000, &ignored);
    return static_cast<LRESULT>(w.graphics.size());
}

// Containers pass their children's notifications on, so that they reach the window whose
// handlers act on them.
void OnCommand(HWND window, int id, HWND control, UINT code) {
    FORWARD_WM_COMMAND(::GetParent(window), id, control, code, ::SendMessageW);
}

// The panels' and group boxes' dispatch table; the shared part is WindowProcedureOf's.
struct WidgetMessages {
    using Instance = Widget;
    static ControlSet* Controls(Widget& w) { return w.set; }
    static LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        static const UINT graphicsMessage = ::RegisterWindowMessageW(GraphicsMessage);
        if (message == graphicsMessage && message != 0)
            return DescribeGraphics(*Self(hwnd), reinterpret_cast<HWND>(wParam));
        switch (message) {
            HANDLE_MSG(hwnd, WM_NCCREATE, OnNCCreate);
            HANDLE_MSG(hwnd, WM_NCDESTROY, OnNCDestroy);
            HANDLE_MSG(hwnd, WM_PAINT, OnPaint);
            HANDLE_MSG(hwnd, WM_ERASEBKGND, OnEraseBkgnd);
            HANDLE_MSG(hwnd, WM_SETFONT, OnSetFont);
            HANDLE_MSG(hwnd, WM_GETFONT, OnGetFont);
            HANDLE_MSG(hwnd, WM_LBUTTONDOWN, OnLButtonDown);
            HANDLE_MSG(hwnd, WM_LBUTTONUP, OnLButtonUp);
            HANDLE_MSG(hwnd, WM_SETCURSOR, OnSetCursor);
            HANDLE_MSG(hwnd, WM_COMMAND, OnCommand);
        case WM_PRINTCLIENT:
            OnPrintClient(hwnd, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_CAPTURECHANGED:
            Self(hwnd)->pressedGraphic = nullptr;
            return 0;
        case WM_SETTEXT: {
            const LRESULT done = ::DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateCaption(*Self(hwnd));
            return done;
        }
        case WM_GETOBJECT:
            return AccessibleObjectOf(*Self(hwnd), wParam, lParam);
        case WM_NOTIFY:
            return ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
        default:
            break;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

} // namespace

std::string EscapedText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

LRESULT CALLBACK WidgetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProcedureOf<WidgetMessages>(hwnd, message, wParam, lParam);
}

void RegisterWidgetClasses() {
    static const bool registered = [] {
        // The status bar and the tooltips are the common controls' classes.
        const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&common);
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        struct Class {
            const wchar_t* name;
            const wchar_t* cursor;
        };
        const std::array<Class, 2> classes{{
            {PanelClass, IDC_ARROW},
            {GroupBoxClass, IDC_ARROW},
        }};
        for (const Class& c : classes) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = WidgetProc;
            wc.hInstance = instance;
            wc.hCursor = ::LoadCursorW(nullptr, c.cursor);
            wc.lpszClassName = c.name;
            ::RegisterClassExW(&wc);
        }
        return true;
    }();
    (void)registered;
}

Widget* WidgetOf(HWND window, forms::Kind kind) {
    if (window == nullptr)
        return nullptr;
    // The class's procedure: the window's own may be a tooltip's subclass in front of it.
    const auto proc = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(window, GCLP_WNDPROC));
    if (proc != WidgetProc)
        return nullptr;
    Widget* w = Self(window);
    return w != nullptr && w->kind == kind ? w : nullptr;
}

Widget* ContainerOf(HWND window) {
    Widget* w = WidgetOf(window, forms::Kind::Panel);
    return w != nullptr ? w : WidgetOf(window, forms::Kind::GroupBox);
}

void Invalidate(const Graphic& g) {
    if (g.visible && g.parent != nullptr)
        ::InvalidateRect(g.parent, &g.rect, FALSE);
}

bool IsGraphic(forms::Kind kind) {
    switch (kind) {
    case forms::Kind::Label:
    case forms::Kind::ShadowLabel:
    case forms::Kind::CheckBoxPicture:
    case forms::Kind::Picture:
    case forms::Kind::Rule:
        return true;
    default:
        return false;
    }
}

std::string NameOf(const Graphic* g) {
    return g == nullptr ? std::string() : g->name;
}

forms::Kind KindOf(const Graphic* g) {
    return g == nullptr ? forms::Kind::Label : g->kind;
}

int IdOf(const Graphic* g) {
    return g == nullptr ? 0 : g->id;
}

HWND ParentOf(const Graphic* g) {
    return g == nullptr ? nullptr : g->parent;
}

forms::Rect PlaceOf(const Graphic* g) {
    if (g == nullptr)
        return {};
    return {g->rect.left, g->rect.top, g->rect.right - g->rect.left, g->rect.bottom - g->rect.top};
}

bool IsShown(const Graphic* g) {
    return g != nullptr && g->visible;
}

void Show(Graphic* g, bool shown) {
    if (g == nullptr || g->visible == shown)
        return;
    g->visible = true;
    Invalidate(*g);
    g->visible = shown;
}

std::wstring TextOf(const Graphic* g) {
    return g == nullptr ? std::wstring() : g->text;
}

void SetText(Graphic* g, std::string_view utf8) {
    if (g == nullptr)
        return;
    std::wstring text = Wide(utf8);
    if (text == g->text)
        return;
    g->text = std::move(text);
    // A label drawing broken lines shows them, not its text.
    if (g->lines.empty())
        Invalidate(*g);
}

HFONT FontOf(const Graphic* g) {
    return g == nullptr ? nullptr : g->font;
}

int Tag(const Graphic* picture) {
    return picture == nullptr ? 0 : picture->tag;
}

void SetTag(Graphic* picture, int tag) {
    if (picture != nullptr)
        picture->tag = tag;
}

void SetPicture(Graphic* picture, std::string_view resourceName) {
    if (picture == nullptr || picture->kind != forms::Kind::CheckBoxPicture)
        return;
    const std::wstring name = Wide(resourceName);
    // As a DIB section: the resource as it is stored, without a conversion to the screen's
    // format, which costs more than the drawing.
    picture->picture.reset(static_cast<HBITMAP>(::LoadImageW(
        ::GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    std::string loaded = picture->picture == nullptr ? std::string() : std::string(resourceName);
    // The same resource again shows the same pixels: only another one is painted.
    if (loaded != picture->pictureName)
        Invalidate(*picture);
    picture->pictureName = std::move(loaded);
}

std::string PictureOf(const Graphic* picture) {
    return picture == nullptr ? std::string() : picture->pictureName;
}

void SetLines(Graphic* label, std::vector<std::wstring> lines) {
    if (label == nullptr || label->lines == lines)
        return;
    label->lines = std::move(lines);
    Invalidate(*label);
}

std::vector<std::wstring> LinesOf(const Graphic* label) {
    return label == nullptr ? std::vector<std::wstring>() : label->lines;
}

} // namespace win32

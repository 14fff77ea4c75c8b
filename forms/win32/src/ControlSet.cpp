#include "Gdi.h"
#include "Widgets.h"
#include "win32/Controls.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <compare>

namespace win32 {

struct ControlSet::Entry {
    // Its string views point at the strings below, which the entry owns.
    forms::Control control{};
    std::string name, parent, text, picture, hint, face;
    HWND handle = nullptr;
    int id = 0;                       // the command identifier: ControlSet::FirstCommandId + index
    const Entry* container = nullptr; // the parent, null for the host
    std::optional<forms::Colour> colour;
    std::optional<forms::Colour> textColour;
    std::optional<forms::Font> font;
    std::string fontFace;
    Bitmap glyph; // BitBtn: the strip of the enabled and the disabled image
    ATOM atom = 0;
    std::unique_ptr<Graphic> graphic; // a label or an image: no window
    bool deferred = false;            // recorded, to be made by MakeDeferredControls
};

struct ControlSet::Owned {
    struct FontKey {
        std::wstring face;
        int pixels;
        bool bold;
        BYTE charset;
        auto operator<=>(const FontKey&) const = default;
    };
    std::map<FontKey, Font> fonts;
    std::map<FontKey, LineMetrics> designLines;
    std::map<COLORREF, GdiObject<HBRUSH>> brushes;
    HWND tooltip = nullptr;
};

namespace {

int SystemIndex(forms::SystemColour colour) {
    switch (colour) {
    case forms::SystemColour::WindowText:
        return COLOR_WINDOWTEXT;
    case forms::SystemColour::Window:
        return COLOR_WINDOW;
    case forms::SystemColour::ButtonFace:
        return COLOR_BTNFACE;
    case forms::SystemColour::Highlight:
        return COLOR_BTNHIGHLIGHT;
    }
    return COLOR_BTNFACE;
}

bool IsOwnClass(forms::Kind kind) {
    return kind == forms::Kind::Panel || kind == forms::Kind::GroupBox;
}

// A memo's lines are separated by CR LF in the system's edit control.
std::wstring ForEditControl(std::wstring text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

// A font of the layouts at a density: a negative height asks for the character height in
// pixels, as the layouts give it.
HFONT MakeFont(const forms::Font& font, int dpi, BYTE charset) {
    return ::CreateFontW(-ScaledFontPixels(font.pixels, dpi), 0, 0, 0,
                         font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, Wide(font.face).c_str());
}

// The program's icon at the size it is drawn at, from the closest of the sizes it holds.
HICON LoadProgramIcon(int size) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                           size, size, LR_DEFAULTCOLOR));
}

int WidestInk(const TextMeasure& measure, std::string_view text) {
    int widest = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, measure.InkWidth(text.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

void RegisterWindowClass(const wchar_t* className, WindowProcedure procedure) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExW(instance, className, &existing))
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = reinterpret_cast<WNDPROC>(procedure);
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON, 32, 32, 0));
    wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON, 16, 16, 0));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = className;
    ::RegisterClassExW(&wc);
}

void* InstanceOf(HWND window) {
    return reinterpret_cast<void*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void* AttachedInstance(HWND window, unsigned message, std::intptr_t lParam) {
    if (message == WM_NCCREATE) {
        void* instance = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(instance));
        return instance;
    }
    return InstanceOf(window);
}

void DetachAfter(HWND window, unsigned message) {
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

std::intptr_t __stdcall DefaultProcedure(HWND window, unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

COLORREF ColourRef(const forms::Colour& colour) {
    if (colour.source == forms::Colour::Source::Rgb)
        return RGB(colour.red, colour.green, colour.blue);
    return ::GetSysColor(SystemIndex(colour.system));
}

std::wstring_view ClassOf(forms::Kind kind) {
    switch (kind) {
    case forms::Kind::Panel:
        return PanelClass;
    case forms::Kind::GroupBox:
        return GroupBoxClass;
    case forms::Kind::Edit:
    case forms::Kind::Memo:
    case forms::Kind::PromptLine:
        return L"Edit";
    case forms::Kind::Label:
    case forms::Kind::ShadowLabel:
        return LabelClass;
    case forms::Kind::BitBtn:
    case forms::Kind::Button:
        return L"Button";
    case forms::Kind::CheckBoxPicture:
        return CheckBoxPictureClass;
    case forms::Kind::Picture:
        return PictureClass;
    case forms::Kind::Rule:
        return RuleClass;
    case forms::Kind::StatusBar:
        return STATUSCLASSNAMEW;
    }
    return LabelClass;
}

std::string NameOf(HWND window) {
    const auto atom =
        static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::GetPropW(window, NameProperty)));
    if (atom == 0)
        return {};
    wchar_t name[256] = {};
    const UINT length = ::GlobalGetAtomNameW(atom, name, 256);
    return Utf8(std::wstring_view(name, length));
}

// ---- TextMeasure

TextMeasure::TextMeasure(HWND control)
    : window_(control), dc_(::GetDC(control)),
      previous_(::SelectObject(
          dc_, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)))) {}

TextMeasure::TextMeasure(HFONT font)
    : dc_(::CreateCompatibleDC(nullptr)), previous_(::SelectObject(dc_, font)) {}

TextMeasure::TextMeasure(const forms::Font& font, int dpi)
    : dc_(::CreateCompatibleDC(nullptr)), ownFont_(MakeFont(font, dpi, DEFAULT_CHARSET)),
      previous_(::SelectObject(dc_, ownFont_)) {}

TextMeasure::~TextMeasure() {
    if (previous_ != nullptr)
        ::SelectObject(dc_, static_cast<HGDIOBJ>(previous_));
    if (window_ != nullptr)
        ::ReleaseDC(window_, dc_);
    else
        ::DeleteDC(dc_);
    if (ownFont_ != nullptr)
        ::DeleteObject(ownFont_);
}

int TextMeasure::Width(std::string_view utf8) const {
    const std::wstring text = Wide(utf8);
    SIZE size{};
    ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TextMeasure::InkWidth(std::string_view utf8) const {
    const std::wstring text = Wide(utf8);
    const int width = Width(utf8);
    if (text.empty())
        return width;
    ABC last{};
    if (!::GetCharABCWidthsW(dc_, text.back(), text.back(), &last) || last.abcC >= 0)
        return width;
    return width - last.abcC;
}

int TextMeasure::LineHeight() const {
    return Line().height;
}

LineMetrics TextMeasure::Line() const {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    return {metrics.tmHeight, metrics.tmAscent};
}

// ---- ControlSet

ControlSet::ControlSet(const forms::Window& window, HWND host)
    : window_(window), host_(host), dpi_(DpiOf(host)), owned_(std::make_unique<Owned>()) {
    RegisterWidgetClasses();
}

ControlSet::~ControlSet() {
    // The controls normally went with their host; any still here go before their fonts.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->handle != nullptr && ::IsWindow(it->handle))
            ::DestroyWindow(it->handle);
        if (it->atom != 0)
            ::GlobalDeleteAtom(it->atom);
    }
    if (owned_->tooltip != nullptr && ::IsWindow(owned_->tooltip))
        ::DestroyWindow(owned_->tooltip);
}

void ControlSet::BuildAll() {
    for (const forms::Control& control : window_.controls)
        Add(control);
}

void ControlSet::BuildRange(std::size_t first, std::size_t last) {
    if (first != entries_.size() || last < first || last >= window_.controls.size())
        return;
    for (std::size_t i = first; i <= last; ++i)
        Add(window_.controls[i]);
}

void ControlSet::Add(const forms::Control& control) {
    Entry& e = entries_.emplace_back();
    e.control = control;
    e.name = control.name;
    e.parent = control.parent;
    e.text = control.text;
    e.picture = control.picture;
    e.hint = control.hint;
    e.face = control.font.face;
    e.control.name = e.name;
    e.control.parent = e.parent;
    e.control.text = e.text;
    e.control.picture = e.picture;
    e.control.hint = e.hint;
    e.control.font.face = e.face;
    e.id = FirstCommandId + static_cast<int>(entries_.size() - 1);
    // The parent comes before its children: found once, here.
    e.container = e.parent == window_.name ? nullptr : Find(e.parent);
    e.atom = ::GlobalAddAtomW(Wide(e.name).c_str());
    byName_[e.name] = &e;
    if (deferring_ && e.container != nullptr)
        e.deferred = true;
    else
        Create(e);
}

void ControlSet::MakeDeferredControls() {
    deferring_ = false;
    // Parents come before their children in the set, so each is made in a parent that is.
    for (Entry& e : entries_)
        if (e.deferred) {
            e.deferred = false;
            Create(e);
        }
}

HWND ControlSet::Create(Entry& e) {
    const forms::Control& c = e.control;
    const HWND parent = ParentHandle(e);
    RECT area{};
    ::GetClientRect(parent, &area);
    forms::Control scaled = c;
    scaled.rect = win32::Scaled(c.rect, dpi_);
    const forms::Rect r = forms::Placed(scaled, area.right, area.bottom);
    if (IsGraphic(c.kind)) {
        CreateGraphic(e, parent, r);
        return nullptr;
    }

    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (c.visible ? WS_VISIBLE : 0U);
    DWORD extended = 0;
    std::wstring text = Wide(c.text);
    switch (c.kind) {
    case forms::Kind::Panel:
    case forms::Kind::GroupBox:
        style |= WS_CLIPCHILDREN;
        extended |= WS_EX_CONTROLPARENT;
        break;
    case forms::Kind::Edit:
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (c.Has(forms::PasswordStars) ? ES_PASSWORD : 0U);
        extended |= WS_EX_CLIENTEDGE;
        break;
    case forms::Kind::Memo:
        style |= WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL;
        style |= c.Has(forms::ReadOnly) ? ES_READONLY : 0U;
        style |= c.Has(forms::VerticalScrollBar) ? WS_VSCROLL : 0U;
        style |= c.Has(forms::Centred) ? ES_CENTER : ES_LEFT;
        extended |= WS_EX_CLIENTEDGE;
        text = ForEditControl(std::move(text));
        break;
    case forms::Kind::PromptLine:
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        style |= c.Has(forms::ReadOnly) ? ES_READONLY : 0U;
        style |= c.Has(forms::Centred) ? ES_CENTER : ES_LEFT;
        extended |= c.Has(forms::Borderless) ? 0U : WS_EX_CLIENTEDGE;
        break;
    case forms::Kind::BitBtn:
        style |= WS_TABSTOP | BS_OWNERDRAW;
        break;
    case forms::Kind::Button:
        style |= WS_TABSTOP | (c.Has(forms::DefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
    case forms::Kind::StatusBar:
        // Placed by the set like every aligned control, and no size grip.
        style |= CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
        text.clear();
        break;
    default:
        break;
    }

    Widget* widget = nullptr;
    if (IsOwnClass(c.kind)) {
        widget = new Widget;
        widget->set = this;
        widget->kind = c.kind;
        widget->name = e.name;
        widget->index = static_cast<std::size_t>(e.id - FirstCommandId);
    }
    const std::wstring className(ClassOf(c.kind));
    e.handle = ::CreateWindowExW(
        extended, className.c_str(), text.c_str(), style, r.left, r.top, r.width, r.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id)), ::GetModuleHandleW(nullptr), widget);
    if (e.handle == nullptr) {
        if (widget != nullptr && widget->window == nullptr)
            delete widget; // never reached its window, which would have freed it
        return nullptr;
    }
    byHandle_[e.handle] = &e;
    ::SetPropW(e.handle, NameProperty,
               reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(e.atom))); // NOLINT
    // Each later one above the earlier ones: the system puts a new child at the bottom.
    ::SetWindowPos(e.handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowFont(e.handle, FontFor(ResolveFont(e), c.kind), FALSE);
    // The memo's scroll bar the classic way too: the system themes a window's own scroll bars
    // whatever its controls' version, unless the window names a theme class that none has.
    if (c.kind == forms::Kind::Memo)
        ::SetWindowTheme(e.handle, L" ", L" ");
    SizeToText(e);

    switch (c.kind) {
    case forms::Kind::Edit:
        if (c.Has(forms::PasswordStars))
            Edit_SetPasswordChar(e.handle, L'*');
        break;
    case forms::Kind::StatusBar: {
        int whole = -1;
        ::SendMessageW(e.handle, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&whole));
        // A leading tab is the status bar's own mark for a centred text.
        const std::wstring centred = L"\t" + Wide(c.text);
        ::SendMessageW(e.handle, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(centred.c_str()));
        break;
    }
    case forms::Kind::BitBtn:
        if (!c.picture.empty())
            e.glyph.reset(::LoadBitmapW(::GetModuleHandleW(nullptr), Wide(c.picture).c_str()));
        break;
    default:
        break;
    }
    AddTooltip(e, parent);
    return e.handle;
}

// A label or an image: kept and painted by the container it stands in.
void ControlSet::CreateGraphic(Entry& e, HWND parent, const forms::Rect& r) {
    const forms::Control& c = e.control;
    Widget* container = ContainerOf(parent);
    if (container == nullptr)
        return; // graphic controls stand in a panel or a group box of the set
    e.graphic = std::make_unique<Graphic>();
    Graphic& g = *e.graphic;
    g.set = this;
    g.kind = c.kind;
    g.name = e.name;
    g.index = static_cast<std::size_t>(e.id - FirstCommandId);
    g.parent = parent;
    g.id = e.id;
    g.rect = {r.left, r.top, r.left + r.width, r.top + r.height};
    g.visible = c.visible;
    g.text = Wide(c.text);
    g.font = FontFor(ResolveFont(e), c.kind);
    SizeToText(e);
    if (c.kind == forms::Kind::CheckBoxPicture)
        g.tag = c.spacing;
    if (c.kind == forms::Kind::Picture)
        g.icon.reset(LoadProgramIcon(Scaled(32)));
    container->graphics.push_back(&g);
    Invalidate(g);
    AddTooltip(e, parent);
}

void ControlSet::AddTooltip(const Entry& e, HWND parent) {
    const forms::Control& c = e.control;
    if (c.hint.empty())
        return;
    if (owned_->tooltip == nullptr)
        owned_->tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, host_,
                                            nullptr, ::GetModuleHandleW(nullptr), nullptr);
    std::wstring hint = Wide(c.hint);
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = parent;
    tool.lpszText = hint.data();
    if (e.graphic != nullptr) {
        // A part of its parent's client area, which moves with the control.
        tool.uFlags = TTF_SUBCLASS;
        tool.uId = static_cast<UINT_PTR>(e.id);
        tool.rect = e.graphic->rect;
    } else {
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.uId = reinterpret_cast<UINT_PTR>(e.handle);
    }
    ::SendMessageW(owned_->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// A label sized by its text: as wide as its widest line's ink in the font it has now.
void ControlSet::SizeToText(Entry& e) const {
    if (!e.control.Has(forms::SizedToText))
        return;
    if (e.graphic != nullptr) {
        Graphic& g = *e.graphic;
        const TextMeasure measure(g.font);
        const int width = forms::WidthForText(e.control, g.rect.right - g.rect.left,
                                              WidestInk(measure, e.control.text));
        if (width != g.rect.right - g.rect.left) {
            Invalidate(g);
            g.rect.right = g.rect.left + width;
            Invalidate(g);
        }
        return;
    }
    RECT now{};
    ::GetClientRect(e.handle, &now);
    const TextMeasure measure(e.handle);
    const int width = forms::WidthForText(e.control, now.right, WidestInk(measure, e.control.text));
    if (width != now.right)
        ::SetWindowPos(e.handle, nullptr, 0, 0, width, now.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

HWND ControlSet::RecreateAt(std::size_t index, forms::Option more, forms::Option fewer) {
    Entry* e = index < entries_.size() ? &entries_[index] : nullptr;
    if (e == nullptr || e->handle == nullptr)
        return nullptr;
    const HWND old = e->handle;
    const std::wstring text = WindowText(old);
    e->control.options = static_cast<forms::Option>(
        (static_cast<std::uint32_t>(e->control.options) | static_cast<std::uint32_t>(more)) &
        ~static_cast<std::uint32_t>(fewer));
    e->control.visible = (::GetWindowLongW(old, GWL_STYLE) & WS_VISIBLE) != 0;
    byHandle_.erase(old);
    Create(*e);
    // Where the old one stood among its siblings.
    ::SetWindowPos(e->handle, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT placed{};
    ::GetWindowRect(old, &placed);
    ::MapWindowPoints(nullptr, ::GetParent(old), reinterpret_cast<POINT*>(&placed), 2);
    ::MoveWindow(e->handle, placed.left, placed.top, placed.right - placed.left,
                 placed.bottom - placed.top, FALSE);
    ::SetWindowTextW(e->handle, text.c_str());
    ::DestroyWindow(old);
    return e->handle;
}

HWND ControlSet::ParentHandle(const Entry& e) const {
    return e.container == nullptr ? host_ : e.container->handle;
}

ControlSet::Entry* ControlSet::Find(std::string_view name) {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ControlSet::Entry* ControlSet::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ControlSet::Entry* ControlSet::Find(HWND window) const {
    const auto it = byHandle_.find(window);
    return it == byHandle_.end() ? nullptr : it->second;
}

HWND ControlSet::Handle(std::string_view name) const {
    const Entry* e = Find(name);
    return e == nullptr ? nullptr : e->handle;
}

Graphic* ControlSet::Item(std::string_view name) const {
    const Entry* e = Find(name);
    return e == nullptr ? nullptr : e->graphic.get();
}

int ControlSet::Count() const {
    return static_cast<int>(entries_.size());
}

HWND ControlSet::HandleAt(std::size_t index) const {
    return index < entries_.size() ? entries_[index].handle : nullptr;
}

Graphic* ControlSet::ItemAt(std::size_t index) const {
    return index < entries_.size() ? entries_[index].graphic.get() : nullptr;
}

void ControlSet::Place(Graphic* graphic, const forms::Rect& design) {
    if (graphic == nullptr)
        return;
    Entry* e = graphic->index < entries_.size() ? &entries_[graphic->index] : nullptr;
    if (e == nullptr || e->graphic.get() != graphic)
        return;
    e->control.rect = design;
    const forms::Rect r = win32::Scaled(design, dpi_);
    const RECT now{r.left, r.top, r.left + r.width, r.top + r.height};
    if (::EqualRect(&now, &graphic->rect))
        return;
    Invalidate(*graphic);
    graphic->rect = now;
    Invalidate(*graphic);
    MoveTooltip(*e);
}

void ControlSet::MoveTooltip(const Entry& e) const {
    if (e.graphic == nullptr || e.control.hint.empty() || owned_->tooltip == nullptr)
        return;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = e.graphic->parent;
    tool.uId = static_cast<UINT_PTR>(e.id);
    tool.rect = e.graphic->rect;
    ::SendMessageW(owned_->tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Where a control of the set stands now, in its parent's client area.
RECT ControlSet::PlaceNow(const Entry& e) const {
    if (e.graphic != nullptr)
        return e.graphic->rect;
    RECT now{};
    ::GetWindowRect(e.handle, &now);
    ::MapWindowPoints(nullptr, ::GetParent(e.handle), reinterpret_cast<POINT*>(&now), 2);
    return now;
}

HWND ControlSet::ParentWindow(const Entry& e) const {
    return e.graphic != nullptr ? e.graphic->parent : ::GetParent(e.handle);
}

// A move that the caller draws afterwards, all together.
void ControlSet::MoveQuietly(Entry& e, const forms::Rect& r) {
    if (e.graphic != nullptr) {
        e.graphic->rect = {r.left, r.top, r.left + r.width, r.top + r.height};
        MoveTooltip(e);
        return;
    }
    ::SetWindowPos(e.handle, nullptr, r.left, r.top, r.width, r.height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
}

const forms::Control* ControlSet::Description(HWND control) const {
    const Entry* e = Find(control);
    return e == nullptr ? nullptr : &e->control;
}

const ControlSet::Entry* ControlSet::EntryOf(const Widget& widget) const {
    return widget.set == this && widget.index < entries_.size() ? &entries_[widget.index] : nullptr;
}

const forms::Control* ControlSet::Description(const Widget& widget) const {
    const Entry* e = EntryOf(widget);
    return e == nullptr ? nullptr : &e->control;
}

unsigned long ControlSet::Resolve(const Entry& e, bool text) const {
    const forms::Colour colour =
        text ? e.textColour.value_or(e.control.textColour) : e.colour.value_or(e.control.colour);
    if (colour.source != forms::Colour::Source::Parent)
        return ColourRef(colour);
    if (e.container != nullptr)
        return Resolve(*e.container, text);
    return ColourRef(text ? window_.textColour : window_.colour);
}

forms::Font ControlSet::ResolveFont(const Entry& e) const {
    const forms::Font font = e.font.value_or(e.control.font);
    if (!font.face.empty())
        return font;
    if (e.container != nullptr)
        return ResolveFont(*e.container);
    return window_.font;
}

unsigned long ControlSet::ColourOf(const Widget& widget) const {
    const Entry* e = EntryOf(widget);
    return e == nullptr ? ColourRef(window_.colour) : Resolve(*e, false);
}

unsigned long ControlSet::TextColourOf(const Widget& widget) const {
    const Entry* e = EntryOf(widget);
    return e == nullptr ? ColourRef(window_.textColour) : Resolve(*e, true);
}

HFONT ControlSet::FontFor(const forms::Font& font, forms::Kind kind) const {
    // The status bar's text is asked for in the Russian character set, as the form has it.
    const BYTE charset = kind == forms::Kind::StatusBar ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
    Owned::FontKey key{Wide(font.face), ScaledFontPixels(font.pixels, dpi_), font.bold, charset};
    auto it = owned_->fonts.find(key);
    if (it == owned_->fonts.end())
        it = owned_->fonts.emplace(std::move(key), Font(MakeFont(font, dpi_, charset))).first;
    return it->second.get();
}

LineMetrics ControlSet::DesignLineOf(const Widget& widget) const {
    const Entry* e = EntryOf(widget);
    const forms::Font font = e == nullptr ? window_.font : ResolveFont(*e);
    Owned::FontKey key{Wide(font.face), font.pixels, font.bold, DEFAULT_CHARSET};
    auto it = owned_->designLines.find(key);
    if (it == owned_->designLines.end()) {
        const TextMeasure measure(font);
        it = owned_->designLines.emplace(std::move(key), measure.Line()).first;
    }
    return it->second;
}

HBRUSH ControlSet::BrushFor(unsigned long colour) const {
    auto it = owned_->brushes.find(colour);
    if (it == owned_->brushes.end())
        it = owned_->brushes.emplace(colour, GdiObject<HBRUSH>(::CreateSolidBrush(colour))).first;
    return it->second.get();
}

void ControlSet::SetColourAt(std::size_t index, forms::Colour colour) {
    Entry* e = index < entries_.size() ? &entries_[index] : nullptr;
    if (e == nullptr)
        return;
    e->colour = colour;
    if (e->graphic != nullptr)
        Invalidate(*e->graphic);
    else if (e->handle != nullptr)
        ::RedrawWindow(e->handle, nullptr, nullptr,
                       RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void ControlSet::SetTextColourAt(std::size_t index, forms::Colour colour) {
    Entry* e = index < entries_.size() ? &entries_[index] : nullptr;
    if (e == nullptr)
        return;
    e->textColour = colour;
    if (e->graphic != nullptr)
        Invalidate(*e->graphic);
    else if (e->handle != nullptr)
        ::RedrawWindow(e->handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ControlSet::SetFontAt(std::size_t index, const forms::Font& font) {
    Entry* e = index < entries_.size() ? &entries_[index] : nullptr;
    if (e == nullptr)
        return;
    e->fontFace = font.face;
    e->font = forms::Font{e->fontFace, font.pixels, font.bold};
    if (e->graphic != nullptr) {
        e->graphic->font = FontFor(*e->font, e->control.kind);
        Invalidate(*e->graphic);
    } else if (e->handle != nullptr) {
        SetWindowFont(e->handle, FontFor(*e->font, e->control.kind), TRUE);
    }
}

void ControlSet::Layout() {
    // Parents come before their children in the set, so each is placed in its parent's new
    // size; nothing is drawn until all are placed, and then the host once.
    bool moved = false;
    for (Entry& e : entries_) {
        if (e.control.align == forms::Align::None || (e.handle == nullptr && !e.graphic))
            continue;
        RECT area{};
        ::GetClientRect(ParentWindow(e), &area);
        forms::Control scaled = e.control;
        scaled.rect = win32::Scaled(e.control.rect, dpi_);
        const forms::Rect r = forms::Placed(scaled, area.right, area.bottom);
        const RECT now = PlaceNow(e);
        if (now.left == r.left && now.top == r.top && now.right - now.left == r.width &&
            now.bottom - now.top == r.height)
            continue;
        MoveQuietly(e, r);
        moved = true;
    }
    if (moved)
        ::RedrawWindow(host_, nullptr, nullptr,
                       RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

int ControlSet::Scaled(int designPixels) const {
    return win32::Scaled(designPixels, dpi_);
}

void ControlSet::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_)
        return;
    dpi_ = dpi;
    // The fonts of the old density go once every control has its new one.
    const auto previousFonts = std::move(owned_->fonts);
    owned_->fonts.clear();
    for (Entry& e : entries_) {
        const HFONT font = FontFor(ResolveFont(e), e.control.kind);
        if (e.graphic != nullptr) {
            e.graphic->font = font;
            if (e.graphic->kind == forms::Kind::Picture)
                e.graphic->icon.reset(LoadProgramIcon(Scaled(32)));
        } else if (e.handle != nullptr) {
            SetWindowFont(e.handle, font, FALSE);
        } else {
            continue;
        }
        if (e.control.align == forms::Align::None) {
            MoveQuietly(e, win32::Scaled(e.control.rect, dpi_));
            SizeToText(e);
        }
    }
    Layout();
    ::RedrawWindow(host_, nullptr, nullptr,
                   RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ControlSet::MoveToDpi(int dpi, const long (&suggested)[4]) {
    SetDpi(dpi);
    ::SetWindowPos(host_, nullptr, suggested[0], suggested[1], suggested[2] - suggested[0],
                   suggested[3] - suggested[1], SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ControlSet::HandleChildMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                    std::intptr_t& result) {
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const Entry* e = Find(reinterpret_cast<HWND>(lParam));
        if (e == nullptr)
            return false;
        const auto dc = reinterpret_cast<HDC>(wParam);
        const COLORREF background = Resolve(*e, false);
        ::SetTextColor(dc, Resolve(*e, true));
        ::SetBkColor(dc, background);
        result = reinterpret_cast<std::intptr_t>(BrushFor(background));
        return true;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const Entry* e = Find(item->hwndItem);
        if (e == nullptr || e->control.kind != forms::Kind::BitBtn)
            return false;
        DrawBitBtn(*e, item);
        result = TRUE;
        return true;
    }
    default:
        return false;
    }
}

// A push button with a glyph left of its caption, the two centred together with the given
// spacing; the face, the frame of the focused button and the focus rectangle drawn the
// classic way.
void ControlSet::DrawBitBtn(const Entry& e, const void* drawItem) const {
    const auto& item = *static_cast<const DRAWITEMSTRUCT*>(drawItem);
    const HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool down = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;

    if (focused) {
        const Brush frame(::GetSysColor(COLOR_WINDOWFRAME));
        ::FrameRect(dc, &r, frame.get());
        ::InflateRect(&r, -1, -1);
    }
    if (down) {
        const Brush shadow(::GetSysColor(COLOR_BTNSHADOW));
        const Brush face(::GetSysColor(COLOR_BTNFACE));
        ::FillRect(dc, &r, face.get());
        ::FrameRect(dc, &r, shadow.get());
    } else {
        ::DrawFrameControl(dc, &r, DFC_BUTTON,
                           DFCS_BUTTONPUSH | (disabled ? static_cast<UINT>(DFCS_INACTIVE) : 0U));
    }

    const std::wstring caption = WindowText(item.hwndItem);
    const SelectedObject font(dc, FontFor(ResolveFont(e), e.control.kind));
    SIZE textSize{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &textSize);

    BITMAP strip{};
    if (e.glyph != nullptr)
        ::GetObjectW(e.glyph.get(), sizeof strip, &strip);
    const int stripWidth = e.glyph != nullptr ? strip.bmWidth / 2 : 0;
    const int glyphWidth = Scaled(stripWidth);
    const int glyphHeight = e.glyph != nullptr ? Scaled(strip.bmHeight) : 0;
    const int gap = glyphWidth == 0 || caption.empty() ? 0 : Scaled(e.control.spacing);
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    const int shift = down ? 1 : 0;
    const int left = (width - (glyphWidth + gap + textSize.cx) + 1) / 2 + shift;

    if (e.glyph != nullptr) {
        const MemoryDc source(dc);
        const SelectedObject bitmap(source.get(), e.glyph.get());
        const COLORREF background = ::GetPixel(source.get(), 0, strip.bmHeight - 1);
        // Each picture pixel becomes a block of whole screen pixels: no blending, no blur.
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::SetStretchBltMode(source.get(), COLORONCOLOR);
        ::TransparentBlt(dc, left, (height - glyphHeight + 1) / 2 + shift, glyphWidth, glyphHeight,
                         source.get(), disabled ? stripWidth : 0, 0, stripWidth, strip.bmHeight,
                         background);
    }
    RECT text{left + glyphWidth + gap, shift, left + glyphWidth + gap + textSize.cx,
              height + shift};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, disabled ? ::GetSysColor(COLOR_GRAYTEXT) : Resolve(e, true));
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    if (focused) {
        RECT focus = item.rcItem;
        ::InflateRect(&focus, -Scaled(4), -Scaled(4));
        ::DrawFocusRect(dc, &focus);
    }
}

} // namespace win32

// The control kinds of the window descriptions (forms/) as plain Win32 windows, and the set that
// builds a window's controls by walking its description and then owns what they share: their
// fonts, the brushes of their colours, their design names. Both Win32 windows (TForm1 and
// TAboutBox) are made with it. It draws and places; it knows nothing of the examination.
// Every text crosses into Win32 here, through Wide(); every design pixel through Scaled(), to
// the density of the monitor the window is on.
#pragma once

#include "forms/Form.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The handle types as <windows.h> declares them, so this header does not have to include it.
struct HWND__;
using HWND = HWND__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HDC__;
using HDC = HDC__*;
struct tagRECT;
using RECT = tagRECT;
struct IAccessible;

namespace win32 {

// UTF-8 (every text of content/ and forms/) to UTF-16 for the W functions, and back for what
// the user typed. Malformed input gives U+FFFD, never a failure.
[[nodiscard]] std::wstring Wide(std::string_view utf8);
[[nodiscard]] std::string Utf8(std::wstring_view wide);

// The density the layouts are drawn at: a design pixel is a screen pixel at 96 dots an inch.
inline constexpr int DesignDpi = 96;

// The one conversion from the design's pixels to those of a screen of `dpi` dots an inch:
// times dpi / 96, to the nearest pixel, halves away from zero.
[[nodiscard]] int Scaled(int designPixels, int dpi);
// A rectangle scaled by its edges, so that controls that meet at the design's size still meet;
// its width and height are within a pixel of the scaled width and height.
[[nodiscard]] forms::Rect Scaled(const forms::Rect& design, int dpi);
// The character height of a layout's font at a density: times dpi / 96, rounded down, so that a
// text grows no more than the control it is drawn in (its glyphs' hinting widens it a little
// more at some sizes as it is).
[[nodiscard]] int ScaledFontPixels(int designPixels, int dpi);

// The density of the monitor a window is on: GetDpiForWindow where the system has it (Windows
// 10 1607 and later), else the screen's LOGPIXELSX.
[[nodiscard]] int DpiOf(HWND window);
// The screen's density, for what is sized before its window exists.
[[nodiscard]] int ScreenDpi();

// The window procedure of one of the program's top-level windows, as <windows.h> has it.
using WindowProcedure = std::intptr_t(__stdcall*)(HWND, unsigned, std::uintptr_t, std::intptr_t);

// Registers, once, the class of a top-level window of the program: its procedure, the program's
// icon at the caption's and the task switcher's sizes, the arrow pointer, the button face behind.
void RegisterWindowClass(const wchar_t* className, WindowProcedure procedure);

// A window's design name, as a window property that other processes can read too: a global
// atom named after the control, under this property name.
inline constexpr wchar_t NameProperty[] = L"viderur.name";
// The main window's Stage, mirrored into this property (a checkbox picture's Tag, which has no
// window, is in its parent's report of its graphic controls, GraphicsMessage below).
inline constexpr wchar_t TagProperty[] = L"viderur.Tag";

// The class names of the kinds that are windows of this program's own (panels, group boxes),
// and the names the graphic controls go by in reports of them (they are no windows).
inline constexpr wchar_t PanelClass[] = L"ViderurPanel";
inline constexpr wchar_t GroupBoxClass[] = L"ViderurGroupBox";
inline constexpr wchar_t LabelClass[] = L"ViderurLabel";
inline constexpr wchar_t CheckBoxPictureClass[] = L"ViderurCheckBoxPicture";
inline constexpr wchar_t PictureClass[] = L"ViderurPicture";
inline constexpr wchar_t RuleClass[] = L"ViderurRule";

// The Win32 class a control of that kind is made of.
[[nodiscard]] std::wstring_view ClassOf(forms::Kind kind);

// The design name of a control window, or empty.
[[nodiscard]] std::string NameOf(HWND window);

// Labels and images (the kinds Label, ShadowLabel, CheckBoxPicture, Picture and Rule) are
// graphic controls, as in the design's toolkit: no window of their own. The panel or group box
// they stand in keeps them, paints them in its own paint (the later ones over the earlier, all
// under the windows among their siblings), hit-tests a click on a checkbox picture and sends its
// parent BN_CLICKED with the picture's command identifier, as a button would, and answers
// WM_GETOBJECT with an IAccessible whose children they are. A change of a graphic control's text,
// place, visibility or picture invalidates its old and new rectangle in its parent, nothing else.
struct Graphic;
// What the kit keeps of a control of its own kinds (panels, group boxes and graphic controls).
struct Widget;

[[nodiscard]] bool IsGraphic(forms::Kind kind);

// What a graphic control is and shows, as read back by its window's code and by tests.
[[nodiscard]] std::string NameOf(const Graphic* graphic);
[[nodiscard]] forms::Kind KindOf(const Graphic* graphic);
[[nodiscard]] int IdOf(const Graphic* graphic);
// The panel or group box it stands in.
[[nodiscard]] HWND ParentOf(const Graphic* graphic);
// Its place in its parent's client area, in the screen's pixels (left, top, width, height).
[[nodiscard]] forms::Rect PlaceOf(const Graphic* graphic);
// Its own visibility, whatever its parent's.
[[nodiscard]] bool IsShown(const Graphic* graphic);
void Show(Graphic* graphic, bool shown);
[[nodiscard]] std::wstring TextOf(const Graphic* graphic);
void SetText(Graphic* graphic, std::string_view utf8);
[[nodiscard]] HFONT FontOf(const Graphic* graphic);

// Checkbox pictures: the state lives in the control, as the Tag; the picture is the named
// bitmap of the program's resources, loaded afresh at every call (a missing one draws nothing).
[[nodiscard]] int Tag(const Graphic* picture);
void SetTag(Graphic* picture, int tag);
void SetPicture(Graphic* picture, std::string_view resourceName);
// The resource name of the picture it shows, empty before the first.
[[nodiscard]] std::string PictureOf(const Graphic* picture);

// Labels that show lines broken by the caller (the statement rows): each line drawn from the
// top, one line of the font apart, where the lines stand at the design's size scaled (the
// font's own height and ascent grow faster than the scale, by their rounding). An empty list
// goes back to the label's own drawing of its text.
void SetLines(Graphic* label, std::vector<std::wstring> lines);
[[nodiscard]] std::vector<std::wstring> LinesOf(const Graphic* label);

// The graphic controls of a window, for a reader in another process (the tests' window-tree
// reader), which has no other way to the design names and Tags. Send a panel or group box this
// registered message with a window of the reader as wParam: it sends that window WM_COPYDATA
// (dwData GraphicsCopyData) with one UTF-8 line for each graphic control it holds, the topmost
// first,
//   NAME CLASS VISIBLE LEFT TOP WIDTH HEIGHT TAG TEXT
// CLASS the kind's class name below, VISIBLE the control's own visibility (1 or 0), the
// rectangle in the parent's client area, TAG the checkbox picture's Tag or "-", TEXT the text
// with \\ \n \r \t escaped, and answers the number of controls.
inline constexpr wchar_t GraphicsMessage[] = L"viderur.graphics";
// A text as a line of that answer and of the window-tree reader: \\ \n \r \t escaped.
[[nodiscard]] std::string EscapedText(const std::string& text);
// The IAccessible a panel or group box hands out for WM_GETOBJECT (OBJID_CLIENT), with a
// reference for the caller, or null. For tests in the program's own process: Wine cannot marshal
// an IAccessible of a program's own (its prefix registers no type library for the interface), so
// there WM_GETOBJECT falls back to the system's standard object for the window.
[[nodiscard]] IAccessible* AccessibleOf(HWND container);
inline constexpr unsigned long GraphicsCopyData = 0x56475231; // "VGR1"

// The height of a line of a font, and how far below its top the baseline stands.
struct LineMetrics {
    int height = 0;
    int ascent = 0;
};

// Widths in whole pixels of texts drawn in a font.
class TextMeasure {
public:
    // The font a control draws with, on the control's own device context.
    explicit TextMeasure(HWND control);
    // A font of the layouts at a density (the design's by default), on a memory device
    // context: text measured at the design's size breaks alike whatever the screen's density.
    explicit TextMeasure(const forms::Font& font, int dpi = DesignDpi);
    // A font of the set's (not owned), on a memory device context.
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    [[nodiscard]] int Width(std::string_view utf8) const;
    // How far a line's ink reaches from the pen's start: its width, or more where its last
    // glyph hangs past its advance.
    [[nodiscard]] int InkWidth(std::string_view utf8) const;
    // The height of one line of the font.
    [[nodiscard]] int LineHeight() const;
    [[nodiscard]] LineMetrics Line() const;

private:
    HWND window_ = nullptr; // null for a memory device context
    HDC dc_ = nullptr;
    HFONT ownFont_ = nullptr;
    void* previous_ = nullptr;
};

class ControlSet {
public:
    // Builds nothing yet; `host` is the window the description's top-level controls go in, and
    // its monitor's density the one the controls are made for.
    ControlSet(const forms::Window& window, HWND host);
    ~ControlSet();
    ControlSet(const ControlSet&) = delete;
    ControlSet& operator=(const ControlSet&) = delete;

    // Creates every control of the description, in its order (each later one above the earlier
    // ones among its siblings), placed for the host's present client size.
    void BuildAll();
    // Creates the controls of the description from `first` to `last`, in its order; they must be
    // the next ones it has (a window that builds its controls a page at a time). Out of order,
    // nothing is made.
    template <forms::ControlId Id> void Build(Id first, Id last) {
        BuildRange(forms::IndexOf(first), forms::IndexOf(last));
    }
    // One more control, not in the description (a statement row); its names are copied. It
    // takes the next index after those made before it.
    void Add(const forms::Control& control);
    // From now on the controls that stand in another control of the set are recorded in their
    // place but not made yet: a window can show its first frame with its top-level controls
    // alone and make the rest right after (MakeDeferredControls). The ids, names, order and
    // places come out the same either way; a control not made yet has no window or item.
    void DeferInnerControls() { deferring_ = true; }
    // Makes every control recorded and not made yet, in the set's order, and defers no more.
    void MakeDeferredControls();

    // The controls are known by the typed ids of their window (forms::ControlId): an id's index
    // is the control's place in the description, the controls added later following in their
    // order. A control's command identifier, its Win32 control id and what its notifications
    // carry, is FirstCommandId plus that index.
    static constexpr int FirstCommandId = 100;
    template <forms::ControlId Id> [[nodiscard]] static constexpr int CommandId(Id id) {
        return FirstCommandId + static_cast<int>(forms::IndexOf(id));
    }
    // The control a command identifier stands for; none for one that is not of the set's.
    template <forms::ControlId Id> [[nodiscard]] std::optional<Id> IdOfCommand(int command) const {
        if (command < FirstCommandId || command - FirstCommandId >= Count())
            return std::nullopt;
        return forms::IdAt<Id>(static_cast<std::size_t>(command - FirstCommandId));
    }
    // A control that is a window, or null; a graphic control, or null.
    template <forms::ControlId Id> [[nodiscard]] HWND Handle(Id id) const {
        return HandleAt(forms::IndexOf(id));
    }
    template <forms::ControlId Id> [[nodiscard]] Graphic* Item(Id id) const {
        return ItemAt(forms::IndexOf(id));
    }
    // The number of controls made so far.
    [[nodiscard]] int Count() const;

    // Makes a control afresh with some options more and some fewer (a memo whose alignment
    // changes: the system fixes it at creation); the new window takes the old one's place, text
    // and name.
    template <forms::ControlId Id>
    HWND Recreate(Id id, forms::Option more, forms::Option fewer = forms::NoOption) {
        return RecreateAt(forms::IndexOf(id), more, fewer);
    }
    // Run-time changes; the control and everything that takes its colour are drawn again.
    template <forms::ControlId Id> void SetColour(Id id, forms::Colour colour) {
        SetColourAt(forms::IndexOf(id), colour);
    }
    template <forms::ControlId Id> void SetTextColour(Id id, forms::Colour colour) {
        SetTextColourAt(forms::IndexOf(id), colour);
    }
    template <forms::ControlId Id> void SetFont(Id id, const forms::Font& font) {
        SetFontAt(forms::IndexOf(id), font);
    }

    // By design name, for tests and for the outside view of the window (names are what a
    // reader in another process sees): a control that is a window, or null; a graphic control,
    // or null.
    [[nodiscard]] HWND Handle(std::string_view name) const;
    [[nodiscard]] Graphic* Item(std::string_view name) const;
    // Places a graphic control of the set at `design` (the design's pixels, in its parent's
    // client area); the set keeps the design's place, so that a change of density moves it again.
    void Place(Graphic* graphic, const forms::Rect& design);
    // The control's record as built, or null for a window that is not one of the set's.
    [[nodiscard]] const forms::Control* Description(HWND control) const;
    // The same for a control of the kit's own kinds, by its place in the set.
    [[nodiscard]] const forms::Control* Description(const Widget& widget) const;

    // The colours and the font as they stand now, the parent's where the control takes it.
    [[nodiscard]] unsigned long ColourOf(const Widget& widget) const;
    [[nodiscard]] unsigned long TextColourOf(const Widget& widget) const;
    // A line of the control's font at the design's size.
    [[nodiscard]] LineMetrics DesignLineOf(const Widget& widget) const;

    // Aligned controls follow their parent's size: call when the host's client area changes.
    void Layout();

    // The density the controls are made for, and a design length at it.
    [[nodiscard]] int dpi() const { return dpi_; }
    [[nodiscard]] int Scaled(int designPixels) const;
    // Everything made again for another density (the window went to another monitor, or the
    // monitor's scale changed): every font, every control's place and the icon's size. The
    // host's own size is the caller's to set.
    void SetDpi(int dpi);
    // The answer to WM_DPICHANGED: the controls made for the new density, then the host where
    // the system suggests (left, top, right, bottom), which scales it with its frame.
    void MoveToDpi(int dpi, const long (&suggested)[4]);
    // The part of a parent's window procedure that serves its children: their colours
    // (WM_CTLCOLOR*) and the drawing of buttons with pictures (WM_DRAWITEM). True when the
    // message was one of these; `result` is then the procedure's answer.
    bool HandleChildMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                            std::intptr_t& result);

    [[nodiscard]] const forms::Window& window() const { return window_; }
    // The window the description's top-level controls stand in.
    [[nodiscard]] HWND host() const { return host_; }

private:
    struct Entry;
    void BuildRange(std::size_t first, std::size_t last);
    [[nodiscard]] HWND HandleAt(std::size_t index) const;
    [[nodiscard]] Graphic* ItemAt(std::size_t index) const;
    HWND RecreateAt(std::size_t index, forms::Option more, forms::Option fewer);
    void SetColourAt(std::size_t index, forms::Colour colour);
    void SetTextColourAt(std::size_t index, forms::Colour colour);
    void SetFontAt(std::size_t index, const forms::Font& font);
    Entry* Find(std::string_view name);
    [[nodiscard]] const Entry* Find(std::string_view name) const;
    [[nodiscard]] const Entry* Find(HWND window) const;
    [[nodiscard]] const Entry* EntryOf(const Widget& widget) const;
    HWND Create(Entry& entry);
    void CreateGraphic(Entry& entry, HWND parent, const forms::Rect& r);
    void SizeToText(Entry& entry) const;
    void AddTooltip(const Entry& entry, HWND parent);
    void MoveTooltip(const Entry& entry) const;
    [[nodiscard]] RECT PlaceNow(const Entry& entry) const;
    [[nodiscard]] HWND ParentWindow(const Entry& entry) const;
    void MoveQuietly(Entry& entry, const forms::Rect& r);
    [[nodiscard]] HWND ParentHandle(const Entry& entry) const;
    [[nodiscard]] unsigned long Resolve(const Entry& entry, bool text) const;
    [[nodiscard]] forms::Font ResolveFont(const Entry& entry) const;
    HFONT FontFor(const forms::Font& font, forms::Kind kind) const;
    HBRUSH BrushFor(unsigned long colour) const;
    void DrawBitBtn(const Entry& entry, const void* drawItem) const;

    const forms::Window& window_;
    HWND host_;
    int dpi_;
    std::deque<Entry> entries_;
    std::map<std::string, Entry*, std::less<>> byName_;
    std::map<HWND, Entry*> byHandle_;
    bool deferring_ = false;

    struct Owned;
    std::unique_ptr<Owned> owned_; // fonts and brushes, made on first use
};

// The scaffolding of a window procedure, written once for every window of the program: the
// instance a window is made for comes as its creation data (CreateWindowExW's last argument) and
// is its user data from WM_NCCREATE to WM_NCDESTROY; its children's colours and owner-drawn
// buttons are its control set's to answer. `Messages` names the instance's type (Instance), its
// control set (static Controls(Instance&), null while it has none) and its dispatch table of
// message crackers (static Dispatch(HWND, message, wParam, lParam), one HANDLE_MSG a message);
// the window class's procedure is then WindowProcedureOf<Messages>.
[[nodiscard]] void* InstanceOf(HWND window);
// The instance a message is for, stored first when the message is WM_NCCREATE; null before that
// and after WM_NCDESTROY.
[[nodiscard]] void* AttachedInstance(HWND window, unsigned message, std::intptr_t lParam);
// Once WM_NCDESTROY is handled the window keeps no instance.
void DetachAfter(HWND window, unsigned message);
std::intptr_t __stdcall DefaultProcedure(HWND window, unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam);

template <class Messages>
std::intptr_t __stdcall WindowProcedureOf(HWND window, unsigned message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    auto* self =
        static_cast<typename Messages::Instance*>(AttachedInstance(window, message, lParam));
    if (self == nullptr)
        return DefaultProcedure(window, message, wParam, lParam);
    std::intptr_t result = 0;
    if (ControlSet* set = Messages::Controls(*self);
        set != nullptr && set->HandleChildMessage(message, wParam, lParam, result))
        return result;
    result = Messages::Dispatch(window, message, wParam, lParam);
    DetachAfter(window, message);
    return result;
}

} // namespace win32

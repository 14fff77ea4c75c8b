// The vocabulary in which the program's windows are described: a window with its frame, size,
// colour and font, and its controls, one plain record each (design name, kind, parent, place at
// 96 dpi, font, colours, text, visibility at start, tab order and the few options the kind
// needs). Both front ends build their windows by walking such a description; neither holds a
// position, size, font or colour of its own. Plain data and lookups only: no toolkit, no drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace forms {

// What a control is, in the window toolkit's own terms; each front end has one widget per kind.
enum class Kind : std::uint8_t {
    Panel,           // a rectangle of one colour with a bevel and an optional centred caption
    GroupBox,        // an etched frame with its caption at the top left
    Edit,            // a one-line text field
    Memo,            // a multi-line text box
    Label,           // a plain text
    ShadowLabel,     // a text that casts a one-pixel shadow to the lower right
    BitBtn,          // a push button with an optional glyph strip left of its caption
    Button,          // a plain push button
    CheckBoxPicture, // an image of a checkbox bitmap whose state is its Tag (0 empty, 1 ticked)
    Picture,         // an image of the program's icon
    Rule,            // a bevel drawn as one etched line along its top edge
    StatusBar,       // a bar with one sunken panel across its width, the text centred in it
    PromptLine,      // a read-only, borderless one-line field (an edit whose side button is hidden)
};

// How a control follows its parent's size; every other control keeps its place and size.
enum class Align : std::uint8_t {
    None,
    Client, // fills the parent's client area
    Bottom, // runs along the parent's bottom edge at its own height, across the whole width
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The colours the window system gives names to; each front end maps them to its own palette.
enum class SystemColour : std::uint8_t {
    WindowText, // text
    Window,     // the background of text fields
    ButtonFace, // the face of buttons, dialogs and panels
    Highlight,  // the light edge of 3-D elements (the about window's title shadow)
};

struct Colour {
    enum class Source : std::uint8_t { Parent, System, Rgb };
    Source source = Source::Parent;
    SystemColour system = SystemColour::ButtonFace;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {Colour::Source::Rgb, SystemColour::ButtonFace, red, green, blue};
}
constexpr Colour System(SystemColour colour) {
    return {Colour::Source::System, colour, 0, 0, 0};
}
inline constexpr Colour ParentColour{};

// A face as the window asks for it (the front ends map it to the installed stand-in), at a
// character height in pixels; an empty face takes the parent's font.
struct Font {
    std::string_view face;
    int pixels = 0;
    bool bold = false;
    friend constexpr bool operator==(const Font&, const Font&) = default;
};
inline constexpr Font ParentFont{};

// The settings beyond place, font, colour and text that some kinds need.
enum Option : std::uint32_t {
    NoOption = 0,
    ReadOnly = 1U << 0,          // Edit, Memo, PromptLine: the text cannot be changed
    Borderless = 1U << 1,        // PromptLine: no frame
    Centred = 1U << 2,           // the text is centred horizontally in the control
    PasswordStars = 1U << 3,     // Edit: every character shows as "*"
    VerticalScrollBar = 1U << 4, // Memo: a vertical scroll bar, always shown; never a horizontal
    WantTabs = 1U << 5,          // Memo: the Tab key stays in the box
    WordWrap = 1U << 6,          // Label, ShadowLabel: long lines wrap at word boundaries
    DefaultButton = 1U << 7,     // Button: Enter presses it
    NoSelectOnEntry = 1U << 8,   // PromptLine: entering the field selects nothing
    BevelRaised = 1U << 9,       // Panel: a raised edge
    BevelLowered = 1U << 10,     // Panel: inner and outer edges both lowered
    BevelEtched = 1U << 11,      // Panel: outer edge lowered, inner edge raised
    NoSizeGrip = 1U << 12,       // StatusBar
    SizedToText = 1U << 13,      // Label: never narrower than its widest line (sized by its text)
};
constexpr Option operator|(Option a, Option b) {
    return static_cast<Option>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// Among its siblings, a control that takes no part in the tab order.
inline constexpr int NoTabStop = -1;

struct Control {
    std::string_view name; // the design name, which front ends give their widget too
    Kind kind;
    std::string_view parent; // the design name of the parent: the window or a control
    Align align;
    Rect rect; // relative to the parent's client area, at the design's sizes
    Font font;
    Colour textColour;
    Colour colour;         // the background
    std::string_view text; // caption or contents, UTF-8; lines of a memo or label split by '\n'
    bool visible;          // at start
    int tabOrder;          // among the siblings, or NoTabStop
    Option options = NoOption;
    // BitBtn: the glyph strip's bitmap; CheckBoxPicture: the bitmap of its Tag at start.
    std::string_view picture = {};
    int spacing = 0; // BitBtn: pixels between glyph and caption; CheckBoxPicture: its Tag
    std::string_view hint = {}; // the tooltip

    [[nodiscard]] constexpr bool Has(Option option) const {
        return (static_cast<std::uint32_t>(options) & static_cast<std::uint32_t>(option)) != 0;
    }
};

enum class Frame : std::uint8_t {
    Single, // a fixed-size frame with the system menu, minimise and maximise buttons
    Dialog, // a fixed-size dialog frame whose title bar has a close button only
};

struct Window {
    std::string_view name;      // the object's design name, e.g. "Form1"
    std::string_view className; // e.g. "TForm1"
    std::string_view caption;
    int clientWidth; // at the design's sizes
    int clientHeight;
    Frame frame;
    bool maximised; // shown maximised; otherwise centred on the screen
    Colour colour;
    Font font;
    Colour textColour;
    std::span<const Control> controls; // in creation order: each later one above the earlier
};

// The control of that design name, or null.
[[nodiscard]] const Control* Find(const Window& window, std::string_view name);

// A window's controls are known to the code by typed ids: an enum class per window whose
// enumerators are the design names, in the order of the window's table, made together with the
// table's names from one list of the names (the window's header). A control's id is its place
// in the table; the controls a front end adds after the table's (the statement rows) take the
// places after it.
template <class Id>
concept ControlId = std::is_enum_v<Id>;

template <ControlId Id> [[nodiscard]] constexpr std::size_t IndexOf(Id id) {
    return static_cast<std::size_t>(id);
}
template <ControlId Id> [[nodiscard]] constexpr Id IdAt(std::size_t index) {
    return static_cast<Id>(index);
}

// The id of a control of the window's table (one of `window.controls`, as Find and TabChain
// give them).
template <ControlId Id> [[nodiscard]] Id IdOf(const Window& window, const Control& control) {
    return IdAt<Id>(static_cast<std::size_t>(&control - window.controls.data()));
}

// The two halves of such a list: `LIST(FORMS_ID)` gives the enumerators, `LIST(FORMS_NAME)`
// their names as texts, each followed by a comma.
#define FORMS_ID(name) name,
#define FORMS_NAME(name) #name,

// The controls whose parent is `parent` (the window's name for its own), in creation order.
[[nodiscard]] std::vector<const Control*> Children(const Window& window, std::string_view parent);

// The order in which Tab visits the window's controls: depth first, siblings by their tab
// order, only those that take part in it. Containers (panels, group boxes) are passed through,
// not visited: the result holds the controls that take the focus themselves.
[[nodiscard]] std::vector<const Control*> TabChain(const Window& window);

// Where a control sits once its parent has the given client size: aligned controls follow it.
[[nodiscard]] Rect Placed(const Control& control, int parentWidth, int parentHeight);

// The width of a control whose widest line of text takes `textWidth` pixels (its ink, in the
// face it is drawn in). A label sized by its text stands in the layout at the size the design's
// own face gave it; where the face that stands in for that one is wider, the label grows to the
// right, so that no text is cut. Every other control keeps the layout's width.
[[nodiscard]] int WidthForText(const Control& control, int layoutWidth, int textWidth);

// How much wider than the layout a label sized by its text may grow: the stand-in faces are
// close to the design's, so a few pixels at the design's density (scaled with it).
inline constexpr int MostTextGrowth = 4;

// Whether a control stands where the layout puts it, `placed` (scaled to the screen, in its
// parent's pixels): exactly there, but that a label sized by its text may be wider by up to
// `mostGrowth` pixels.
[[nodiscard]] bool StandsAsPlaced(const Control& control, const Rect& placed, const Rect& actual,
                                  int mostGrowth = MostTextGrowth);

} // namespace forms

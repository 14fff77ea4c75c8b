// The windows on screens of more than 96 dpi: the design's pixels scaled by the one rule, every
// control of both windows placed and its font sized as the layout's scaled, the statement rows
// broken as at the design's size and still fitting their scaled rows, every text inside its
// control on every page, and the pictures stretched without blending. A window is taken to a
// density by WM_DPICHANGED, as the system does when it moves to another monitor; the "screen"
// case keeps the density the window was made at, which the prefix of the scaled run under Wine
// sets to 144 dpi (VIDERUR_EXPECT_DPI says which one the run expects).
#include "Harness.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cwctype>
#include <set>
#include <vector>

namespace ui::win32::harness {
namespace {

using ::win32::Scaled;
using ::win32::Wide;

// ---- the rule

struct PixelCase {
    const char* name;
    int pixels;
    int dpi;
    int expected;
};
const PixelCase PixelCases[] = {
    {"the design's own density keeps every pixel", 973, 96, 973},
    {"120 dpi, whole", 16, 120, 20},
    {"120 dpi, a half rounds up", 22, 120, 28},
    {"144 dpi, whole", 22, 144, 33},
    {"144 dpi, a half rounds up", 21, 144, 32},
    {"144 dpi, the statement row's width", 973, 144, 1460},
    {"192 dpi", 739, 192, 1478},
    {"nothing stays nothing", 0, 144, 0},
    {"a negative length rounds away from zero", -21, 144, -32},
};

TEST(Scaled, DesignPixelsToTheScreens) {
    for (const PixelCase& c : PixelCases)
        EXPECT_EQ(Scaled(c.pixels, c.dpi), c.expected) << c.name;
}

TEST(Scaled, RectanglesByTheirEdges) {
    // The prompt line at 144 dpi: edges 4.5, 7.5, 1531.5 and 45 rounded up.
    EXPECT_EQ(Scaled(forms::Rect{3, 5, 1018, 25}, 144), (forms::Rect{5, 8, 1527, 37}));
    EXPECT_EQ(Scaled(forms::Rect{3, 5, 1018, 25}, 96), (forms::Rect{3, 5, 1018, 25}));
    // Two boxes of odd widths side by side still meet, where scaling each width alone would
    // make them overlap by a pixel.
    for (const int dpi : {120, 144, 192}) {
        const forms::Rect a = Scaled(forms::Rect{3, 0, 5, 5}, dpi);
        const forms::Rect b = Scaled(forms::Rect{8, 0, 7, 5}, dpi);
        EXPECT_EQ(a.left + a.width, b.left) << dpi;
        EXPECT_LE(std::abs(a.width - Scaled(5, dpi)), 1) << dpi;
    }
}

// ---- what a test reads back

const forms::Window& Form() {
    return forms::MainForm();
}

forms::Font FontIn(const forms::Window& window, const forms::Control& c) {
    if (!c.font.face.empty())
        return c.font;
    if (const forms::Control* parent = forms::Find(window, c.parent))
        return FontIn(window, *parent);
    return window.font;
}

forms::Rect RectOf(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

LOGFONTW LogFontOf(Ref control) {
    LOGFONTW font{};
    ::GetObjectW(FontOf(control), sizeof font, &font);
    return font;
}

// A device context with a font selected: a control's own, or one of the layouts at a density,
// made as a Windows program asks for it (a negative height is the character height).
class FontDc {
public:
    explicit FontDc(Ref control)
        : dc_(::CreateCompatibleDC(nullptr)), previous_(::SelectObject(dc_, FontOf(control))) {}
    FontDc(const forms::Font& font, int dpi)
        : dc_(::CreateCompatibleDC(nullptr)),
          own_(::CreateFontW(-::win32::ScaledFontPixels(font.pixels, dpi), 0, 0, 0,
                             font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Wide(font.face).c_str())),
          previous_(::SelectObject(dc_, own_)) {}
    ~FontDc() {
        ::SelectObject(dc_, previous_);
        if (own_ != nullptr)
            ::DeleteObject(own_);
        ::DeleteDC(dc_);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;

    [[nodiscard]] HDC get() const { return dc_; }
    [[nodiscard]] TEXTMETRICW Metrics() const {
        TEXTMETRICW m{};
        ::GetTextMetricsW(dc_, &m);
        return m;
    }
    [[nodiscard]] int Width(const std::wstring& text) const {
        SIZE size{};
        ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // Where the ink of a line drawn from x = 0 begins and ends: the advances, less the first
    // glyph's left and the last one's right bearing.
    struct Span {
        int left = 0;
        int right = 0;
    };
    [[nodiscard]] Span InkSpan(const std::wstring& text) const {
        const std::size_t first = text.find_first_not_of(L' ');
        const std::size_t last = text.find_last_not_of(L' ');
        if (first == std::wstring::npos)
            return {};
        ABC a{};
        ABC c{};
        ::GetCharABCWidthsW(dc_, text[first], text[first], &a);
        ::GetCharABCWidthsW(dc_, text[last], text[last], &c);
        const int before = Width(text.substr(0, first));
        return {before + a.abcA, Width(text.substr(0, last + 1)) - c.abcC};
    }
    // How far the glyphs' ink reaches above and below the baseline.
    struct Ink {
        int above = 0;
        int below = 0;
    };
    [[nodiscard]] Ink InkOf(const std::wstring& text) const {
        Ink ink;
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        for (const wchar_t c : text) {
            if (std::iswspace(static_cast<wint_t>(c)) != 0)
                continue;
            GLYPHMETRICS glyph{};
            if (::GetGlyphOutlineW(dc_, c, GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR)
                continue;
            ink.above = std::max(ink.above, static_cast<int>(glyph.gmptGlyphOrigin.y));
            ink.below = std::max(ink.below, static_cast<int>(glyph.gmBlackBoxY) -
                                                static_cast<int>(glyph.gmptGlyphOrigin.y));
        }
        return ink;
    }

private:
    HDC dc_;
    HFONT own_ = nullptr;
    HGDIOBJ previous_;
};

// The lines of a text that the window keeps as one string with CR LF or LF between them.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines{{}};
    for (const wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// The test's desktop is smaller than the main window scaled, and a window is never made larger
// than the desktop allows by default: here it may grow as a larger screen would let it.
constexpr wchar_t OriginalProcedure[] = L"viderur.test.procedure";

LRESULT CALLBACK Unbounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(::GetPropW(window, OriginalProcedure));
    const LRESULT result = ::CallWindowProcW(original, window, message, wParam, lParam);
    if (message == WM_GETMINMAXINFO)
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = {8192, 8192};
    if (message == WM_NCDESTROY)
        ::RemovePropW(window, OriginalProcedure);
    return result;
}

void LetGrowBeyondTheDesktop(HWND window) {
    ::SetPropW(window, OriginalProcedure,
               reinterpret_cast<HANDLE>(::GetWindowLongPtrW(window, GWLP_WNDPROC)));
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Unbounded));
}

// A window taken to another density as the system does it: the message, with the place it
// suggests, the same corner and the frame around the client area scaled.
RECT ChangeDpi(HWND window, const forms::Window& layout, int dpi) {
    RECT now{};
    ::GetWindowRect(window, &now);
    RECT frame{0, 0, Scaled(layout.clientWidth, dpi), Scaled(layout.clientHeight, dpi)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)));
    RECT suggested{now.left, now.top, now.left + frame.right - frame.left,
                   now.top + frame.bottom - frame.top};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

// Every control of a layout where the layout puts it, scaled, with its font scaled.
void ExpectTreeScaled(const forms::Window& layout, HWND window,
                      const std::function<Ref(std::string_view)>& control, int dpi) {
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, Scaled(layout.clientWidth, dpi)) << layout.name;
    EXPECT_EQ(client.bottom, Scaled(layout.clientHeight, dpi)) << layout.name;
    for (const forms::Control& c : layout.controls) {
        SCOPED_TRACE(std::string(c.name));
        const Ref w = control(c.name);
        ASSERT_TRUE(w);
        RECT area{};
        ::GetClientRect(ParentOf(w), &area);
        forms::Control scaled = c;
        scaled.rect = Scaled(c.rect, dpi);
        const forms::Rect placed = forms::Placed(scaled, area.right, area.bottom);
        const forms::Rect actual = RectOf(PlaceInParent(w));
        EXPECT_TRUE(forms::StandsAsPlaced(c, placed, actual, Scaled(forms::MostTextGrowth, dpi)))
            << "at " << actual.left << ", " << actual.top << " " << actual.width << " x "
            << actual.height << ", the layout's " << placed.left << ", " << placed.top << " "
            << placed.width << " x " << placed.height;
        const LOGFONTW font = LogFontOf(w);
        const forms::Font wanted = FontIn(layout, c);
        EXPECT_EQ(std::wstring(font.lfFaceName), Wide(wanted.face));
        EXPECT_EQ(font.lfHeight, -::win32::ScaledFontPixels(wanted.pixels, dpi));
        EXPECT_EQ(font.lfWeight, wanted.bold ? FW_BOLD : FW_NORMAL);
    }
}

// ---- the statement rows

std::array<std::string_view, forms::RowCount> TopicTexts(int topic) {
    std::array<std::string_view, forms::RowCount> texts;
    for (int k = 1; k <= forms::RowCount; ++k)
        texts[static_cast<std::size_t>(k - 1)] = Resource::Statement(topic, k);
    return texts;
}

// The rows' lines as the design's size breaks them.
std::vector<std::string_view> DesignLines(std::string_view statement) {
    const ::win32::TextMeasure design(forms::StatementRow().font);
    return forms::Lines(statement, forms::StatementRow().labelWidth,
                        [&design](std::string_view s) { return design.Width(s); });
}

// A topic whose statements all take one line, and one with a statement of three.
int TopicOfOneLineRows() {
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        bool oneLine = true;
        for (std::string_view s : TopicTexts(topic))
            oneLine = oneLine && (s.empty() || DesignLines(s).size() == 1);
        if (oneLine)
            return topic;
    }
    return 0;
}
constexpr int TopicWithThreeLines = 22;

void ExpectRowsScaled(const Harness& h, int topic, int dpi) {
    const forms::RowTemplate& row = forms::StatementRow();
    const auto texts = TopicTexts(topic);
    std::array<int, forms::RowCount> counts{};
    std::array<std::vector<std::wstring>, forms::RowCount> lines;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k].empty())
            continue;
        for (std::string_view line : DesignLines(texts[k]))
            lines[k].push_back(Wide(line));
        counts[k] = static_cast<int>(lines[k].size());
    }
    const auto places = forms::StackRows(counts);
    for (int k = 1; k <= forms::RowCount; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        const auto i = static_cast<std::size_t>(k - 1);
        EXPECT_EQ(h.form.RowShown(k), places[i].shown);
        if (!places[i].shown)
            continue;
        EXPECT_EQ(::win32::LinesOf(Label(h, k)), lines[i]) << "broken as at 96 dpi";
        EXPECT_EQ(
            RectOf(PlaceInParent(Label(h, k))),
            Scaled(forms::Rect{row.labelLeft, places[i].top, row.labelWidth, places[i].height},
                   dpi));
        EXPECT_EQ(
            RectOf(PlaceInParent(Box(h, k))),
            Scaled(forms::Rect{row.boxLeft, places[i].top, row.boxWidth, row.boxHeight}, dpi));
        const LOGFONTW font = LogFontOf(Label(h, k));
        EXPECT_EQ(font.lfHeight, -::win32::ScaledFontPixels(row.font.pixels, dpi));
    }
    EXPECT_LE(PlaceInParent(Label(h, Resource::FilledSlots(topic))).bottom,
              PlaceInParent(h["bbContinue"]).top);
}

// ---- every text inside its control

std::wstring Untabbed(std::wstring text) {
    if (!text.empty() && text.front() == L'\t')
        text.erase(0, 1);
    return text;
}

// A text of one or more lines drawn from the top of a box `height` high, one font height per
// line: its ink stays inside.
void ExpectInkInside(const FontDc& dc, const std::vector<std::wstring>& lines, int top, int pitch,
                     int height, const std::string& what) {
    const TEXTMETRICW m = dc.Metrics();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int baseline = top + static_cast<int>(i) * pitch + m.tmAscent;
        const FontDc::Ink ink = dc.InkOf(lines[i]);
        EXPECT_GE(baseline - ink.above, 0) << what << ": line " << i + 1 << " above the top";
        EXPECT_LE(baseline + ink.below, height) << what << ": line " << i + 1 << " below";
    }
}

int ClientWidth(Ref w) {
    const RECT r = PlaceInParent(w);
    return w.graphic != nullptr ? r.right - r.left : [&] {
        RECT client{};
        ::GetClientRect(w.window, &client);
        return client.right;
    }();
}
int ClientHeight(Ref w) {
    const RECT r = PlaceInParent(w);
    return w.graphic != nullptr ? r.bottom - r.top : [&] {
        RECT client{};
        ::GetClientRect(w.window, &client);
        return client.bottom;
    }();
}

// A line drawn from `left` (the pen's start) with its ink inside [0, width).
void ExpectInkAcross(const FontDc& dc, const std::wstring& line, int left, int width,
                     const std::string& what) {
    const FontDc::Span ink = dc.InkSpan(line);
    EXPECT_GE(left + ink.left, 0) << what << ": cut on the left";
    EXPECT_LE(left + ink.right, width) << what << ": cut on the right";
}

// The pen's start of a line that DrawText places in a box of that width.
int PenLeft(const FontDc& dc, const std::wstring& line, int width, bool centred) {
    return centred ? (width - dc.Width(line)) / 2 : 0;
}

// The text of one control of a layout, as it stands now, inside the control as its kind draws
// it.
void ExpectTextFits(const forms::Window& layout, const forms::Control& c, Ref w, int dpi) {
    if (!IsVisible(w))
        return;
    const std::string what(c.name);
    const FontDc dc(w);
    const TEXTMETRICW m = dc.Metrics();
    const std::wstring text = TextOf(w);
    const int width = ClientWidth(w);
    const int height = ClientHeight(w);
    switch (c.kind) {
    case forms::Kind::Label:
    case forms::Kind::ShadowLabel: {
        if (!::win32::LinesOf(w).empty())
            return; // a statement row: its own check
        // Broken as the label's drawing breaks it.
        RECT needed{0, 0, width, 0};
        UINT flags = DT_CALCRECT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;
        flags |= c.Has(forms::WordWrap) ? DT_WORDBREAK : 0U;
        ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &needed, flags);
        const int shadow = c.kind == forms::Kind::ShadowLabel ? 1 : 0;
        const int lines = std::max(1, static_cast<int>(needed.bottom / m.tmHeight));
        std::vector<std::wstring> each = SplitLines(text);
        if (static_cast<int>(each.size()) == lines) {
            for (const std::wstring& line : each)
                ExpectInkAcross(dc, line, PenLeft(dc, line, width, c.Has(forms::Centred)),
                                width - shadow, what);
        } else {
            // Wrapped at its words by the drawing itself: no wider than the label, but every
            // line has to fit below.
            EXPECT_LE(needed.right + shadow, width) << what;
            each.resize(static_cast<std::size_t>(lines), each.back());
        }
        ExpectInkInside(dc, each, 0, m.tmHeight, height - shadow, what);
        break;
    }
    case forms::Kind::GroupBox: {
        EXPECT_LE(Scaled(8, dpi) + dc.Width(text), width) << what;
        // The caption stays above every control inside the box, the statement rows included.
        std::vector<int> tops;
        for (const forms::Control* child : forms::Children(layout, c.name))
            tops.push_back(child->rect.top);
        if (c.name == forms::StatementRow().parent)
            tops.push_back(forms::StatementRow().firstTop);
        for (const int top : tops)
            ExpectInkInside(dc, {text}, 0, m.tmHeight, Scaled(top, dpi), what + " over a control");
        break;
    }
    case forms::Kind::Panel:
        EXPECT_LE(dc.Width(text), width) << what;
        break;
    case forms::Kind::BitBtn: {
        int glyph = 0;
        if (!c.picture.empty()) {
            const HANDLE strip = ::LoadImageW(::GetModuleHandleW(nullptr), Wide(c.picture).c_str(),
                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
            BITMAP info{};
            ::GetObjectW(strip, sizeof info, &info);
            ::DeleteObject(strip);
            glyph = Scaled(info.bmWidth / 2, dpi) + Scaled(c.spacing, dpi);
        }
        // Inside the focus rectangle, which stands four design pixels in.
        EXPECT_LE(glyph + dc.Width(text), width - 2 * Scaled(4, dpi)) << what;
        ExpectInkInside(dc, {text}, (height - m.tmHeight) / 2, m.tmHeight, height, what);
        break;
    }
    case forms::Kind::Button:
        EXPECT_LE(dc.Width(text), width - 2 * Scaled(4, dpi)) << what;
        ExpectInkInside(dc, {text}, (height - m.tmHeight) / 2, m.tmHeight, height, what);
        break;
    case forms::Kind::Edit:
    case forms::Kind::PromptLine:
        EXPECT_LE(m.tmHeight, height) << what;
        EXPECT_LE(dc.Width(text), width) << what;
        break;
    case forms::Kind::Memo: {
        // Every line on a line of its own: none wrapped, none cut.
        const auto shown = static_cast<int>(::SendMessageW(w, EM_GETLINECOUNT, 0, 0));
        EXPECT_EQ(shown, static_cast<int>(SplitLines(text).size())) << what << " wraps a line";
        RECT format{};
        ::SendMessageW(w, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        for (const std::wstring& line : SplitLines(text))
            EXPECT_LE(dc.Width(line), format.right - format.left) << what;
        break;
    }
    case forms::Kind::StatusBar: {
        RECT part{};
        ::SendMessageW(w, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        const std::wstring shown = Untabbed(text);
        EXPECT_LE(dc.Width(shown), part.right - part.left) << what;
        const int top = part.top + (part.bottom - part.top - m.tmHeight) / 2;
        ExpectInkInside(dc, {shown}, top, m.tmHeight, part.bottom, what);
        break;
    }
    default:
        break;
    }
}

void ExpectTextsFit(const forms::Window& layout,
                    const std::function<Ref(std::string_view)>& control, int dpi) {
    for (const forms::Control& c : layout.controls) {
        const Ref w = control(c.name);
        ASSERT_TRUE(w) << c.name;
        ExpectTextFits(layout, c, w, dpi);
    }
}

// Each statement row's lines, drawn where the label draws them, inside the row.
void ExpectRowTextsFit(const Harness& h, int dpi) {
    const forms::RowTemplate& row = forms::StatementRow();
    const FontDc design(row.font, ::win32::DesignDpi);
    const TEXTMETRICW d = design.Metrics();
    for (int k = 1; k <= forms::RowCount; ++k) {
        if (!h.form.RowShown(k))
            continue;
        SCOPED_TRACE("row " + std::to_string(k));
        const Ref label = Label(h, k);
        const FontDc dc(label);
        const std::vector<std::wstring> lines = ::win32::LinesOf(label);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(dc.Width(lines[i]), ClientWidth(label));
            const int baseline = Scaled(static_cast<int>(i) * d.tmHeight + d.tmAscent, dpi);
            const FontDc::Ink ink = dc.InkOf(lines[i]);
            EXPECT_GE(baseline - ink.above, 0) << "line " << i + 1;
            EXPECT_LE(baseline + ink.below, ClientHeight(label)) << "line " << i + 1;
        }
    }
}

// ---- the window at a density

// 0 is the density the window was made at, the screen's; the others are reached by the message.
// A checkbox bitmap loaded from the program's resources as the kit loads it, selected into a
// memory device context of the screen's for reading and drawing from.
class LoadedPicture {
public:
    explicit LoadedPicture(std::string_view name)
        : bitmap_(static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), Wide(name).c_str(),
                                                    IMAGE_BITMAP, 0, 0, 0))),
          dc_(::CreateCompatibleDC(nullptr)) {
        if (bitmap_ != nullptr) {
            ::GetObjectW(bitmap_, sizeof info_, &info_);
            old_ = ::SelectObject(dc_, bitmap_);
        }
    }
    ~LoadedPicture() {
        if (old_ != nullptr)
            ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
        if (bitmap_ != nullptr)
            ::DeleteObject(bitmap_);
    }
    LoadedPicture(const LoadedPicture&) = delete;
    LoadedPicture& operator=(const LoadedPicture&) = delete;

    [[nodiscard]] bool loaded() const { return bitmap_ != nullptr; }
    [[nodiscard]] HDC dc() const { return dc_; }
    [[nodiscard]] int width() const { return static_cast<int>(info_.bmWidth); }
    [[nodiscard]] int height() const { return static_cast<int>(info_.bmHeight); }

private:
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
    BITMAP info_{};
};

class AtDensity : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dpi = GetParam();
        if (dpi == 0) {
            dpi = ::win32::DpiOf(h.form.handle());
            if (const char* expected = std::getenv("VIDERUR_EXPECT_DPI")) {
                ASSERT_EQ(dpi, std::atoi(expected)) << "the screen's density";
            }
            return;
        }
        LetGrowBeyondTheDesktop(h.form.handle());
        const RECT suggested = ChangeDpi(h.form.handle(), Form(), dpi);
        ChangeDpi(h.about.handle(), forms::AboutForm(), dpi);
        h.Pump();
        RECT now{};
        ::GetWindowRect(h.form.handle(), &now);
        EXPECT_EQ(RectOf(now), RectOf(suggested)) << "moved where the system suggests";
        EXPECT_EQ(::win32::DpiOf(h.form.handle()), ::win32::ScreenDpi())
            << "the message changes the window, not the screen";
    }
    [[nodiscard]] std::function<Ref(std::string_view)> Main() const {
        return [this](std::string_view name) { return h[name]; };
    }
    [[nodiscard]] std::function<Ref(std::string_view)> About() const {
        return [this](std::string_view name) {
            return Ref{h.about.Control(name), h.about.Item(name)};
        };
    }

    Harness h;
    int dpi = 0;
};

TEST_P(AtDensity, EveryControlIsTheLayoutsScaled) {
    ExpectTreeScaled(Form(), h.form.handle(), Main(), dpi);
    ExpectTreeScaled(forms::AboutForm(), h.about.handle(), About(), dpi);
}

TEST_P(AtDensity, RowsBreakAsAtTheDesignsSizeAndStandScaled) {
    const int oneLine = TopicOfOneLineRows();
    ASSERT_NE(oneLine, 0) << "some topic has only one-line statements";
    for (const int topic : {TopicWithThreeLines, oneLine, 1, 5}) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        h.form.ShowTopic(topic);
        h.Pump();
        ExpectRowsScaled(h, topic, dpi);
        ExpectRowTextsFit(h, dpi);
    }
}

// Every statement of every topic, as its row draws it at this density.
TEST_P(AtDensity, EveryStatementLineFitsItsScaledRow) {
    const forms::RowTemplate& row = forms::StatementRow();
    const FontDc design(row.font, ::win32::DesignDpi);
    const FontDc screen(Label(h, 1));
    const TEXTMETRICW d = design.Metrics();
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        for (std::string_view statement : TopicTexts(topic)) {
            if (statement.empty())
                continue;
            const std::vector<std::string_view> lines = DesignLines(statement);
            const auto n = static_cast<int>(lines.size());
            for (int i = 0; i < n; ++i) {
                const std::wstring line = Wide(lines[static_cast<std::size_t>(i)]);
                SCOPED_TRACE(::win32::Utf8(line));
                // No character is wider than at the design's size scaled, so no line is.
                EXPECT_LE(screen.Width(line), Scaled(design.Width(line), dpi));
                EXPECT_LE(screen.Width(line), Scaled(row.labelWidth, dpi));
                const int baseline = Scaled(i * d.tmHeight + d.tmAscent, dpi);
                const FontDc::Ink ink = screen.InkOf(line);
                EXPECT_GE(baseline - ink.above, 0);
                EXPECT_LE(baseline + ink.below, Scaled(forms::RowHeight(n), dpi));
            }
        }
    }
}

// The pages of an examination, as the examined person goes through them, and the status
// line's texts: every text inside its control on each.
TEST_P(AtDensity, EveryTextFitsOnEveryPage) {
    const auto check = [&](const char* page) {
        SCOPED_TRACE(page);
        h.Pump();
        ExpectTextsFit(Form(), Main(), dpi);
        ExpectRowTextsFit(h, dpi);
    };
    check("start");
    for (std::string_view status :
         {FormTexts::Form1::InitialShortInstruction, FormTexts::Form1::HintAfterClick,
          exam::HintUseMouse, exam::RefusalNone, exam::RefusalTooMany}) {
        h.form.SetShortInstruction(status);
        check("status line");
    }
    ::PostMessageW(h.form.handle(), WM_SYSCOMMAND, forms::AboutCommandId, 0);
    h.Pump();
    ASSERT_TRUE(::IsWindowVisible(h.about.handle()));
    ExpectTextsFit(forms::AboutForm(), About(), dpi);
    PostPress(h.about.Control(forms::AboutControl::OKButton), VK_RETURN);
    check("subject details");
    h.EnterSubject(L"12", L"Subject");
    check("instruction 1");
    PostPress(h["mInstruction"], VK_F1);
    h.Pump();
    for (int step = 1; step <= exam::StepCount; ++step) {
        if (step == 1 || exam::Examination::TopicOfStep(step) == TopicWithThreeLines)
            check(("topic page of step " + std::to_string(step)).c_str());
        PostClick(Box(h, 1));
        PostPress(h["gbStatments"], VK_RETURN);
        h.Pump();
        if (step == exam::TopicsPerPass) {
            check("instruction 2");
            PostPress(h["mInstruction"], VK_F1);
            h.Pump();
        }
    }
    ASSERT_EQ(h.form.examination().stage(), exam::Stage::Finished);
    check("thank-you page");
}

// The checkbox bitmaps stretched to their boxes, each of their pixels a block of screen
// pixels: no colour shows that the bitmap does not have.
TEST_P(AtDensity, PicturesStayCrisp) {
    for (std::string_view picture : {forms::CheckedPicture, forms::UncheckedPicture}) {
        SCOPED_TRACE(std::string(picture));
        const LoadedPicture source(picture);
        ASSERT_TRUE(source.loaded());
        std::set<COLORREF> colours{forms::PageColour.red | forms::PageColour.green << 8 |
                                   forms::PageColour.blue << 16};
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                colours.insert(::GetPixel(source.dc(), x, y));

        const Ref box = h["Image1"];
        ::win32::SetPicture(box, picture);
        const RECT r = PlaceInParent(box);
        const forms::Rect scaled = Scaled(forms::Find(Form(), "Image1")->rect, dpi);
        EXPECT_EQ(RectOf(r), scaled);
        const Printed drawn(box);
        int foreign = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                foreign += colours.count(drawn.Pixel(x, y)) == 0 ? 1 : 0;
        EXPECT_EQ(foreign, 0) << "pixels of blended colours";
    }
}

// A box shows its bitmap as a transparent blit of it over the box's colour would: stretched,
// with the bitmap's bottom-left colour showing the box's colour instead, pixel for pixel.
TEST_P(AtDensity, PicturesDrawnAsATransparentBlitOverTheBoxColour) {
    for (std::string_view picture : {forms::CheckedPicture, forms::UncheckedPicture}) {
        SCOPED_TRACE(std::string(picture));
        const Ref box = h["Image1"];
        ::win32::SetPicture(box, picture);
        const Printed drawn(box);

        const LoadedPicture source(picture);
        ASSERT_TRUE(source.loaded());
        const HDC screen = ::GetDC(nullptr);
        const HDC expected = ::CreateCompatibleDC(screen);
        const HBITMAP canvas = ::CreateCompatibleBitmap(screen, drawn.width(), drawn.height());
        const HGDIOBJ oldCanvas = ::SelectObject(expected, canvas);
        const HBRUSH colour = ::CreateSolidBrush(
            RGB(forms::PageColour.red, forms::PageColour.green, forms::PageColour.blue));
        const RECT whole{0, 0, drawn.width(), drawn.height()};
        ::FillRect(expected, &whole, colour);
        ::SetStretchBltMode(expected, COLORONCOLOR);
        ::TransparentBlt(expected, 0, 0, drawn.width(), drawn.height(), source.dc(), 0, 0,
                         source.width(), source.height(),
                         ::GetPixel(source.dc(), 0, source.height() - 1));

        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.Pixel(x, y) != ::GetPixel(expected, x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "of " << drawn.width() << " x " << drawn.height() << " pixels";

        ::DeleteObject(colour);
        ::SelectObject(expected, oldCanvas);
        ::DeleteObject(canvas);
        ::DeleteDC(expected);
        ::ReleaseDC(nullptr, screen);
    }
}

// Back at the design's density, the window is the layout again, pixel for pixel.
TEST_P(AtDensity, BackAtTheDesignsDensityItIsTheLayoutAgain) {
    h.form.ShowTopic(TopicWithThreeLines);
    ChangeDpi(h.form.handle(), Form(), ::win32::DesignDpi);
    ChangeDpi(h.about.handle(), forms::AboutForm(), ::win32::DesignDpi);
    h.Pump();
    ExpectTreeScaled(Form(), h.form.handle(), Main(), ::win32::DesignDpi);
    ExpectTreeScaled(forms::AboutForm(), h.about.handle(), About(), ::win32::DesignDpi);
    ExpectRowsScaled(h, TopicWithThreeLines, ::win32::DesignDpi);
}

// ---- the window on a screen small for the design at the system's density

// Made at the largest density up to the system's at which it fits the screen (the run at a
// density on a small desktop says which one it expects, VIDERUR_EXPECT_FITTED_DPI; otherwise
// the screen's own fits): maximised, its client holds the design at that density under the
// caption, on the screen, and the topic page's button stays above the status line.
TEST(ScreenFit, MaximisedWindowHoldsTheDesign) {
    const char* expected = std::getenv("VIDERUR_EXPECT_FITTED_DPI");
    const int dpi = expected != nullptr ? std::atoi(expected) : ::win32::ScreenDpi();
    Harness h;
    ::ShowWindow(h.form.handle(), SW_MAXIMIZE);
    h.Pump();
    h.SignIn();
    h.EnterSubject(L"12", L"Subject");
    PostPress(h["mInstruction"], VK_F1);
    h.Pump();
    h.form.ShowTopic(TopicWithThreeLines);
    h.Pump();

    const auto screenRect = [](HWND w) {
        RECT r{};
        ::GetWindowRect(w, &r);
        return r;
    };
    const RECT button = screenRect(h["bbContinue"]);
    EXPECT_EQ(button.right - button.left, Scaled(160, dpi)) << "drawn at " << dpi << " dpi";
    RECT client{};
    ::GetClientRect(h.form.handle(), &client);
    EXPECT_GE(client.right, Scaled(Form().clientWidth, dpi));
    EXPECT_GE(client.bottom, Scaled(Form().clientHeight, dpi));
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const RECT status = screenRect(h["sbShotInstr"]);
    for (const RECT& r : {button, status, screenRect(h["StatementBox1"])}) {
        EXPECT_GE(r.left, screen.left);
        EXPECT_GE(r.top, screen.top);
        EXPECT_LE(r.right, screen.right);
        EXPECT_LE(r.bottom, screen.bottom);
    }
    // The design lets the button's last pixel row touch the status line; scaled, a pixel more.
    EXPECT_LE(button.bottom, status.top + 2);
}

// The topic page with a row of more than one line, at the density the window was made at, as
// a picture for a reader to look at (24-bit BMP), where VIDERUR_SCREENSHOT_DIR names a folder.
TEST(ScreenDensity, TopicPagePictureKept) {
    const char* folder = std::getenv("VIDERUR_SCREENSHOT_DIR");
    if (folder == nullptr)
        GTEST_SKIP() << "VIDERUR_SCREENSHOT_DIR names no folder";
    Harness h;
    h.SignIn();
    h.EnterSubject(L"12", L"Subject");
    PostPress(h["mInstruction"], VK_F1);
    h.Pump();
    h.form.ShowTopic(TopicWithThreeLines);
    ::RedrawWindow(h.form.handle(), nullptr, nullptr,
                   RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    h.Pump();
    ::GdiFlush();

    RECT window{};
    ::GetWindowRect(h.form.handle(), &window);
    // What of it is on the screen: a grab reaching past the screen's edge comes back black.
    const RECT screenRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT frame{};
    ::IntersectRect(&frame, &window, &screenRect);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const HDC screen = ::GetDC(nullptr);
    const HDC copy = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as a BMP file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP canvas = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(canvas, nullptr);
    const HGDIOBJ old = ::SelectObject(copy, canvas);
    ASSERT_TRUE(::BitBlt(copy, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY));
    ::GdiFlush();

    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    const DWORD size = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    const std::wstring path =
        Wide(folder) + L"\\topic-" + std::to_wstring(TopicWithThreeLines) + L".bmp";
    const HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE) << ::win32::Utf8(path);
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(out, &file, sizeof file, &written, nullptr));
    EXPECT_TRUE(::WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr));
    EXPECT_TRUE(::WriteFile(out, bits, size, &written, nullptr));
    ::CloseHandle(out);
    ::SelectObject(copy, old);
    ::DeleteObject(canvas);
    ::DeleteDC(copy);
    ::ReleaseDC(nullptr, screen);
}

INSTANTIATE_TEST_SUITE_P(Win32, AtDensity, testing::Values(0, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& density) {
                             return density.param == 0 ? std::string("Screen")
                                                       : std::to_string(density.param) + "dpi";
                         });

} // namespace
} // namespace ui::win32::harness

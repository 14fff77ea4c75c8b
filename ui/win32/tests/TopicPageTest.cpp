// The topic page on the real system: ShowTopic breaks every statement with the row font as GDI
// measures it and stacks the rows as the row rule gives them; a row too long for its line wraps;
// fewer rows hide the rest; the checkbox pictures toggle their Tag and their bitmap on a click;
// the screen operations of the instruction and thank-you pages.
#include "Harness.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <array>

namespace ui::win32::harness {
namespace {

using ::win32::Wide;

// The rows as the rule lays these texts out, measured in the font the labels draw with.
std::array<forms::RowPlace, forms::RowCount>
ExpectedPlaces(const Harness& h, const std::array<std::string_view, forms::RowCount>& texts,
               std::array<std::vector<std::string_view>, forms::RowCount>& lines) {
    const ::win32::TextMeasure measure(FontOf(Label(h, 1)));
    const forms::WidthOf width = [&](std::string_view s) { return measure.Width(s); };
    std::array<int, forms::RowCount> counts{};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k].empty())
            continue;
        lines[k] = forms::Lines(texts[k], forms::StatementRow().labelWidth, width);
        counts[k] = static_cast<int>(lines[k].size());
    }
    return forms::StackRows(counts);
}

std::array<std::string_view, forms::RowCount> TopicTexts(int topic) {
    std::array<std::string_view, forms::RowCount> texts;
    for (int k = 1; k <= forms::RowCount; ++k)
        texts[static_cast<std::size_t>(k - 1)] = Resource::Statement(topic, k);
    return texts;
}

void ExpectLaidOut(const Harness& h, const std::array<std::string_view, forms::RowCount>& texts) {
    std::array<std::vector<std::string_view>, forms::RowCount> lines;
    const auto places = ExpectedPlaces(h, texts, lines);
    const forms::RowTemplate& row = forms::StatementRow();
    for (int k = 1; k <= forms::RowCount; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        const auto& place = places[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(h.form.RowShown(k), place.shown);
        EXPECT_EQ(OwnStyleVisible(Box(h, k)), place.shown);
        if (!place.shown)
            continue;
        const RECT label = PlaceInParent(Label(h, k));
        EXPECT_EQ(label.left, row.labelLeft);
        EXPECT_EQ(label.top, place.top);
        EXPECT_EQ(label.right - label.left, row.labelWidth);
        EXPECT_EQ(label.bottom - label.top, place.height);
        EXPECT_EQ(TextOf(Label(h, k)), Wide(texts[static_cast<std::size_t>(k - 1)]));
        std::vector<std::wstring> wanted;
        for (std::string_view line : lines[static_cast<std::size_t>(k - 1)])
            wanted.push_back(Wide(line));
        EXPECT_EQ(::win32::LinesOf(Label(h, k)), wanted);

        const RECT box = PlaceInParent(Box(h, k));
        EXPECT_EQ(box.left, row.boxLeft);
        EXPECT_EQ(box.top, place.top);
        EXPECT_EQ(box.right - box.left, row.boxWidth);
        EXPECT_EQ(box.bottom - box.top, row.boxHeight);
        EXPECT_EQ(::win32::Tag(Box(h, k)), 0);
        EXPECT_EQ(::win32::PictureOf(Box(h, k)), forms::UncheckedPicture);
    }
}

class ShowTopic : public testing::TestWithParam<int> {
protected:
    Harness h;
};

TEST_P(ShowTopic, RowsBreakAndStackByTheRule) {
    const int topic = GetParam();
    h.form.ShowTopic(topic);
    h.Pump();
    ExpectLaidOut(h, TopicTexts(topic));
    EXPECT_EQ(TextOf(h["gbStatments"]), Wide(Resource::TopicTitle(topic)));
    // Every topic's rows end above the button.
    const int last = Resource::FilledSlots(topic);
    EXPECT_LE(PlaceInParent(Label(h, last)).bottom, PlaceInParent(h["bbContinue"]).top);
}

// Topic 5 fills all 20 slots; the others hold one-line and wrapped rows of several lengths.
INSTANTIATE_TEST_SUITE_P(Win32, ShowTopic, testing::Values(1, 5, 12, 25));

TEST(TopicPage, AStatementOneCharacterTooLongWraps) {
    Harness h;
    const ::win32::TextMeasure measure(FontOf(Label(h, 1)));
    // The row font is monospaced: as many characters as fit the row, and one more.
    std::string fits;
    while (measure.Width(fits + "x") <= forms::StatementRow().labelWidth)
        fits += "x";
    const std::string wraps = fits.substr(0, fits.size() / 2) + " " + fits;
    std::array<std::string_view, forms::RowCount> texts{};
    texts[0] = fits;
    texts[1] = wraps;
    texts[2] = Resource::NoneFitsRow;
    h.form.ShowStatements(texts);
    EXPECT_EQ(PlaceInParent(Label(h, 1)).bottom - PlaceInParent(Label(h, 1)).top, 22);
    EXPECT_EQ(PlaceInParent(Label(h, 2)).bottom - PlaceInParent(Label(h, 2)).top, 45);
    EXPECT_EQ(PlaceInParent(Label(h, 3)).top, 20 + 22 + 3 + 45 + 3);
    ExpectLaidOut(h, texts);
}

TEST(TopicPage, FewerRowsHideTheRestWhichKeepTheirState) {
    Harness h;
    h.form.ShowTopic(5);
    ::win32::SetTag(Box(h, 20), 1);
    const RECT before = PlaceInParent(Label(h, 20));
    h.form.ShowTopic(1);
    const int shown = Resource::FilledSlots(1);
    ASSERT_LT(shown, 20);
    EXPECT_FALSE(h.form.RowShown(20));
    EXPECT_EQ(::win32::Tag(Box(h, 20)), 1);
    EXPECT_EQ(PlaceInParent(Label(h, 20)).top, before.top);
    h.form.ShowTopic(5);
    EXPECT_EQ(::win32::Tag(Box(h, 20)), 0) << "reset when its row is shown again";
}

// The rightmost column of dark ink in the top rows of a picture, one past it; 0 for none.
template <class Picture> int InkEnd(const Picture& pixel, int width, int rows) {
    int end = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300)
                end = std::max(end, x + 1);
        }
    return end;
}

// Where a text's ink ends when it is drawn whole, unclipped, in a font from `left` on.
int WholeInkEnd(HFONT font, const std::wstring& text, int left, int width, int rows) {
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, rows);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all{0, 0, width, rows};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    RECT at{left, 0, width, rows};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at,
                DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    const int end = InkEnd([dc](int x, int y) { return ::GetPixel(dc, x, y); }, width, rows);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return end;
}

// Every topic's title shows whole as the caption of the group box: its ink reaches as far as
// the text's own when drawn unclipped (titles of Latin and Cyrillic letters lost their last full
// stop).
TEST(TopicPage, EveryCaptionShowsItsWholeText) {
    Harness h;
    const HWND group = h["gbStatments"];
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(group, WM_GETFONT, 0, 0));
    const int rows = ::win32::TextMeasure(group).LineHeight();
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        h.form.ShowTopic(topic);
        const Printed printed(group);
        const int drawn =
            InkEnd([&](int x, int y) { return printed.Pixel(x, y); }, printed.width(), rows);
        const int left = 8; // the caption's place in the box, at 96 dpi
        EXPECT_EQ(drawn, WholeInkEnd(font, Wide(Resource::TopicTitle(topic)), left, printed.width(),
                                     rows));
    }
}

// The green pixels of a control as it paints itself.
int GreenPixels(Ref w) {
    const Printed printed(w);
    int green = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            green += printed.Pixel(x, y) == RGB(0, 255, 0) ? 1 : 0;
    return green;
}

TEST(TopicPage, ClickTogglesTagAndPicture) {
    Harness h;
    h.form.ShowTopic(1);
    h.form.BringToFront(exam::Panel::paStatments);
    const Ref box = Box(h, 2);
    EXPECT_EQ(GreenPixels(box), 0);
    PostClick(box);
    h.Pump();
    EXPECT_EQ(::win32::Tag(box), 1);
    EXPECT_EQ(::win32::PictureOf(box), forms::CheckedPicture);
    EXPECT_GT(GreenPixels(box), 10) << "the tick is drawn";
    EXPECT_EQ(TextOf(h["sbShotInstr"]), L"\t" + Wide(FormTexts::Form1::HintAfterClick));
    EXPECT_TRUE(h.form.BoxTicked(2));
    PostClick(box);
    h.Pump();
    EXPECT_EQ(::win32::Tag(box), 0);
    EXPECT_EQ(::win32::PictureOf(box), forms::UncheckedPicture);
    EXPECT_EQ(GreenPixels(box), 0);
    // The picture's background colour is left out: the page shows at the corner.
    EXPECT_EQ(::win32::Tag(Box(h, 1)), 0);
}

// The status bar paints a new text inside the call; the rows waiting for their paint are
// painted before it, so that the page reaches the screen in one piece (after a topic change and
// after a click alike).
TEST(TopicPage, RowsPaintedBeforeTheStatusLine) {
    Harness h;
    h.form.ShowTopic(1);
    h.form.BringToFront(exam::Panel::paStatments);
    h.Pump();
    const HWND rows = h["gbStatments"].window;
    RECT pending{};
    h.form.ShowTopic(2);
    ASSERT_TRUE(::GetUpdateRect(rows, &pending, FALSE)) << "the new topic waits for its paint";
    h.form.SetShortInstruction(FormTexts::Form1::HintAfterClick);
    EXPECT_FALSE(::GetUpdateRect(rows, &pending, FALSE));

    ::win32::SetPicture(Box(h, 1), forms::CheckedPicture);
    ASSERT_TRUE(::GetUpdateRect(rows, &pending, FALSE));
    h.form.SetShortInstruction(FormTexts::Form1::HintAfterClick);
    EXPECT_FALSE(::GetUpdateRect(rows, &pending, FALSE));
}

TEST(TopicPage, ClickOnTheStatementTextDoesNothing) {
    Harness h;
    h.form.ShowTopic(1);
    PostClick(Label(h, 2));
    h.Pump();
    EXPECT_EQ(::win32::Tag(Box(h, 2)), 0);
}

TEST(TopicPage, SampleBoxesToggleTheSameWay) {
    Harness h;
    const Ref image2 = h["Image2"];
    PostClick(image2);
    h.Pump();
    EXPECT_EQ(::win32::Tag(image2), 1);
    EXPECT_EQ(::win32::PictureOf(image2), forms::CheckedPicture);
}

TEST(Screens, InstructionPageHoldsExactlyTheBlock) {
    Harness h;
    for (int block : {2, 1}) {
        h.form.ShowInstructionPage(block);
        std::wstring expected;
        for (int line = 1; line <= Resource::BlockLineCount; ++line)
            expected += (line > 1 ? L"\r\n" : L"") + Wide(Resource::InstructionLine(block, line));
        EXPECT_EQ(TextOf(h["mInstruction"]), expected);
        EXPECT_EQ(::SendMessageW(h["mInstruction"], EM_GETLINECOUNT, 0, 0),
                  Resource::BlockLineCount);
        EXPECT_EQ(TextOf(h["gbInstr"]), Wide(Resource::InstructionHeading(block)));
        EXPECT_EQ(::GetWindow(h.form.handle(), GW_CHILD), h["paInstruction"]);
    }
}

TEST(Screens, ThankYouPage) {
    Harness h;
    h.form.ShowInstructionPage(2);
    h.form.ShowFinishPage();
    h.Pump();
    const HWND memo = h["mInstruction"];
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(TextOf(memo), L"\r\n\r\n\r\n" + Wide(FormTexts::Form1::FinishLine1) + L"\r\n" +
                                Wide(FormTexts::Form1::FinishLine2));
    EXPECT_TRUE(::GetWindowLongW(memo, GWL_STYLE) & ES_CENTER);
    EXPECT_EQ(::win32::NameOf(memo), "mInstruction");
    EXPECT_EQ(::GetParent(memo), h["gbInstr"]);
    EXPECT_TRUE(OwnStyleVisible(memo));
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(memo, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), Wide(forms::FinishFont.face));
    EXPECT_EQ(font.lfHeight, -forms::FinishFont.pixels);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(ColoursOf(memo, WM_CTLCOLORSTATIC).text, RGB(0, 0, 255));
    for (const char* gone : {"bbTest", "gbExample", "bbEnterExample"})
        EXPECT_FALSE(OwnStyleVisible(h[gone])) << gone;
    EXPECT_EQ(TextOf(h["gbInstr"]), Wide(Resource::InstructionHeading(2)));
    EXPECT_EQ(::GetWindow(h.form.handle(), GW_CHILD), h["paInstruction"]);
}

TEST(Screens, ShortInstructionAndPrompt) {
    Harness h;
    h.form.SetShortInstruction(exam::RefusalNone);
    EXPECT_EQ(TextOf(h["sbShotInstr"]), L"\t" + Wide(exam::RefusalNone));
    h.form.SetPrompt(Resource::PromptLeast);
    EXPECT_EQ(TextOf(h["ceTopInstr"]), Wide(Resource::PromptLeast));
}

} // namespace
} // namespace ui::win32::harness

// How a statement breaks into lines and how the rows of a topic stack: the heights by line count,
// the breaks under a whole-pixel monospaced measure like the row font's, and every topic of the
// questionnaire laid out above the page's button.
#include "forms/StatementRows.h"
#include "content/Resource.h"
#include "forms/MainForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The row font lays text out in whole pixels, 13 a character (UTF-8 counted by characters).
int Mono13(std::string_view text) {
    int characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    return characters * 13;
}

std::vector<std::string> LinesOf(std::string_view text, int width) {
    std::vector<std::string> lines;
    for (std::string_view line : forms::Lines(text, width, Mono13))
        lines.emplace_back(line);
    return lines;
}

TEST(StatementRows, TemplateAsDrawn) {
    const forms::RowTemplate& row = forms::StatementRow();
    EXPECT_EQ(row.parent, "gbStatments");
    EXPECT_EQ(row.labelLeft, 36);
    EXPECT_EQ(row.labelWidth, 973);
    EXPECT_EQ(row.boxLeft, 6);
    EXPECT_EQ(row.boxWidth, 26);
    EXPECT_EQ(row.boxHeight, 22);
    EXPECT_EQ(row.font, (forms::Font{"Courier New", 21}));
    EXPECT_EQ(row.colour, forms::ParentColour);
    EXPECT_EQ(row.firstTop, 20);
}

TEST(StatementRows, HeightByLines) {
    const std::pair<int, int> cases[] = {{1, 22}, {2, 45}, {3, 68}, {4, 91}, {0, 22}};
    for (const auto& [lines, height] : cases)
        EXPECT_EQ(forms::RowHeight(lines), height) << lines << " lines";
}

struct Breaking {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

void PrintTo(const Breaking& b, std::ostream* os) {
    *os << b.name;
}

class LineBreaks : public testing::TestWithParam<Breaking> {};

TEST_P(LineBreaks, AtSpacesGreedily) {
    EXPECT_EQ(LinesOf(GetParam().text, GetParam().width), GetParam().lines);
}

const std::string Fits74(74, 'a');

INSTANTIATE_TEST_SUITE_P(
    Rows, LineBreaks,
    testing::Values(Breaking{"fits_exactly", Fits74, 973, {Fits74}},
                    Breaking{"one_over_breaks_at_the_space",
                             std::string(70, 'a') + " bbbb",
                             973,
                             {std::string(70, 'a'), "bbbb"}},
                    Breaking{"cyrillic_counts_characters",
                             "Мне нравится порядок во всем",
                             13 * 12,
                             {"Мне нравится", "порядок во", "всем"}},
                    Breaking{"double_space_at_the_break", "aaaa  bbbb", 13 * 5, {"aaaa", "bbbb"}},
                    Breaking{
                        "double_space_inside_a_line_stays", "aa  bb cc", 13 * 6, {"aa  bb", "cc"}},
                    Breaking{"over_long_word_broken_by_characters",
                             "abcdefgh ij",
                             13 * 3,
                             {"abc", "def", "gh", "ij"}},
                    Breaking{"empty_text_is_one_empty_line", "", 973, {""}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StatementRows, LineStartsPointIntoTheText) {
    const std::string text = std::string(70, 'a') + " bbbb cc";
    EXPECT_EQ(forms::LineStarts(text, 973, Mono13), (std::vector<std::size_t>{0, 71}));
}

TEST(StatementRows, StackFromTheTopThreePixelsApart) {
    std::array<int, forms::RowCount> lines{};
    lines[0] = 1;
    lines[1] = 2;
    lines[2] = 1;
    lines[3] = 3;
    const auto places = forms::StackRows(lines);
    EXPECT_EQ(places[0], (forms::RowPlace{true, 20, 22, 1}));
    EXPECT_EQ(places[1], (forms::RowPlace{true, 45, 45, 2}));
    EXPECT_EQ(places[2], (forms::RowPlace{true, 93, 22, 1}));
    EXPECT_EQ(places[3], (forms::RowPlace{true, 118, 68, 3}));
    for (std::size_t k = 4; k < places.size(); ++k)
        EXPECT_FALSE(places[k].shown);
}

// The questionnaire's own texts, measured as the row font measures them: every topic's rows end
// above the button at the foot of the page.
TEST(StatementRows, EveryTopicEndsAboveTheButton) {
    const int buttonTop = forms::Find(forms::MainForm(), "bbContinue")->rect.top;
    const int width = forms::StatementRow().labelWidth;
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        std::array<int, forms::RowCount> lines{};
        for (int slot = 1; slot <= Resource::FilledSlots(topic); ++slot)
            lines[static_cast<std::size_t>(slot - 1)] = static_cast<int>(
                forms::LineStarts(Resource::Statement(topic, slot), width, Mono13).size());
        const auto places = forms::StackRows(lines);
        const auto& last = places[static_cast<std::size_t>(Resource::FilledSlots(topic) - 1)];
        EXPECT_LT(last.top + last.height, buttonTop) << "topic " << topic;
    }
}

} // namespace

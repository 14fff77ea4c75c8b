// The shape of the questionnaire texts that the topic page, answer acceptance and the instruction
// page rely on: slot numbering, the statement numbered 0, empty slots and lines, lengths that fit
// the screen, and texts that survive the conversion to Windows-1251. The quoted texts themselves
// are proofread, not restated here.
#include "content/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Resource::NoneFitsRow;

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07u;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size())
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

// Characters are what the person sees, so lengths count code points, not UTF-8 bytes.
std::size_t Length(std::string_view text) {
    const auto decoded = DecodeUtf8(text);
    return decoded ? decoded->size() : text.size();
}

// Everything Windows-1251 can hold besides ASCII: the Cyrillic block plus these.
bool InWindows1251(char32_t cp) {
    static const std::set<char32_t> others{
        0x00A0, 0x00A4, 0x00A6, 0x00A7, 0x00A9, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00B0, 0x00B1,
        0x00B5, 0x00B6, 0x00B7, 0x00BB, 0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, 0x0407,
        0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x040E, 0x040F, 0x0451, 0x0452, 0x0453, 0x0454,
        0x0455, 0x0456, 0x0457, 0x0458, 0x0459, 0x045A, 0x045B, 0x045C, 0x045E, 0x045F, 0x0490,
        0x0491, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021,
        0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2116, 0x2122};
    return cp < 0x80 || (cp >= 0x410 && cp <= 0x44F) || others.count(cp) > 0;
}

bool HasLatinLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::string Without(std::string text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// Key captions such as the button labels are quoted from the window, and the keys are named as
// the keyboard prints them; neither is written here.
std::string WithoutKeyCaptions(std::string text) {
    for (auto open = text.find('['); open != std::string::npos; open = text.find('[', open)) {
        const auto close = text.find(']', open);
        if (close == std::string::npos)
            break;
        text.erase(open, close - open + 1);
    }
    for (std::string_view key : {"клавишу Enter", "клавишу F1"})
        text = Without(std::move(text), key);
    return text;
}

struct TopicCase {
    int topic;
    int filled;
};

// n(t) of every topic; the topic page has 20 rows, so none may exceed 20.
constexpr std::array<TopicCase, Resource::TopicCount> Topics{{
    {1, 13},  {2, 13},  {3, 15},  {4, 14},  {5, 20},  {6, 13},  {7, 15},  {8, 13},  {9, 13},
    {10, 14}, {11, 16}, {12, 18}, {13, 13}, {14, 12}, {15, 14}, {16, 11}, {17, 14}, {18, 11},
    {19, 13}, {20, 14}, {21, 15}, {22, 13}, {23, 16}, {24, 14}, {25, 14},
}};

void PrintTo(const TopicCase& row, std::ostream* out) {
    *out << "topic " << row.topic << ", " << row.filled << " filled slots";
}

class TopicStructure : public testing::TestWithParam<TopicCase> {};

TEST_P(TopicStructure, NumberedStatementsThenNoneFitsRowThenEmptySlots) {
    const auto [topic, filled] = GetParam();
    EXPECT_EQ(Resource::FilledSlots(topic), filled);
    for (int slot = 1; slot < filled; ++slot) {
        const std::string_view text = Resource::Statement(topic, slot);
        const std::string prefix = std::to_string(slot) + ". ";
        EXPECT_EQ(text.substr(0, prefix.size()), prefix) << "slot " << slot;
        EXPECT_GT(text.size(), prefix.size()) << "slot " << slot;
        EXPECT_NE(text.substr(prefix.size(), 1), " ") << "slot " << slot;
    }
    EXPECT_EQ(Resource::Statement(topic, filled), NoneFitsRow);
    for (int slot = filled + 1; slot <= Resource::SlotCount; ++slot)
        EXPECT_TRUE(Resource::Statement(topic, slot).empty()) << "slot " << slot;
}

TEST_P(TopicStructure, TitleCarriesItsTopicNumber) {
    const std::string_view title = Resource::TopicTitle(GetParam().topic);
    EXPECT_NE(title.find(" " + std::to_string(GetParam().topic) + ". "), std::string_view::npos)
        << title;
    EXPECT_EQ(title.back(), '.') << title;
}

TEST_P(TopicStructure, NoTwoStatementsAlike) {
    const int topic = GetParam().topic;
    std::set<std::string_view> bodies;
    for (int slot = 1; slot < GetParam().filled; ++slot) {
        const std::string_view text = Resource::Statement(topic, slot);
        EXPECT_TRUE(bodies.insert(text.substr(text.find(' ') + 1)).second) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTopics, TopicStructure, testing::ValuesIn(Topics),
                         [](const testing::TestParamInfo<TopicCase>& row) {
                             return "Topic" + std::to_string(row.param.topic);
                         });

TEST(StatementTable, HoldsNumberedStatementsNoneFitsRowsAndEmptySlots) {
    int numbered = 0;
    int noneFits = 0;
    int empty = 0;
    for (const auto& topic : Resource::TopicStatements) {
        for (std::string_view text : topic) {
            if (text.empty())
                ++empty;
            else if (text == NoneFitsRow)
                ++noneFits;
            else
                ++numbered;
        }
    }
    EXPECT_EQ(numbered, 326);
    EXPECT_EQ(noneFits, Resource::TopicCount);
    EXPECT_EQ(empty, 149);
}

// The one longest and the one shortest statement sit at known places; the row layout of the topic
// page is tried against both, so every other statement must lie strictly between them.
TEST(StatementTable, LengthsLieBetweenTheTwoExtremes) {
    constexpr std::size_t Shortest = 24;
    constexpr std::size_t Longest = 152;
    EXPECT_EQ(Length(Resource::Statement(14, 10)), Shortest);
    EXPECT_EQ(Length(Resource::Statement(22, 6)), Longest);
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        for (int slot = 1; slot <= Resource::SlotCount; ++slot) {
            const std::string_view text = Resource::Statement(topic, slot);
            if (text.empty() || (topic == 14 && slot == 10) || (topic == 22 && slot == 6))
                continue;
            EXPECT_GT(Length(text), Shortest) << text;
            EXPECT_LT(Length(text), Longest) << text;
        }
    }
}

std::vector<std::pair<std::string, std::string_view>> EveryText() {
    std::vector<std::pair<std::string, std::string_view>> texts;
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        texts.emplace_back("title " + std::to_string(topic), Resource::TopicTitle(topic));
        for (int slot = 1; slot <= Resource::SlotCount; ++slot)
            texts.emplace_back("topic " + std::to_string(topic) + " slot " + std::to_string(slot),
                               Resource::Statement(topic, slot));
    }
    for (int block = 1; block <= Resource::BlockCount; ++block) {
        texts.emplace_back("heading " + std::to_string(block), Resource::InstructionHeading(block));
        for (int line = 1; line <= Resource::BlockLineCount; ++line)
            texts.emplace_back("block " + std::to_string(block) + " line " + std::to_string(line),
                               Resource::InstructionLine(block, line));
    }
    for (int k = 1; k <= Resource::ExampleCount; ++k)
        texts.emplace_back("example " + std::to_string(k), Resource::ExampleStatement(k));
    texts.emplace_back("prompt most", Resource::PromptMost);
    texts.emplace_back("prompt least", Resource::PromptLeast);
    return texts;
}

TEST(EveryText, IsOneCleanLineEncodableInWindows1251) {
    for (const auto& [where, text] : EveryText()) {
        SCOPED_TRACE(where);
        if (text.empty())
            continue;
        const auto decoded = DecodeUtf8(text);
        ASSERT_TRUE(decoded.has_value()) << "malformed UTF-8";
        EXPECT_NE(decoded->front(), U' ');
        EXPECT_NE(decoded->back(), U' ');
        for (char32_t cp : *decoded) {
            EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
                << "control character " << static_cast<std::uint32_t>(cp);
            EXPECT_TRUE(InWindows1251(cp))
                << "not in Windows-1251: " << static_cast<std::uint32_t>(cp);
        }
    }
}

// Only the quoted texts mix Latin look-alikes into Cyrillic words; a Latin letter anywhere else is
// a typing slip that no reader would notice on screen but a search or a sort would.
TEST(EveryText, WrittenProseHasNoLatinLetters) {
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        for (int slot = 1; slot <= Resource::SlotCount; ++slot) {
            const std::string_view text = Resource::Statement(topic, slot);
            if (text != NoneFitsRow) {
                EXPECT_FALSE(HasLatinLetter(text)) << text;
            }
        }
    }
    for (int block = 1; block <= Resource::BlockCount; ++block) {
        for (int line = 1; line <= Resource::BlockLineCount; ++line) {
            const std::string text = WithoutKeyCaptions(
                Without(std::string(Resource::InstructionLine(block, line)), NoneFitsRow));
            EXPECT_FALSE(HasLatinLetter(text)) << Resource::InstructionLine(block, line);
        }
    }
}

TEST(EveryText, ExamplesAndPromptsFollowTheirPattern) {
    const std::array<std::string_view, Resource::ExampleCount> prefixes{"1. ", "2. ", "3. ", "4. ",
                                                                        "0. "};
    for (int k = 1; k <= Resource::ExampleCount; ++k)
        EXPECT_EQ(Resource::ExampleStatement(k).substr(0, 3),
                  prefixes[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(Length(Resource::PromptMost), Length(Resource::PromptLeast));
    EXPECT_NE(Resource::PromptMost, Resource::PromptLeast);
    EXPECT_NE(Resource::InstructionHeading(1), Resource::InstructionHeading(2));
}

struct BlockCase {
    int block;
    std::vector<int> emptyLines;
    // Paragraphs that quote the statement numbered 0, as [first, last] line ranges.
    std::vector<std::pair<int, int>> quotingNoneFits;
};

const std::array<BlockCase, Resource::BlockCount> Blocks{{
    {1, {6, 11, 15, 18, 21, 25}, {{1, 5}, {22, 24}}},
    {2, {5, 6, 11, 15, 18, 21, 25}, {{1, 4}, {22, 24}}},
}};

void PrintTo(const BlockCase& row, std::ostream* out) {
    *out << "block " << row.block;
}

class InstructionBlock : public testing::TestWithParam<BlockCase> {};

// The memo does not wrap: a line longer than its text area would be cut off at the right edge.
TEST_P(InstructionBlock, EmptyLinesWhereTheLayoutPutsThemAndNoLineTooLong) {
    constexpr std::size_t MemoColumns = 84;
    const BlockCase& c = GetParam();
    for (int line = 1; line <= Resource::BlockLineCount; ++line) {
        const std::string_view text = Resource::InstructionLine(c.block, line);
        const bool wantEmpty =
            std::find(c.emptyLines.begin(), c.emptyLines.end(), line) != c.emptyLines.end();
        EXPECT_EQ(text.empty(), wantEmpty) << "line " << line;
        EXPECT_LE(Length(text), MemoColumns) << text;
    }
}

TEST_P(InstructionBlock, QuotesTheNoneFitsRowWhereItExplainsIt) {
    for (const auto& [first, last] : GetParam().quotingNoneFits) {
        bool quoted = false;
        for (int line = first; line <= last; ++line)
            quoted =
                quoted || Resource::InstructionLine(GetParam().block, line).find(NoneFitsRow) !=
                              std::string_view::npos;
        EXPECT_TRUE(quoted) << "lines " << first << " to " << last;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPages, InstructionBlock, testing::ValuesIn(Blocks),
                         [](const testing::TestParamInfo<BlockCase>& row) {
                             return "Block" + std::to_string(row.param.block);
                         });

// The word in capitals that tells the passes apart is the one the prompt of that pass carries.
TEST(InstructionPages, NameTheWordOfTheirPassInCapitals) {
    std::string_view most = Resource::PromptMost;
    std::string_view least = Resource::PromptLeast;
    std::size_t start = 0;
    while (start < most.size() && most[start] == least[start])
        ++start;
    start = most.rfind(' ', start) + 1;
    const std::size_t end = most.find(' ', start);
    const std::string_view mostWord = most.substr(start, end - start);
    const std::string_view leastWord = least.substr(start, least.find(' ', start) - start);
    ASSERT_FALSE(mostWord.empty());

    const auto blockHolds = [](int block, std::string_view word) {
        for (int line = 1; line <= Resource::BlockLineCount; ++line)
            if (Resource::InstructionLine(block, line).find(word) != std::string_view::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(blockHolds(1, mostWord));
    EXPECT_FALSE(blockHolds(1, leastWord));
    EXPECT_TRUE(blockHolds(2, leastWord));
    EXPECT_FALSE(blockHolds(2, mostWord));
}

TEST(InstructionPages, ShareEverythingAfterTheirOpening) {
    for (int line = 7; line <= Resource::BlockLineCount; ++line)
        EXPECT_EQ(Resource::InstructionLine(1, line), Resource::InstructionLine(2, line))
            << "line " << line;
    EXPECT_NE(Resource::InstructionLine(1, 1), Resource::InstructionLine(2, 1));
}

} // namespace

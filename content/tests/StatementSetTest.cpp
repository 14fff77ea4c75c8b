// The statements as one set, the way a reader who meets the topics in any order sees them: the
// same statement twice, a sentence opening that keeps coming back, and the rows each statement
// takes on the topic page. A check of one topic at a time misses the first two, and a glance at
// the screen misses a statement one character too long for its row.
#include "content/Resource.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A row of the topic page holds 74 characters where text is laid out in whole pixels: 973 px of
// the row font at 13 px a character.
constexpr std::size_t RowColumns = 74;
constexpr std::size_t Shortest = 24;
constexpr std::size_t Longest = 152;
// No three opening words may start more than this many statements. The set has no opening twice;
// two may meet by chance in natural sentences, a third is a skeleton the reader starts to notice.
constexpr int OpeningLimit = 2;

// The texts are valid UTF-8 (the structure test checks that); characters are what the row shows.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

// Lower case, every mark other than a letter or a digit read as a space, runs of spaces as one:
// "Из-за мелочей," and "из за мелочей" are the same words to a reader.
std::vector<std::u32string> Words(std::string_view text) {
    std::vector<std::u32string> words(1);
    for (char32_t cp : Decode(text)) {
        if (cp >= U'А' && cp <= U'Я')
            cp += U'а' - U'А';
        else if (cp == U'Ё')
            cp = U'ё';
        const bool letter = (cp >= U'а' && cp <= U'я') || cp == U'ё' ||
                            (cp >= U'0' && cp <= U'9') || (cp >= U'a' && cp <= U'z') ||
                            (cp >= U'A' && cp <= U'Z');
        if (letter)
            words.back().push_back(cp);
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

std::u32string Joined(const std::vector<std::u32string>& words, std::size_t count) {
    std::u32string out;
    for (std::size_t k = 0; k < count && k < words.size(); ++k)
        out += (k == 0 ? U"" : U" ") + words[k];
    return out;
}

// Rows a text takes when wrapped at its spaces into lines of RowColumns characters; a space where
// a line breaks takes no room, as in the label.
int Rows(std::string_view text) {
    const std::u32string all = Decode(text);
    int rows = 1;
    std::size_t used = 0;
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(U' ', start);
        if (end == std::u32string::npos)
            end = all.size();
        const std::size_t word = end - start;
        if (used > 0 && used + 1 + word > RowColumns) {
            ++rows;
            used = word;
        } else {
            used += (used > 0 ? 1 : 0) + word;
        }
        start = end + 1;
    }
    return rows;
}

struct Place {
    int topic;
    int slot;
};

std::ostream& operator<<(std::ostream& out, const Place& at) {
    return out << at.topic << "." << at.slot;
}

// Every numbered statement, the statement numbered 0 left out: it is the same in every topic.
std::vector<Place> Numbered() {
    std::vector<Place> places;
    for (int topic = 1; topic <= Resource::TopicCount; ++topic)
        for (int slot = 1; slot < Resource::FilledSlots(topic); ++slot)
            places.push_back({topic, slot});
    return places;
}

std::vector<std::u32string> BodyWords(Place at) {
    const std::string_view text = Resource::Statement(at.topic, at.slot);
    return Words(text.substr(text.find(' ') + 1));
}

// Where the rows of a topic differ from one row a statement: the one statement long enough to wrap.
struct RowCase {
    int topic;
    int slot;
    int rows;
};

constexpr std::array<RowCase, 1> Wrapping{{{22, 6, 3}}};

int RowsExpected(Place at) {
    for (const RowCase& row : Wrapping)
        if (row.topic == at.topic && row.slot == at.slot)
            return row.rows;
    return 1;
}

class StatementRows : public testing::TestWithParam<int> {};

TEST_P(StatementRows, EachStatementWithinTheLengthsAndOnTheRowsTheLayoutGivesIt) {
    const int topic = GetParam();
    for (int slot = 1; slot < Resource::FilledSlots(topic); ++slot) {
        const std::string_view text = Resource::Statement(topic, slot);
        const std::size_t length = Decode(text).size();
        EXPECT_GE(length, Shortest) << text;
        EXPECT_LE(length, Longest) << text;
        EXPECT_EQ(Rows(text), RowsExpected({topic, slot})) << length << " characters: " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTopics, StatementRows, testing::Range(1, Resource::TopicCount + 1),
                         [](const testing::TestParamInfo<int>& row) {
                             return "Topic" + std::to_string(row.param);
                         });

TEST(StatementSet, NoTwoAlikeOnceCaseSpacesAndPunctuationAreIgnored) {
    std::map<std::u32string, Place> seen;
    for (const Place at : Numbered()) {
        const auto [first, inserted] = seen.emplace(Joined(BodyWords(at), SIZE_MAX), at);
        EXPECT_TRUE(inserted) << at << " says what " << first->second << " says";
    }
}

TEST(StatementSet, NoThreeWordOpeningStartsMoreThanAFew) {
    std::map<std::u32string, std::vector<Place>> byOpening;
    for (const Place at : Numbered())
        byOpening[Joined(BodyWords(at), 3)].push_back(at);
    for (const auto& [opening, places] : byOpening) {
        std::string where;
        for (const Place at : places)
            where += ' ' + std::to_string(at.topic) + '.' + std::to_string(at.slot);
        EXPECT_LE(static_cast<int>(places.size()), OpeningLimit) << "one opening starts" << where;
    }
}

} // namespace

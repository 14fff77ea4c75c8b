// Every text an examination shows: the statements of the 25 topics, their titles, the two
// instruction blocks with their headings, the two prompts of the topic page and the captions of
// the sample rows. Constant tables, UTF-8, each text encodable in Windows-1251. Not for anything
// that changes at run time: nothing here is ever written.
#pragma once

#include <array>
#include <string_view>

namespace Resource {

inline constexpr int TopicCount = 25;
inline constexpr int SlotCount = 20;
inline constexpr int BlockCount = 2;
inline constexpr int BlockLineCount = 27;
inline constexpr int ExampleCount = 5;

// The last filled slot of every topic: the statement numbered 0.
inline constexpr std::string_view NoneFitsRow = "0. Hи oднo из oпpeдeлeний кo мнe нe пoдxoдит.";

// Row t-1, column s-1 is topic t, slot s; an empty text is a slot past the topic's last statement.
extern const std::array<std::array<std::string_view, SlotCount>, TopicCount> TopicStatements;
extern const std::array<std::string_view, TopicCount> TopicTitles;
// Entries 0..26 are block 1, entries 27..53 block 2; an empty text is an empty line.
extern const std::array<std::string_view, BlockCount * BlockLineCount> InstructionLines;
extern const std::array<std::string_view, BlockCount> InstructionHeadings;
extern const std::array<std::string_view, ExampleCount> ExampleStatements;
extern const std::string_view PromptMost;
extern const std::string_view PromptLeast;

// Lookups; every index counts from 1 and callers keep it in range.
std::string_view Statement(int topic, int slot);
std::string_view TopicTitle(int topic);
std::string_view InstructionHeading(int block);
std::string_view InstructionLine(int block, int line);
std::string_view ExampleStatement(int k);
// n(t): the number of filled slots of a topic, the statement numbered 0 included.
int FilledSlots(int topic);

} // namespace Resource

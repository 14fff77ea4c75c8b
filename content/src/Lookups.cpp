#include "content/Resource.h"

namespace Resource {

std::string_view Statement(int topic, int slot) {
    return TopicStatements[static_cast<std::size_t>(topic - 1)][static_cast<std::size_t>(slot - 1)];
}

std::string_view TopicTitle(int topic) {
    return TopicTitles[static_cast<std::size_t>(topic - 1)];
}

std::string_view InstructionHeading(int block) {
    return InstructionHeadings[static_cast<std::size_t>(block - 1)];
}

std::string_view InstructionLine(int block, int line) {
    return InstructionLines[static_cast<std::size_t>((block - 1) * BlockLineCount + (line - 1))];
}

std::string_view ExampleStatement(int k) {
    return ExampleStatements[static_cast<std::size_t>(k - 1)];
}

int FilledSlots(int topic) {
    int n = 0;
    while (n < SlotCount && !Statement(topic, n + 1).empty())
        ++n;
    return n;
}

} // namespace Resource

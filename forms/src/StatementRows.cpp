#include "forms/StatementRows.h"

namespace forms {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The longest run of whole characters from `begin` that fits, at least one character.
std::size_t CharactersThatFit(std::string_view text, std::size_t begin, std::size_t end,
                              int lineWidth, const WidthOf& width) {
    std::size_t fitted = begin;
    for (std::size_t next = begin + 1; next <= end; ++next) {
        if (next < end && IsContinuation(text[next]))
            continue;
        if (fitted != begin && width(text.substr(begin, next - begin)) > lineWidth)
            break;
        fitted = next;
    }
    return fitted;
}

} // namespace

int RowHeight(int lines) {
    const RowTemplate& row = StatementRow();
    if (lines <= 1)
        return row.oneLine;
    return row.twoLines + row.furtherLine * (lines - 2);
}

std::vector<std::size_t> LineStarts(std::string_view text, int lineWidth, const WidthOf& width) {
    std::vector<std::size_t> starts{0};
    std::size_t begin = 0;
    while (begin < text.size() && width(text.substr(begin)) > lineWidth) {
        // The last break whose line still fits, or the first word alone when none does.
        std::size_t lineEnd = std::string_view::npos;
        for (std::size_t space = text.find(' ', begin); space != std::string_view::npos;
             space = text.find(' ', space + 1)) {
            if (space == begin)
                continue;
            if (lineEnd != std::string_view::npos &&
                width(text.substr(begin, space - begin)) > lineWidth)
                break;
            lineEnd = space;
        }
        std::size_t next = 0;
        if (lineEnd == std::string_view::npos ||
            width(text.substr(begin, lineEnd - begin)) > lineWidth) {
            // A word wider than the line: as many of its characters as fit.
            const std::size_t wordEnd = lineEnd == std::string_view::npos ? text.size() : lineEnd;
            next = CharactersThatFit(text, begin, wordEnd, lineWidth, width);
        } else {
            next = lineEnd;
        }
        while (next < text.size() && text[next] == ' ')
            ++next;
        if (next >= text.size())
            break;
        starts.push_back(next);
        begin = next;
    }
    return starts;
}

std::vector<std::string_view> Lines(std::string_view text, int lineWidth, const WidthOf& width) {
    const std::vector<std::size_t> starts = LineStarts(text, lineWidth, width);
    std::vector<std::string_view> lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        std::string_view line = text.substr(starts[i], end - starts[i]);
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::array<RowPlace, RowCount> StackRows(const std::array<int, RowCount>& lines) {
    const RowTemplate& row = StatementRow();
    std::array<RowPlace, RowCount> places{};
    int top = row.firstTop;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (lines[k] <= 0)
            continue;
        const int height = RowHeight(lines[k]);
        places[k] = {true, top, height, lines[k]};
        top += height + row.gap;
    }
    return places;
}

} // namespace forms

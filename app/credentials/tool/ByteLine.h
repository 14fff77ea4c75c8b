// One line of bytes from the tool's input, the same on every platform: a line end of "\n" or
// "\r\n", at most kMaxLine bytes kept, and a longer line read to its end and refused whole.
#pragma once

#include "Console.h"

namespace console {

// `next(c)` stores the input's next byte in `c`, or returns false where the input ends.
template <typename NextByte> Line GatherLine(NextByte next) {
    Line line{LineStatus::End, {}};
    bool anything = false;
    for (char c = 0; next(c);) {
        anything = true;
        if (c == '\n') {
            break;
        }
        if (line.text.size() < kMaxLine) {
            line.text.push_back(c);
        } else {
            line.status = LineStatus::TooLong; // keep reading to the end of the line
        }
    }
    if (line.status == LineStatus::TooLong) {
        line.text.clear();
        return line;
    }
    if (anything) {
        line.status = LineStatus::Read;
    }
    if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
    }
    return line;
}

} // namespace console

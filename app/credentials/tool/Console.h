// Line input for viderur-operator: from a terminal, with the echo off for passwords, or from a
// pipe or file. Only standard input is read; prompts go to standard error, on a terminal only.
#pragma once

#include <cstddef>
#include <string>

namespace console {

inline constexpr std::size_t kMaxLine = 4096; // bytes; longer lines are refused, not cut

enum class LineStatus { Read, End, TooLong };

struct Line {
    LineStatus status;
    std::string text; // without the line end
};

[[nodiscard]] bool InputIsTerminal();

// Reads one line. On a terminal the prompt is shown first; with `hidden`, the echo is off before
// the prompt appears, so nothing typed after it is shown, and the terminal is restored afterwards,
// also when the program is interrupted meanwhile. End: the input ended before anything was read.
[[nodiscard]] Line ReadLine(const char* prompt, bool hidden);

} // namespace console

// What a capture of the sound output heard: the bursts of sound in raw 16-bit mono samples, each
// with its start, its length and the strength of a few tones in its first moments, which tells
// the start cue (opening on E5) from the finish cue (opening on G5).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xdrive {

struct Burst {
    double startSeconds = 0;
    double lengthSeconds = 0;
    double e5 = 0; // relative strength of 659.26 Hz over the first 120 ms
    double g5 = 0; // of 783.99 Hz
};

std::vector<int16_t> ReadRawS16(const std::string& path);
// Sound is any 10 ms window louder than about -60 dBFS; gaps under 150 ms join two parts.
std::vector<Burst> FindBursts(const std::vector<int16_t>& samples, int rate);

} // namespace xdrive

// Reading the one thing a WAVE file's decoder does not report exactly: the `fact` chunk's sample
// count, which for block-coded formats (Microsoft ADPCM) is shorter than the whole blocks decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace workstation {

// The frame count in the `fact` chunk of a RIFF/WAVE image, or nothing when the image has none or
// is not a well-formed RIFF/WAVE file.
std::optional<std::uint32_t> WaveFactFrames(std::span<const unsigned char> image);

} // namespace workstation

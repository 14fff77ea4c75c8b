// Pure calculations behind the desktop operations, kept apart so they can be tested alone.
#pragma once

#include <cstdint>

namespace workstation {

// Normalised absolute coordinate (0..65535) of pixel p on an axis of `extent` pixels:
// 65535 / extent first, then times p, rounded to nearest with halves to even.
std::int32_t NormalisedCoordinate(std::uint16_t p, int extent);

} // namespace workstation

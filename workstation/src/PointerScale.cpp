#include "workstation/PointerScale.h"

#include <cfenv>
#include <cmath>

namespace workstation {

std::int32_t NormalisedCoordinate(std::uint16_t p, int extent) {
    if (extent <= 0)
        return 0;
    const double q = 65535.0 / static_cast<double>(extent);
    // nearbyint rounds in the current mode, which is to nearest with ties to even unless changed.
    return static_cast<std::int32_t>(std::nearbyint(q * static_cast<double>(p)));
}

} // namespace workstation

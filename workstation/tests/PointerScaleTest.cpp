#include "workstation/PointerScale.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ScaleCase {
    const char* name;
    int width, height;
    std::uint16_t x, y;
    std::int32_t dx, dy;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(PointerScale, NormalisesBothAxes) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(workstation::NormalisedCoordinate(c.x, c.width), c.dx);
    EXPECT_EQ(workstation::NormalisedCoordinate(c.y, c.height), c.dy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerScale,
    testing::Values(
        // 65535 / 1024 * 512 is 32767.5 exactly: the half goes to the even neighbour.
        ScaleCase{"centre_1024x768_half_to_even", 1024, 768, 512, 384, 32768, 32768},
        ScaleCase{"far_corner_1024x768", 1024, 768, 1024, 768, 65535, 65535},
        ScaleCase{"far_corner_1920x1080", 1920, 1080, 1920, 1080, 65535, 65535},
        ScaleCase{"far_corner_1366x768", 1366, 768, 1366, 768, 65535, 65535},
        ScaleCase{"origin_1024x768", 1024, 768, 0, 0, 0, 0},
        ScaleCase{"origin_1920x1080", 1920, 1080, 0, 0, 0, 0},
        ScaleCase{"origin_800x600", 800, 600, 0, 0, 0, 0},
        ScaleCase{"origin_1x1", 1, 1, 0, 0, 0, 0},
        // Division first: 65535 / 3 * 1 is 21845 exactly; 65535 / 1920 * 1 rounds 34.13 down.
        ScaleCase{"one_pixel_in", 1920, 3, 1, 1, 34, 21845},
        ScaleCase{"no_screen_gives_origin", 0, -1, 10, 10, 0, 0}),
    [](const testing::TestParamInfo<ScaleCase>& row) { return row.param.name; });

} // namespace

#include "workstation/KeyboardLayouts.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using workstation::PlanLayoutSwitch;
using workstation::XkbLayoutFor;

TEST(XkbLayoutFor, MapsTheTwoIdentifiersOnly) {
    EXPECT_EQ(XkbLayoutFor("00000409"), "us");
    EXPECT_EQ(XkbLayoutFor("00000419"), "ru");
    EXPECT_EQ(XkbLayoutFor("00000407"), std::nullopt);
    EXPECT_EQ(XkbLayoutFor("409"), std::nullopt);
    EXPECT_EQ(XkbLayoutFor(""), std::nullopt);
}

struct PlanCase {
    const char* name;
    const char* layouts;
    const char* variants;
    const char* wanted;
    bool possible;
    int group;
    bool add;
    const char* newLayouts;
    const char* newVariants;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(LayoutPlan, FindsOrAppendsTheGroup) {
    const PlanCase& c = GetParam();
    const auto plan = PlanLayoutSwitch(c.layouts, c.variants, c.wanted);
    ASSERT_EQ(plan.has_value(), c.possible);
    if (!plan)
        return;
    EXPECT_EQ(plan->group, c.group);
    EXPECT_EQ(plan->addLayout, c.add);
    EXPECT_EQ(plan->layouts, c.newLayouts);
    EXPECT_EQ(plan->variants, c.newVariants);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPlan,
    testing::Values(
        PlanCase{"present_first", "us", "", "us", true, 0, false, "us", ""},
        PlanCase{"present_second", "us,ru", "", "ru", true, 1, false, "us,ru", ""},
        PlanCase{"present_before_others", "ru,us,de", ",,", "us", true, 1, false, "ru,us,de", ",,"},
        PlanCase{"missing_appended", "us", "", "ru", true, 1, true, "us,ru", ""},
        PlanCase{"missing_after_two", "de,fr", "", "ru", true, 2, true, "de,fr,ru", ""},
        // Variants belong to their layouts by position; the new one gets the default variant.
        PlanCase{"variant_kept_aligned", "us,de", "dvorak,nodeadkeys", "ru", true, 2, true,
                 "us,de,ru", "dvorak,nodeadkeys,"},
        PlanCase{"short_variant_list_padded", "us,de", "dvorak", "ru", true, 2, true, "us,de,ru",
                 "dvorak,,"},
        PlanCase{"no_names_means_default_us", "", "", "ru", true, 1, true, "us,ru", ""},
        PlanCase{"no_names_us_is_there", "", "", "us", true, 0, false, "us", ""},
        PlanCase{"four_groups_full", "us,de,fr,gb", "", "ru", false, 0, false, "", ""},
        PlanCase{"four_groups_present", "us,de,fr,ru", "", "ru", true, 3, false, "us,de,fr,ru", ""},
        // Layout names compare whole, not as prefixes.
        PlanCase{"similar_name_is_different", "rus", "", "ru", true, 1, true, "rus,ru", ""}),
    [](const testing::TestParamInfo<PlanCase>& row) { return row.param.name; });

} // namespace

#include "workstation/KeyboardLayouts.h"

#include <vector>

namespace workstation {

namespace {

std::vector<std::string_view> SplitList(std::string_view list) {
    std::vector<std::string_view> items;
    if (list.empty())
        return items;
    for (;;) {
        const auto comma = list.find(',');
        items.push_back(list.substr(0, comma));
        if (comma == std::string_view::npos)
            return items;
        list.remove_prefix(comma + 1);
    }
}

} // namespace

std::optional<std::string_view> XkbLayoutFor(std::string_view identifier) {
    if (identifier == "00000409")
        return "us";
    if (identifier == "00000419")
        return "ru";
    return std::nullopt;
}

std::optional<LayoutPlan> PlanLayoutSwitch(std::string_view layouts, std::string_view variants,
                                           std::string_view layout) {
    auto names = SplitList(layouts);
    // A keymap without names is XKB's default of one group, which is `us`.
    const std::string_view known = names.empty() ? std::string_view("us") : layouts;
    if (names.empty())
        names.push_back(known);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == layout)
            return LayoutPlan{static_cast<int>(i), false, std::string(known),
                              std::string(variants)};
    }
    if (names.size() >= kMaxXkbGroups)
        return std::nullopt;

    LayoutPlan plan;
    plan.group = static_cast<int>(names.size());
    plan.addLayout = true;
    plan.layouts = std::string(known) + "," + std::string(layout);
    // Variants pair with layouts by position, so pad the list to the old group count first.
    auto variantList = SplitList(variants);
    variantList.resize(names.size());
    for (const std::string_view v : variantList) {
        plan.variants += v;
        plan.variants += ',';
    }
    if (plan.variants.find_first_not_of(',') == std::string::npos)
        plan.variants.clear();
    return plan;
}

} // namespace workstation

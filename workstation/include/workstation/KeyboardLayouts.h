// How an 8-digit keyboard layout identifier becomes an XKB group: the name of the layout, and
// where it sits in the keymap's comma-separated layout list (adding it at the end when missing,
// as setxkbmap would). Pure string work, so the decisions are tested without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace workstation {

// The XKB layout of an identifier: "00000409" is "us", "00000419" is "ru"; others have none.
std::optional<std::string_view> XkbLayoutFor(std::string_view identifier);

// XKB keeps at most four groups.
inline constexpr int kMaxXkbGroups = 4;

struct LayoutPlan {
    int group = 0;          // the group to lock
    bool addLayout = false; // true: load the keymap described by `layouts` / `variants` first
    std::string layouts;    // the layout list after the change
    std::string variants;   // the variant list, kept aligned with `layouts`
};

// Where `layout` is, or will be, in the keymap described by the two comma-separated lists.
// No plan when the layout is missing and the keymap already holds four groups.
std::optional<LayoutPlan> PlanLayoutSwitch(std::string_view layouts, std::string_view variants,
                                           std::string_view layout);

} // namespace workstation

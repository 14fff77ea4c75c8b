// What the examined person of the acceptance runs ticks at each of the 50 steps: the same plan
// for the Linux program, for the Windows program under Wine, and for the offscreen pictures of
// the Qt window that the Windows program's screens are compared with. Plain data, no toolkit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace xdrive {

// The answers of one step: refused attempts first (each a set of picks to toggle before an
// Enter that must be refused), then the picks ticked for the accepted Enter. Slot n stands for
// the statement numbered 0; negative numbers count from the end (-1 is slot n).
struct Plan {
    std::vector<std::vector<int>> refused;
    std::vector<int> accepted;
};

inline Plan PlanFor(int step) {
    switch (step) {
    case 1:
        return {{{}}, {1}}; // none ticked first
    case 2:
        return {{}, {1, 2}};
    case 3:
        return {{}, {2, 4, 6}};
    case 4:
        return {{}, {-1}}; // only the statement numbered 0
    case 5:
        return {{{1, 2, 19, 20}}, {-2}}; // four refused, then only row 19
    case 6:
        return {{}, {3, 3, 1}}; // ticked and unticked again
    case 26:
        return {{{}}, {-1}};
    case 27:
        return {{{1, 2, 3, 4}}, {-3}}; // untick the 4th again: 1, 2, 3
    case 50:
        return {{{1, 2, 3, -1}}, {-1}}; // four with 0, then three
    default:
        break;
    }
    const int k = step % 3 + 1;
    std::vector<int> picks;
    for (int i = 0; i < k; ++i)
        picks.push_back(1 + (step * 3 + i * 4) % 10);
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    if (step % 7 == 0)
        picks.back() = -1;
    return {{}, picks};
}

// The slot a pick means in a topic of n rows.
inline int Slot(int pick, int n) {
    return pick > 0 ? pick : n + 1 + pick;
}

// What the examined person types for the subject details.
inline constexpr std::string_view SubjectCode = "4711";
inline constexpr std::string_view SubjectName = "Иванова А.Б.";

// The screens that are set beside the same screens of the other front end, and the moment of
// the run each is taken at: a step's topic as first shown, or its first refused Enter.
enum class Moment : std::uint8_t {
    Start,
    SubjectDetails,
    SubjectTyped,
    FirstInstruction,
    TopicShown,
    TopicRefused,
    SecondInstruction,
    ThankYou,
};

struct ComparedScreen {
    std::string_view name;
    Moment moment;
    int step = 0;
};

inline constexpr ComparedScreen ComparedScreens[] = {
    {"start", Moment::Start},
    {"subject-details", Moment::SubjectDetails},
    {"subject-typed", Moment::SubjectTyped},
    {"instruction-1", Moment::FirstInstruction},
    {"topic-1", Moment::TopicShown, 1},           // every statement on one line
    {"topic-1-refused", Moment::TopicRefused, 1}, // nothing ticked
    {"topic-5-refused", Moment::TopicRefused, 5}, // four ticked
    {"topic-22", Moment::TopicShown, 22},         // a statement of three lines
    {"instruction-2", Moment::SecondInstruction},
    {"pass-2-topic-1", Moment::TopicShown, 26},
    {"thank-you", Moment::ThankYou},
};

// The compared screen taken at that moment, or null.
inline const ComparedScreen* ComparedAt(Moment moment, int step = 0) {
    for (const ComparedScreen& s : ComparedScreens)
        if (s.moment == moment && s.step == step)
            return &s;
    return nullptr;
}

} // namespace xdrive

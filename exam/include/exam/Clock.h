// The two clock readings the examination takes: the time of day (kept as the start of a step)
// and a monotonic count of milliseconds (for durations, immune to midnight and clock changes).
#pragma once

#include <cstdint>

namespace exam {

struct TimeOfDay {
    std::uint16_t hour = 0; // 0..23
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual TimeOfDay Now() const = 0;
    [[nodiscard]] virtual std::int64_t MonotonicMs() const = 0;
};

// The machine's clock: local time of day and std::chrono::steady_clock.
class SystemClock final : public Clock {
public:
    [[nodiscard]] TimeOfDay Now() const override;
    [[nodiscard]] std::int64_t MonotonicMs() const override;
};

} // namespace exam

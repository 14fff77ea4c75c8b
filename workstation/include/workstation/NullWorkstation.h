// A desktop that cannot be taken over: every operation does nothing but note that it was asked
// for. Used offscreen, on window systems without these facilities, and by tests that check which
// operations were asked for and in what order.
#pragma once

#include "exam/Workstation.h"

#include <string>
#include <vector>

namespace workstation {

class NullWorkstation final : public exam::Workstation {
public:
    void PlayCue(std::string_view name) override {
        calls_.push_back("PlayCue(" + std::string(name) + ")");
    }
    void SwitchKeyboardLayout(std::string_view id) override {
        calls_.push_back("SwitchKeyboardLayout(" + std::string(id) + ")");
    }
    void HideTaskbar() override { calls_.emplace_back("HideTaskbar()"); }
    void ExpandWorkArea() override { calls_.emplace_back("ExpandWorkArea()"); }
    void MoveCursorTo(std::uint16_t x, std::uint16_t y) override {
        calls_.push_back("MoveCursorTo(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }

    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

} // namespace workstation

// What the real calls do to the desktop, checked by reading it back in the same process (Wine
// keeps a changed work area per process). Wine cannot switch keyboard layouts under X11, so the
// layout is only checked through the recorder.
#include "workstation/Win32Workstation.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace workstation {
namespace {

RECT WorkArea() {
    RECT area{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

RECT WholeScreen() {
    return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

void ShrinkWorkArea() {
    RECT smaller = WholeScreen();
    smaller.bottom -= 40;
    ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &smaller, 0);
    ASSERT_EQ(WorkArea().bottom, smaller.bottom) << "the work area cannot be changed here";
}

#define EXPECT_RECT_EQ(actual, expected)                                                           \
    do {                                                                                           \
        const RECT a = (actual), e = (expected);                                                   \
        EXPECT_EQ(a.left, e.left);                                                                 \
        EXPECT_EQ(a.top, e.top);                                                                   \
        EXPECT_EQ(a.right, e.right);                                                               \
        EXPECT_EQ(a.bottom, e.bottom);                                                             \
    } while (false)

TEST(DesktopEffects, HideTaskbarHidesTheTrayAndFreesTheWholeScreen) {
    // Wine's desktop process makes the taskbar window shortly after the first program starts.
    HWND tray = nullptr;
    for (int i = 0; i < 200 && tray == nullptr; ++i) {
        tray = ::FindWindowA("Shell_TrayWnd", nullptr);
        if (tray == nullptr)
            ::Sleep(25);
    }
    ASSERT_NE(tray, nullptr) << "no taskbar window to hide";
    ::ShowWindow(tray, SW_SHOW);
    ASSERT_TRUE(::IsWindowVisible(tray));
    ShrinkWorkArea();

    MakeWin32Workstation()->HideTaskbar();

    EXPECT_FALSE(::IsWindowVisible(tray));
    EXPECT_RECT_EQ(WorkArea(), WholeScreen());
}

TEST(DesktopEffects, ExpandWorkAreaAloneGivesTheWholeScreen) {
    ShrinkWorkArea();
    MakeWin32Workstation()->ExpandWorkArea();
    EXPECT_RECT_EQ(WorkArea(), WholeScreen());
}

struct Spot {
    const char* name;
    // Fractions of the screen, so the cases hold at any resolution.
    double fx;
    double fy;
};

class CursorMove : public testing::TestWithParam<Spot> {};

TEST_P(CursorMove, PointerEndsWithinOnePixel) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    const auto x = static_cast<std::uint16_t>(GetParam().fx * (width - 1));
    const auto y = static_cast<std::uint16_t>(GetParam().fy * (height - 1));
    // Start elsewhere, so a move that does nothing cannot pass.
    ::SetCursorPos(width / 3 + 7, height / 3 + 5);

    MakeWin32Workstation()->MoveCursorTo(x, y);

    POINT at{};
    ASSERT_TRUE(::GetCursorPos(&at));
    EXPECT_LE(std::abs(at.x - x), 1) << "x " << at.x << " for " << x;
    EXPECT_LE(std::abs(at.y - y), 1) << "y " << at.y << " for " << y;
}

INSTANTIATE_TEST_SUITE_P(Win32, CursorMove,
                         testing::Values(Spot{"TopLeft", 0, 0}, Spot{"Centre", 0.5, 0.5},
                                         Spot{"BottomRight", 1, 1}, Spot{"Off", 0.25, 0.75}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DesktopEffects, CuesAndLayoutsReturnAtOnceWhateverTheName) {
    // No audio device under test: only that nothing blocks, fails or throws.
    auto station = MakeWin32Workstation();
    station->PlayCue("ID_start");
    station->PlayCue("ID_Finish");
    station->PlayCue("no such cue");
    station->SwitchKeyboardLayout("00000419");
    station->SwitchKeyboardLayout("00000409");
    station->SwitchKeyboardLayout("not a layout");
    SUCCEED();
}

} // namespace
} // namespace workstation

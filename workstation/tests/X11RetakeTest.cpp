// The takeover holding while the desktop changes under it: a screen of another size, a panel that
// maps itself again (once, or as often as it is hidden), and a window manager and panel started
// after the takeover. Each time the panel must end hidden, the work area be the whole screen and a
// maximised window cover it.
#include "Desktop.h"
#include "workstation/X11Workstation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using desktop::WaitUntil;

std::vector<long> Whole(desktop::Size s) {
    return {0, 0, s.width, s.height};
}

// There, hidden, and let go of by the window manager (a map it is sent while it still holds the
// panel would be lost).
bool Hidden(unsigned long panel) {
    if (!desktop::Exists(panel) || desktop::IsMapped(panel))
        return false;
    if (!desktop::WindowManagerRuns())
        return true;
    const auto docks = desktop::Docks();
    return std::none_of(docks.begin(), docks.end(),
                        [&](const auto& d) { return d.window == panel; });
}

// Waits until the panel is hidden, the work area is the whole screen and the window's frame
// covers it (when a window manager frames it); on a timeout each part is checked, so the report
// names what did not hold.
void ExpectTakenOver(unsigned long panel, const QWidget* window) {
    const desktop::Size s = desktop::ScreenSize();
    const QRect screen(0, 0, static_cast<int>(s.width), static_cast<int>(s.height));
    const bool held = WaitUntil(
        [&] {
            return Hidden(panel) && desktop::WorkArea() == Whole(s) &&
                   (window == nullptr || window->frameGeometry() == screen);
        },
        5000);
    if (held)
        return;
    EXPECT_TRUE(Hidden(panel)) << "the panel is shown";
    EXPECT_EQ(desktop::WorkArea(), Whole(s));
    if (window != nullptr) {
        const QRect frame = window->frameGeometry();
        EXPECT_EQ(frame, screen) << "frame " << frame.width() << "x" << frame.height() << "+"
                                 << frame.x() << "+" << frame.y();
    }
}

class Retake : public testing::Test {
protected:
    void SetUp() override {
        panel_ = desktop::PanelWindow();
        ASSERT_NE(panel_, 0UL) << "no panel on this desktop";
        ws_.HideTaskbar();
        window_.showMaximized();
        ExpectTakenOver(panel_, &window_);
    }
    unsigned long panel_ = 0;
    workstation::X11Workstation ws_;
    QWidget window_;
};

// openbox with a tint2 panel, which maps itself again whenever the screen changes size.
TEST_F(Retake, ScreenOfAnotherSize) {
    for (const desktop::Size size : {desktop::Size{800, 600}, desktop::Size{1024, 768}}) {
        desktop::WatchMaps();
        ASSERT_TRUE(desktop::ResizeScreen(size.width, size.height));
        ASSERT_TRUE(WaitUntil([&] { return desktop::MappedSinceWatch(panel_); }))
            << "the panel did not show itself at " << size.width << "x" << size.height;
        ExpectTakenOver(panel_, &window_);
    }
}

TEST_F(Retake, PanelMappedAgain) {
    // Twice: the watch holds after its first retake.
    for (int round = 0; round < 2; ++round) {
        desktop::WatchMaps();
        desktop::MapWindow(panel_);
        ASSERT_TRUE(WaitUntil([&] { return desktop::MappedSinceWatch(panel_); }));
        ExpectTakenOver(panel_, &window_);
    }
}

// A bare X server (no window manager, whose framing would unmap the panel too): a panel that
// shows itself again as soon as it is hidden is hidden each time, but no more than five times in
// any second, so neither program keeps the other busy.
TEST(StubbornPanel, IsHiddenEachTimeAtAMeasuredPace) {
    const unsigned long stubborn = desktop::CreateWindow(true);
    workstation::X11Workstation ws;
    ws.HideTaskbar();
    int shown = 0;
    QElapsedTimer fight;
    fight.start();
    WaitUntil(
        [&] {
            if (!desktop::IsMapped(stubborn)) {
                desktop::MapWindow(stubborn);
                ++shown;
            }
            return fight.elapsed() > 1500;
        },
        5000);
    // Hidden by the takeover, then five times at once, then five more a second later.
    EXPECT_GE(shown, 7) << "the panel was not hidden again after the first few times";
    EXPECT_LE(shown, 11) << "the panel was hidden as fast as it showed itself";
    ExpectTakenOver(stubborn, nullptr);
}

// A bare X server: the program takes over an empty desktop, then a window manager and a panel
// start, then the window manager is killed and started again.
class LateWindowManager : public testing::Test {
protected:
    void TearDown() override {
        for (QProcess* p : {&panel_, &windowManager_}) {
            p->terminate();
            if (!p->waitForFinished(2000))
                p->kill();
            p->waitForFinished(2000);
        }
    }
    // Started, and done with the work area, which it works out last.
    bool StartWindowManager() {
        windowManager_.start(QStringLiteral("openbox"), {});
        return WaitUntil(
            [] { return desktop::WindowManagerRuns() && !desktop::WorkArea().empty(); }, 10000);
    }
    QProcess windowManager_;
    QProcess panel_;
};

TEST_F(LateWindowManager, PanelStartedAfterTheTakeoverIsHidden) {
    ASSERT_EQ(desktop::PanelWindow(), 0UL);
    workstation::X11Workstation ws;
    ws.HideTaskbar();
    QWidget window;
    window.showMaximized();

    ASSERT_TRUE(desktop::WorkArea().empty());
    ASSERT_TRUE(StartWindowManager()) << "openbox did not start";
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("tint2rc")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("panel_items = T\npanel_size = 100% 30\npanel_position = bottom center "
                 "horizontal\nstrut_policy = follow_size\nautohide = 0\n");
    config.close();
    desktop::WatchMaps();
    panel_.start(QStringLiteral("tint2"), {QStringLiteral("-c"), config.fileName()});
    unsigned long panel = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            panel = desktop::PanelWindow();
            return panel != 0 && desktop::MappedSinceWatch(panel);
        },
        10000))
        << "tint2 did not start";
    ExpectTakenOver(panel, &window);

    windowManager_.kill();
    windowManager_.waitForFinished();
    ASSERT_TRUE(WaitUntil([] { return !desktop::WindowManagerRuns(); }));
    ASSERT_TRUE(StartWindowManager()) << "openbox did not start again";
    ExpectTakenOver(panel, &window);
}

} // namespace

// The X11 backend against a real X server, window manager and panel (see tools/xdesktop.sh).
// Each suite expects the desktop its CTest entry starts; the suite names say which.
#include "Desktop.h"
#include "workstation/Factory.h"
#include "workstation/NullWorkstation.h"
#include "workstation/X11Workstation.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

#include <X11/keysym.h>

namespace {

using desktop::WaitUntil;

const std::vector<long> kWholeScreen = {0, 0, 1024, 768};

bool AnyDockMapped() {
    for (const auto& dock : desktop::Docks())
        if (dock.mapped)
            return true;
    return false;
}

// openbox with a tint2 panel at the bottom.
TEST(Panel, HidingThePanelGivesAMaximisedWindowTheWholeScreen) {
    ASSERT_EQ(desktop::WorkArea(), (std::vector<long>{0, 0, 1024, 738}));
    ASSERT_TRUE(AnyDockMapped());

    workstation::X11Workstation ws;
    ws.HideTaskbar();
    EXPECT_FALSE(AnyDockMapped());
    EXPECT_TRUE(WaitUntil([] { return desktop::WorkArea() == kWholeScreen; }));

    QWidget window;
    window.showMaximized();
    EXPECT_TRUE(WaitUntil([&] { return window.frameGeometry() == QRect(0, 0, 1024, 768); }))
        << "frame " << window.frameGeometry().width() << "x" << window.frameGeometry().height()
        << "+" << window.frameGeometry().x() << "+" << window.frameGeometry().y();

    // The panel does not come back by itself, and the close sets the whole screen once more.
    QTest::qWait(300);
    EXPECT_FALSE(AnyDockMapped());
    ws.ExpandWorkArea();
    EXPECT_EQ(desktop::WorkArea(), kWholeScreen);
}

// The window manager writes the work area itself for a while after it starts; a test's own
// value is set once the window manager keeps it.
bool SetLastingWorkArea(const std::vector<long>& area) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        desktop::SetWorkArea(area[0], area[1], area[2], area[3]);
        QTest::qWait(300);
        if (desktop::WorkArea() == area)
            return true;
    }
    return false;
}

// openbox without a panel: nothing to hide, and the work area stays as it was until the close.
TEST(NoPanel, WorkAreaIsLeftAloneUntilTheClose) {
    ASSERT_TRUE(desktop::Docks().empty());
    ASSERT_TRUE(SetLastingWorkArea({0, 0, 1000, 700}));

    workstation::X11Workstation ws;
    ws.HideTaskbar();
    QTest::qWait(200);
    EXPECT_EQ(desktop::WorkArea(), (std::vector<long>{0, 0, 1000, 700}));

    ws.ExpandWorkArea();
    EXPECT_EQ(desktop::WorkArea(), kWholeScreen);
}

// No window manager: the panel is a plain child of the root, and only docks are hidden.
TEST(BareX, DocksAmongTheRootsChildrenAreHidden) {
    const unsigned long dock = desktop::CreateWindow(true);
    const unsigned long other = desktop::CreateWindow(false);
    desktop::SetWorkArea(0, 0, 1024, 738);

    workstation::X11Workstation ws;
    ASSERT_TRUE(ws.IsConnected());
    ws.HideTaskbar();
    EXPECT_FALSE(desktop::IsMapped(dock));
    EXPECT_TRUE(desktop::IsMapped(other));
    EXPECT_EQ(desktop::WorkArea(), kWholeScreen);
}

TEST(Factory, PicksTheX11BackendOnXcb) {
    const auto ws = workstation::MakeWorkstation();
    EXPECT_NE(dynamic_cast<workstation::X11Workstation*>(ws.get()), nullptr);
}

struct PointerCase {
    const char* name;
    std::uint16_t x, y;
    int readX, readY;
};

void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

class Pointer : public testing::TestWithParam<PointerCase> {};

TEST_P(Pointer, ReadsBackWhereItWasMoved) {
    const PointerCase& c = GetParam();
    workstation::X11Workstation ws;
    ws.MoveCursorTo(c.x, c.y);
    EXPECT_TRUE(WaitUntil([&] {
        const auto p = desktop::QueryPointer();
        return p.x == c.readX && p.y == c.readY;
    })) << "pointer at "
        << desktop::QueryPointer().x << "," << desktop::QueryPointer().y;
}

INSTANTIATE_TEST_SUITE_P(Moves, Pointer,
                         testing::Values(PointerCase{"centre", 512, 384, 512, 384},
                                         PointerCase{"origin", 0, 0, 0, 0},
                                         PointerCase{"last_pixel", 1023, 767, 1023, 767},
                                         PointerCase{"beyond_is_clamped", 65535, 65535, 1023, 767},
                                         PointerCase{"origin_again", 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<PointerCase>& row) {
                             return std::string(row.param.name);
                         });

// A keymap with `us` only, as Xvfb starts.
class Keyboard : public testing::Test {
protected:
    // Types the key that is F on a US keyboard into a focused line edit and returns the text.
    QString TypeF() {
        edit_.clear();
        desktop::TypeKey(XK_f);
        WaitUntil([&] { return !edit_.text().isEmpty(); }, 2000);
        return edit_.text();
    }
    void SetUp() override {
        edit_.show();
        edit_.activateWindow();
        edit_.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit_));
    }
    QLineEdit edit_;
};

TEST_F(Keyboard, RussianIsAddedOnceAndUSComesBack) {
    ASSERT_EQ(desktop::Layouts(), "us");
    workstation::X11Workstation ws;

    ws.SwitchKeyboardLayout("00000419");
    EXPECT_EQ(desktop::Layouts(), "us,ru");
    EXPECT_EQ(desktop::LockedGroup(), 1);
    EXPECT_EQ(TypeF(), QString::fromUtf8("а"));

    ws.SwitchKeyboardLayout("00000409");
    EXPECT_EQ(desktop::LockedGroup(), 0);
    EXPECT_EQ(TypeF(), QStringLiteral("f"));

    ws.SwitchKeyboardLayout("00000419");
    EXPECT_EQ(desktop::Layouts(), "us,ru");
    EXPECT_EQ(desktop::LockedGroup(), 1);

    // An identifier with no layout changes nothing.
    ws.SwitchKeyboardLayout("00000407");
    EXPECT_EQ(desktop::Layouts(), "us,ru");
    EXPECT_EQ(desktop::LockedGroup(), 1);
    EXPECT_EQ(TypeF(), QString::fromUtf8("а"));
}

} // namespace

namespace {

// Run offscreen: no window system to take over.
TEST(Offscreen, FactoryGivesTheNullBackend) {
    const auto ws = workstation::MakeWorkstation();
    EXPECT_NE(dynamic_cast<workstation::NullWorkstation*>(ws.get()), nullptr);
}

} // namespace

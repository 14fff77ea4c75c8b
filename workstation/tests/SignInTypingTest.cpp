// The keyboard as the examined person meets it: once the operator's sign-in is accepted the
// examination asks for the subject's details and the desktop's layout is Russian, so the keys
// typed into a text field come out Cyrillic. The engine runs with a stand-in window and the real
// X11 desktop; the field is a plain line edit, as the sign-in's are. Runs on a private X server
// whose keymap is `us` only.
#include "Desktop.h"
#include "FakeDesk.h"
#include "exam/Credentials.h"
#include "exam/Examination.h"
#include "workstation/X11Workstation.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

TEST(SignInKeyboard, SubjectDetailsAreTypedInRussian) {
    ASSERT_EQ(desktop::Layouts(), "us");
    exam::testing::FakeDesk window; // the screens and the clock; the desktop is the real one
    workstation::X11Workstation workstation;
    const exam::EmptyCredentials credentials;
    exam::Examination examination(window, workstation, window, credentials);
    examination.FormCreate();
    EXPECT_EQ(desktop::LockedGroup(), 0);

    examination.AboutOk(); // the about window's OK: empty credentials, subject details
    ASSERT_EQ(examination.stage(), exam::Stage::SubjectDetails);
    EXPECT_EQ(desktop::Layouts(), "us,ru");
    EXPECT_EQ(desktop::LockedGroup(), 1);

    QLineEdit name;
    name.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&name));
    name.activateWindow();
    name.setFocus();
    ASSERT_TRUE(desktop::WaitUntil([&] { return name.hasFocus(); }));
    for (const unsigned long key : {XK_g, XK_t, XK_n, XK_h, XK_j, XK_d})
        desktop::TypeKey(key);
    EXPECT_TRUE(desktop::WaitUntil([&] { return name.text().size() == 6; }));
    EXPECT_EQ(name.text(), QString::fromUtf8("петров"));
}

} // namespace

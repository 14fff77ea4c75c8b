// The keyboard as the examined person meets it: once the operator's sign-in is accepted the
// window asks for the subject's details and the desktop's layout is Russian, so the keys typed
// into the name field come out Cyrillic. Runs on a private X server whose keymap is `us` only.
#include "Desktop.h"
#include "exam/Credentials.h"
#include "ui/VIDERURunit.h"
#include "workstation/X11Workstation.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

TEST(SignInKeyboard, SubjectDetailsAreTypedInRussian) {
    ASSERT_EQ(desktop::Layouts(), "us");
    workstation::X11Workstation workstation;
    const exam::SystemClock clock;
    const exam::EmptyCredentials credentials;
    ui::TForm1 form(workstation, clock, credentials);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();

    form.examination().AboutOk(); // the about window's OK: empty credentials, subject details
    EXPECT_EQ(desktop::Layouts(), "us,ru");
    EXPECT_EQ(desktop::LockedGroup(), 1);

    auto* name = form.findChild<QLineEdit*>(QStringLiteral("EditPassword"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    ASSERT_TRUE(desktop::WaitUntil([&] { return name->hasFocus(); }));
    for (const unsigned long key : {XK_g, XK_t, XK_n, XK_h, XK_j, XK_d})
        desktop::TypeKey(key);
    EXPECT_TRUE(desktop::WaitUntil([&] { return name->text().size() == 6; }));
    EXPECT_EQ(name->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(name->text(), QString::fromUtf8("петров"));
}

} // namespace

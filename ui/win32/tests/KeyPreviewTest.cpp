// The main window's key preview through the program's message loop: every key of any control
// reaches FormKeyUp before the control sees it, a key acts when released and only if its press
// came to the window too, Tab follows the window's tab order, and Esc on the empty start page
// closes the program.
#include "Harness.h"
#include "content/FormTexts.h"

#include <gtest/gtest.h>

#include <windowsx.h>

namespace ui::win32::harness {
namespace {

// What a control saw of the keys, and the form's Stage at that moment.
struct Spy {
    static inline WNDPROC original = nullptr;
    static inline TForm1* form = nullptr;
    static inline std::vector<std::pair<UINT, int>> seen;

    static LRESULT CALLBACK Procedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_KEYDOWN || message == WM_KEYUP)
            seen.emplace_back(message, form->Tag());
        return ::CallWindowProcW(original, w, message, wParam, lParam);
    }
    static void On(HWND control, TForm1& f) {
        form = &f;
        seen.clear();
        original = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy::Procedure)));
    }
};

void SetShift(bool down) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

TEST(KeyPreview, ReleaseReachesFormKeyUpBeforeTheControl) {
    Harness h;
    h.SignIn();
    ASSERT_EQ(h.form.Tag(), 1);
    ::SetWindowTextW(h["EditUser"], L"7");
    ::SetWindowTextW(h["EditPassword"], L"Subject");
    Spy::On(h["EditPassword"], h.form);
    PostPress(h["EditPassword"], VK_RETURN);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 2);
    // The press reached the field with the Stage unchanged, the release after the key acted.
    const std::vector<std::pair<UINT, int>> expected{{WM_KEYDOWN, 1}, {WM_KEYUP, 2}};
    EXPECT_EQ(Spy::seen, expected);
}

TEST(KeyPreview, ReleaseWithoutItsPressDoesNothing) {
    Harness h;
    h.SignIn();
    ::SetWindowTextW(h["EditUser"], L"7");
    ::SetWindowTextW(h["EditPassword"], L"Subject");
    PostKey(h["EditPassword"], VK_RETURN, false);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 1);
}

TEST(KeyPreview, KeysPressedBeforeTheWindowLostTheActivationAreForgotten) {
    Harness h;
    h.SignIn();
    ::SetWindowTextW(h["EditUser"], L"7");
    ::SetWindowTextW(h["EditPassword"], L"Subject");
    PostKey(h["EditPassword"], VK_RETURN, true);
    h.Pump();
    ::SendMessageW(h.form.handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    PostKey(h["EditPassword"], VK_RETURN, false);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 1);
}

TEST(KeyPreview, AHeldKeyActsOnceWhenLetGo) {
    Harness h;
    h.SignIn();
    ::SetWindowTextW(h["EditUser"], L"7");
    ::SetWindowTextW(h["EditPassword"], L"Subject");
    PostKey(h["EditPassword"], VK_RETURN, true);
    PostKey(h["EditPassword"], VK_RETURN, true, true);
    PostKey(h["EditPassword"], VK_RETURN, true, true);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 1) << "acted while held";
    PostKey(h["EditPassword"], VK_RETURN, false);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 2);
}

TEST(KeyPreview, EscOnTheEmptyStartPageClosesTheProgram) {
    Harness h;
    PostPress(h.form.handle(), VK_ESCAPE);
    h.Pump();
    EXPECT_EQ(h.form.handle(), nullptr);
    ASSERT_FALSE(h.desk.log.empty());
    EXPECT_EQ(h.desk.log.back(), "ExpandWorkArea");
}

TEST(KeyPreview, EnterBeforeTheAboutWindowLeavesTheHiddenFieldUnfocused) {
    Harness h;
    PostPress(h.form.handle(), VK_RETURN);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 1);
    EXPECT_NE(::GetFocus(), h["EditUser"]);
    h.SignIn();
    EXPECT_EQ(::GetFocus(), h["EditPassword"]);
    EXPECT_EQ(TextOf(h["GroupBoxUser"]), ::win32::Wide(exam::CaptionSubjectCode));
}

TEST(KeyPreview, TabFollowsTheTabOrder) {
    Harness h;
    h.SignIn();
    ASSERT_EQ(::GetFocus(), h["EditUser"]);
    ::SetWindowTextW(h["EditPassword"], L"abc");
    SetShift(false);
    PostPress(h["EditUser"], VK_TAB);
    h.Pump();
    EXPECT_EQ(::GetFocus(), h["EditPassword"]);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(h["EditPassword"], EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end - start, 3u) << "an edit entered by Tab has its text selected";
    PostPress(h["EditPassword"], VK_TAB);
    h.Pump();
    EXPECT_EQ(::GetFocus(), h["BtnEnter"]);
    PostPress(h["BtnEnter"], VK_TAB);
    h.Pump();
    EXPECT_EQ(::GetFocus(), h["BtnExit"]);
    SetShift(true);
    PostPress(h["BtnExit"], VK_TAB);
    h.Pump();
    SetShift(false);
    EXPECT_EQ(::GetFocus(), h["BtnEnter"]);
    EXPECT_EQ(h.form.Tag(), 1) << "Tab acts on nothing else";
}

TEST(KeyPreview, TheMemoKeepsTab) {
    Harness h;
    h.form.ShowInstructionPage(1);
    ::SetFocus(h["mInstruction"]);
    PostPress(h["mInstruction"], VK_TAB);
    h.Pump();
    EXPECT_EQ(::GetFocus(), h["mInstruction"]);
}

TEST(KeyPreview, EveryKeyOfTheStageTableThroughTheWindow) {
    Harness h;
    h.SignIn();
    h.EnterSubject(L"7", L"Subject");
    ASSERT_EQ(h.form.Tag(), 2);
    PostPress(h["mInstruction"], VK_RETURN); // Enter at the instruction page does nothing
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 2);
    PostPress(h["mInstruction"], VK_F1);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 3);
    EXPECT_EQ(::GetFocus(), h["gbStatments"]);
    PostPress(h["gbStatments"], VK_F1); // F1 on a topic does nothing
    h.Pump();
    EXPECT_EQ(h.form.examination().stepNo(), 1);
    PostPress(h["gbStatments"], VK_RETURN); // nothing ticked: refused
    h.Pump();
    EXPECT_EQ(TextOf(h["sbShotInstr"]), L"\t" + ::win32::Wide(exam::RefusalNone));
}

} // namespace
} // namespace ui::win32::harness

// A whole examination driven through the window with posted messages, as the examined person
// and the operator would drive it: the system menu's entry and OK, the subject's details and
// Enter, F1, and 50 topics answered with clicks and Enter (refusals included), against the
// real engine and a recording workstation; then the close box.
#include "Harness.h"
#include "content/Resource.h"
#include "forms/MainForm.h"

#include <gtest/gtest.h>

#include <windowsx.h>

namespace ui::win32::harness {
namespace {

using ::win32::Wide;

// The Stage as another program reads it: the main window's Tag property.
int PublishedTag(const Harness& h) {
    return static_cast<int>(
        reinterpret_cast<INT_PTR>(::GetPropW(h.form.handle(), ::win32::TagProperty)));
}

// What a person sees of the instruction page: the memo's font, alignment, colours and pixels,
// and which of the sample and its buttons show.
struct InstructionLook {
    std::wstring face;
    LONG height = 0;
    LONG weight = 0;
    bool centred = false;
    COLORREF text = 0;
    COLORREF background = 0;
    std::vector<bool> shown;
    std::vector<COLORREF> memoPixels;
    bool operator==(const InstructionLook&) const = default;
};

InstructionLook LookOf(const Harness& h) {
    InstructionLook look;
    const HWND memo = h["mInstruction"];
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(memo, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    look.face = font.lfFaceName;
    look.height = font.lfHeight;
    look.weight = font.lfWeight;
    look.centred = (::GetWindowLongW(memo, GWL_STYLE) & ES_CENTER) != 0;
    const DrawColours colours = ColoursOf(memo, WM_CTLCOLORSTATIC);
    look.text = colours.text;
    look.background = colours.background;
    for (const char* name : {"gbInstr", "mInstruction", "bbTest", "gbExample", "paImage",
                             "bbEnterExample", "Image1", "Label1"})
        look.shown.push_back(::IsWindowVisible(h[name]) != FALSE);
    const Printed printed(memo);
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            look.memoPixels.push_back(printed.Pixel(x, y));
    return look;
}

TEST(Examination, FromSignInToTheThankYouPage) {
    Harness h;
    exam::Examination& e = h.form.examination();

    h.SignIn();
    ASSERT_EQ(h.form.Tag(), 1);
    EXPECT_EQ(PublishedTag(h), 1) << "the about window's OK publishes the Stage too";
    EXPECT_FALSE(::IsWindowVisible(h.about.handle()));
    for (const char* name : {"GroupBoxUser", "GroupBoxPasswrd", "BtnEnter", "BtnExit"})
        EXPECT_TRUE(::IsWindowVisible(h[name])) << name;
    EXPECT_EQ(Edit_GetPasswordChar(h["EditPassword"]), 0) << "the name is shown plain";

    h.EnterSubject(L"", L"Subject"); // no code: the name field gets the focus, nothing else
    EXPECT_EQ(h.form.Tag(), 1);
    h.EnterSubject(L"12", L"Subject");
    ASSERT_EQ(h.form.Tag(), 2);
    EXPECT_FALSE(OwnStyleVisible(h["PaPassword"]));
    // The name field went with its page: what is typed now cannot land in it unseen.
    EXPECT_NE(::GetFocus(), h["EditPassword"]);
    EXPECT_TRUE(::GetFocus() == nullptr || ::IsWindowVisible(::GetFocus()));

    PostPress(h["mInstruction"], VK_F1);
    h.Pump();
    ASSERT_EQ(h.form.Tag(), 3);

    int refusedNone = 0;
    int refusedMany = 0;
    for (int step = 1; step <= exam::StepCount; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(e.stepNo(), step);
        const int topic = exam::Examination::TopicOfStep(step);
        const int filled = Resource::FilledSlots(topic);
        const HWND keys = h["gbStatments"];
        if (step == 3) {
            PostPress(keys, VK_RETURN);
            h.Pump();
            ++refusedNone;
            EXPECT_EQ(TextOf(h["sbShotInstr"]), L"\t" + Wide(exam::RefusalNone));
            ASSERT_EQ(e.stepNo(), step);
        }
        if (step == 30) {
            for (int k = 1; k <= 4; ++k)
                PostClick(Box(h, k));
            PostPress(keys, VK_RETURN);
            h.Pump();
            ++refusedMany;
            EXPECT_EQ(TextOf(h["sbShotInstr"]), L"\t" + Wide(exam::RefusalTooMany));
            ASSERT_EQ(e.stepNo(), step);
            PostClick(Box(h, 4)); // untick one: three remain, and are accepted
            PostPress(keys, VK_RETURN);
            h.Pump();
            continue;
        }
        // Step s ticks slot (s mod (filled - 1)) + 1, and every fifth step the statement 0 too.
        PostClick(Box(h, step % (filled - 1) + 1));
        if (step % 5 == 0)
            PostClick(Box(h, filled));
        PostPress(keys, VK_RETURN);
        h.Pump();
        if (step == exam::TopicsPerPass) {
            ASSERT_EQ(h.form.Tag(), 2);
            EXPECT_EQ(TextOf(h["gbInstr"]), Wide(Resource::InstructionHeading(2)));
            PostPress(h["mInstruction"], VK_F1);
            h.Pump();
            ASSERT_EQ(h.form.Tag(), 3);
            EXPECT_EQ(TextOf(h["ceTopInstr"]), Wide(Resource::PromptLeast));
        }
    }
    EXPECT_EQ(PublishedTag(h), 4);
    EXPECT_EQ(refusedNone, 1);
    EXPECT_EQ(refusedMany, 1);
    ASSERT_EQ(h.form.Tag(), 4);
    EXPECT_EQ(e.stepNo(), 50);

    for (int step = 1; step <= exam::StepCount; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int filled = Resource::FilledSlots(exam::Examination::TopicOfStep(step));
        if (step == 30) {
            EXPECT_EQ(e.answer(step, 1), 1);
            EXPECT_EQ(e.answer(step, 2), 2);
            EXPECT_EQ(e.answer(step, 3), 3);
            continue;
        }
        const int slot = step % (filled - 1) + 1;
        EXPECT_EQ(e.answer(step, 1), slot);
        EXPECT_EQ(e.answer(step, 2), step % 5 == 0 ? 0 : -1);
        EXPECT_EQ(e.answer(step, 3), -1);
    }

    // The thank-you page, and the desktop as the examination left it.
    EXPECT_EQ(::GetWindow(h.form.handle(), GW_CHILD), h["paInstruction"]);
    EXPECT_FALSE(OwnStyleVisible(h["bbTest"]));
    const std::vector<std::string> expected{
        "PlayCue ID_start",
        "SwitchKeyboardLayout 00000409",
        "HideTaskbar",
        "ExpandWorkArea",
        "SwitchKeyboardLayout 00000419",
        "MoveCursorTo 0,0",
        "PlayCue ID_Finish",
        "MoveCursorTo 0,0",
    };
    EXPECT_EQ(h.desk.log, expected);

    // No key acts any more; the close box ends the program through FormClose.
    PostPress(h["mInstruction"], VK_RETURN);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 4);
    ::PostMessageW(h.form.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    h.Pump();
    EXPECT_EQ(h.form.handle(), nullptr);
    EXPECT_EQ(h.desk.log.back(), "ExpandWorkArea");
}

// The about window's OK on the thank-you page restarts the examination for the same person: the
// first instruction page comes back exactly as it was shown the first time.
TEST(Examination, OkOnTheThankYouPageBringsTheFirstPageBackAsItWas) {
    Harness h;
    h.SignIn();
    h.EnterSubject(L"12", L"Subject");
    ASSERT_EQ(h.form.Tag(), 2);
    const InstructionLook first = LookOf(h);
    ASSERT_FALSE(first.centred);
    PostPress(h["mInstruction"], VK_F1);
    h.Pump();
    for (int step = 1; step <= exam::StepCount; ++step) {
        PostClick(Box(h, 1));
        PostPress(h["gbStatments"], VK_RETURN);
        h.Pump();
        if (step == exam::TopicsPerPass) {
            PostPress(h["mInstruction"], VK_F1);
            h.Pump();
        }
    }
    ASSERT_EQ(h.form.Tag(), 4);
    ASSERT_NE(LookOf(h), first);

    h.SignIn();
    ASSERT_EQ(h.form.Tag(), 2);
    EXPECT_EQ(::GetWindow(h.form.handle(), GW_CHILD), h["paInstruction"]);
    EXPECT_EQ(TextOf(h["gbInstr"]), Wide(Resource::InstructionHeading(1)));
    const InstructionLook again = LookOf(h);
    EXPECT_EQ(again.face, first.face);
    EXPECT_EQ(again.height, first.height);
    EXPECT_EQ(again.weight, first.weight);
    EXPECT_FALSE(again.centred);
    EXPECT_EQ(again.text, first.text);
    EXPECT_EQ(again.shown, first.shown);
    EXPECT_TRUE(again == first) << "the memo's pixels differ";
    // And the next pass runs from there as it did the first time.
    PostPress(h["mInstruction"], VK_F1);
    h.Pump();
    EXPECT_EQ(h.form.Tag(), 3);
}

TEST(Examination, ButtonsActAsTheirKeys) {
    Harness h;
    h.SignIn();
    ::SetWindowTextW(h["EditUser"], L"12");
    ::SetWindowTextW(h["EditPassword"], L"Subject");
    // A command acts only when it comes from its control: not with its id and no window (as a
    // menu's or a shortcut's does), nor with an id that is no control's.
    const int enter = ::win32::ControlSet::CommandId(forms::MainControl::BtnEnter);
    const int past = ::win32::ControlSet::CommandId(forms::StatementBox(forms::RowCount)) + 1;
    for (const auto& [id, from] : {std::pair{enter, HWND{}}, std::pair{past, h["BtnEnter"].window},
                                   std::pair{enter, h["BtnExit"].window}})
        ::SendMessageW(h.form.handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(from));
    h.Pump();
    ASSERT_EQ(h.form.Tag(), 1);
    ::SendMessageW(h["BtnEnter"], BM_CLICK, 0, 0);
    h.Pump();
    ASSERT_EQ(h.form.Tag(), 2);
    ::SendMessageW(h["bbTest"], BM_CLICK, 0, 0);
    h.Pump();
    ASSERT_EQ(h.form.Tag(), 3);
    PostClick(Box(h, 1));
    h.Pump();
    ::SendMessageW(h["bbContinue"], BM_CLICK, 0, 0);
    h.Pump();
    EXPECT_EQ(h.form.examination().stepNo(), 2);
    EXPECT_EQ(h.form.examination().answer(1, 1), 1);
}

TEST(Examination, TheAboutWindowComesFromTheSystemMenuAtAnyStage) {
    Harness h;
    h.SignIn();
    h.EnterSubject(L"12", L"Subject");
    ASSERT_EQ(h.form.Tag(), 2);
    ::PostMessageW(h.form.handle(), WM_SYSCOMMAND, 1025, 0);
    h.Pump();
    EXPECT_TRUE(::IsWindowVisible(h.about.handle()));
    ::PostMessageW(h.form.handle(), WM_SYSCOMMAND, 1025, 0);
    h.Pump();
    EXPECT_TRUE(::IsWindowVisible(h.about.handle()));
    // Its close box only hides it: nothing else happens.
    ::PostMessageW(h.about.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    h.Pump();
    EXPECT_FALSE(::IsWindowVisible(h.about.handle()));
    EXPECT_EQ(h.form.Tag(), 2);
}

} // namespace
} // namespace ui::win32::harness

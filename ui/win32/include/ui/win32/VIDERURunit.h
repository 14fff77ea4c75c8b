// TForm1 of the Windows program: the one main window with the sign-in, instruction and topic
// pages stacked in it, each page a class that builds its controls of the window's layout
// (forms::MainForm) and does the screen operations on them, and the screen operations the
// examination calls. Controls are known by their typed ids (forms::MainControl), which are
// their Win32 control ids too. Window messages become calls of the engine it owns, one call a
// handler; it keeps no examination state of its own. Not the message loop: that is the program's
// (MessageLoop.h), which hands the keys of this window to PreviewMessage first.
#pragma once

#include "exam/Examination.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct HWND__;
using HWND = HWND__*;
struct tagMSG;

namespace about::win32 {
class TAboutBox;
}
namespace win32 {
class ControlSet;
struct Graphic;
} // namespace win32

namespace ui::win32 {

class SignInPage;
class InstructionPage;
class TopicPage;

// When the pages' controls are made: with the window, or once its first frame is shown.
enum class PageBuilding { WithTheWindow, AfterFirstFrame };

class TForm1 final : public exam::Screens {
public:
    // Creates the window, hidden, and every control in it; its creation runs FormCreate. When
    // the window or any of its controls cannot be made, nothing of it is left: handle() is null
    // and creationProblem() says what failed.
    // Built AfterFirstFrame, the window is made with its three pages alone, all of them
    // empty, as the first frame shows them (the sign-in page's controls are hidden until the
    // about window's OK); BuildPages() then makes their controls, and the creation steps that
    // needed them run there, in the creation handler's order.
    TForm1(exam::Workstation& workstation, const exam::Clock& clock,
           const exam::Credentials& credentials,
           PageBuilding building = PageBuilding::WithTheWindow);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    [[nodiscard]] HWND handle() const { return window_; }
    [[nodiscard]] const std::string& creationProblem() const { return creationProblem_; }
    exam::Examination& examination() { return exam_; }
    // The Stage as the engine last published it, where the form keeps it: in its Tag (also the
    // window property viderur.Tag).
    [[nodiscard]] int Tag() const { return tag_; }
    // The window of a control, or null; a label or image of the window (no window of its own),
    // or null.
    [[nodiscard]] HWND Control(forms::MainControl id) const;
    [[nodiscard]] ::win32::Graphic* Item(forms::MainControl id) const;
    // The same by design name, for tests and benchmarks, which read the window by the names its
    // outside view shows.
    [[nodiscard]] HWND Control(std::string_view name) const;
    [[nodiscard]] ::win32::Graphic* Item(std::string_view name) const;
    // What FieldTexts and Rows are made of, one field or row at a time.
    [[nodiscard]] std::string UserText() const;
    [[nodiscard]] std::string PasswordText() const;
    [[nodiscard]] bool RowShown(int row) const;
    [[nodiscard]] bool BoxTicked(int row) const;

    // Makes the pages' controls of a window built AfterFirstFrame, once (nothing for one built
    // with them). False when one of them cannot be made; creationProblem() says which. An
    // operation that needs a page before that makes them there.
    bool BuildPages();

    // The about window that the system-menu entry shows; it is made after this window.
    void SetAboutBox(about::win32::TAboutBox* box) { aboutBox_ = box; }

    // The key preview: every key of this window and its controls passes here before its
    // control sees it. A key acts (FormKeyUp) when it is released, and only if its press came
    // here too; Tab moves along the window's tab order. True when the message has been dealt
    // with, dispatched included.
    bool PreviewMessage(tagMSG& message);

    // exam::Screens
    void ColourPages() override;
    void BuildStatementRows() override;
    void LoadExamplePictures() override;
    void AddAboutEntry() override;
    void BringToFront(exam::Panel panel) override;
    void HidePasswordPanel() override;
    void CloseWindow() override;
    void PublishStage(exam::Stage stage) override;
    void ShowSignInControl(exam::SignInControl control) override;
    void SetGroupCaption(exam::SignInControl group, std::string_view caption) override;
    [[nodiscard]] exam::SignInTexts FieldTexts() const override;
    void ClearUser() override;
    void ClearPassword() override;
    void SetPasswordMasked(bool masked) override;
    void SetFocus(exam::FocusTarget target) override;
    void ShowInstructionPage(int block) override;
    void ShowFinishPage() override;
    void SetShortInstruction(std::string_view text) override;
    void SetPrompt(std::string_view text) override;
    void ShowTopic(int topic) override;
    [[nodiscard]] exam::RowStates Rows() const override;

    // The row part of ShowTopic: lays rows 1 to 20 out for these texts (entry k-1 for row k,
    // an empty text hides its row). ShowTopic feeds it the topic's statements.
    void ShowStatements(const std::array<std::string_view, exam::RowCount>& statements);

    // Handlers, named after the control and its event.
    void BtnEnterClick();
    void BtnExitClick();
    void bbTestClick();
    void bbContinueClick();
    void ImageCheckBoxClick(::win32::Graphic* sender);
    void FormKeyUp(int virtualKey);
    void FormClose();
    // The about window's OK, after the about window has hidden itself.
    void AboutOk();

    // The window procedure's handlers, one a message.
    struct Messages;

private:
    void Hide(HWND control);
    [[nodiscard]] std::string MissingControl(bool withRows) const;
    void MakePages();
    TopicPage& Topic();
    SignInPage& SignIn();
    InstructionPage& Instruction();
    void MoveFocus(bool backwards);
    [[nodiscard]] bool Owns(HWND window) const;

    exam::Examination exam_;
    int tag_ = 0;
    // The density the window is drawn at: the screen's, or less where it would not fit.
    int dpi_ = 96;
    HWND window_ = nullptr;
    std::unique_ptr<::win32::ControlSet> controls_;
    // The pages, in the order of their controls in the table: made with the window, or by
    // BuildPages. The creation steps that waited for them.
    PageBuilding building_;
    std::unique_ptr<TopicPage> topic_;
    std::unique_ptr<SignInPage> signIn_;
    std::unique_ptr<InstructionPage> instruction_;
    bool rowsWaiting_ = false;
    bool picturesWaiting_ = false;
    about::win32::TAboutBox* aboutBox_ = nullptr;
    // Keys pressed in this window and not yet released.
    std::set<int> keysDown_;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus_ = nullptr;
    // Set by the creation handler once it has run to its end with every control made; what
    // failed otherwise.
    bool created_ = false;
    std::string creationProblem_;
};

} // namespace ui::win32

// The three pages of TForm1, stacked in the window: the sign-in, the instructions with the
// sample, and the topic with its statement rows. Each builds its controls of the window's table
// (forms::MainForm) in the window's control set, in the table's order, holds them as members and
// does the screen operations on them; TForm1 composes them and keeps what spans pages (which
// page is on top, the focus, the handlers).
#pragma once

#include "exam/Screens.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct HWND__;
using HWND = HWND__*;

namespace win32 {
class ControlSet;
struct Graphic;
class TextMeasure;
} // namespace win32

namespace ui::win32 {

// The text of a control that is a window, UTF-8 both ways.
[[nodiscard]] std::string TextOf(HWND window);
void SetText(HWND window, std::string_view utf8);
// The memo's lines as the edit control holds them: one text, CR LF between the lines.
[[nodiscard]] std::wstring MemoText(const std::vector<std::string_view>& lines);

// Hides a control of the window; the window takes the focus where the control had it: the
// system leaves the focus in a hidden control, where typing would land unseen.
void HideControl(HWND control, HWND window);

// The topic page paStatments: the prompt line, the group box with the 20 statement rows and
// the button, and the status line of short instructions. Its controls come first in the table.
class TopicPage {
public:
    static constexpr forms::MainControl First = forms::MainControl::paStatments;
    static constexpr forms::MainControl Last = forms::MainControl::sbShotInstr;

    explicit TopicPage(::win32::ControlSet& controls);
    ~TopicPage();
    TopicPage(const TopicPage&) = delete;
    TopicPage& operator=(const TopicPage&) = delete;

    // The 20 rows, made once, after every control of the table: row k's label and box take the
    // ids forms::StatementLabel(k) and forms::StatementBox(k).
    void BuildStatementRows();
    void SetShortInstruction(std::string_view text);
    void SetPrompt(std::string_view text);
    void ShowTopic(int topic);
    void ShowStatements(const std::array<std::string_view, exam::RowCount>& statements);
    [[nodiscard]] bool RowShown(int row) const;
    [[nodiscard]] bool BoxTicked(int row) const;

private:
    ::win32::ControlSet& controls_;
    HWND ceTopInstr_ = nullptr;
    HWND gbStatments_ = nullptr;
    HWND sbShotInstr_ = nullptr;
    std::array<::win32::Graphic*, exam::RowCount> statementLabels_{};
    std::array<::win32::Graphic*, exam::RowCount> statementBoxes_{};
    // Where ShowStatements last put each row; none is placed before the first topic.
    std::array<forms::RowPlace, exam::RowCount> rowPlaces_{};
    // The row font at the design's size, which the statements are broken by.
    std::unique_ptr<::win32::TextMeasure> rowMeasure_;
};

// The sign-in page PaPassword: the user's and the password's field, each in its group box, and
// the buttons Enter and Exit. Its controls follow the topic page's in the table.
class SignInPage {
public:
    static constexpr forms::MainControl First = forms::MainControl::PaPassword;
    static constexpr forms::MainControl Last = forms::MainControl::BtnExit;

    explicit SignInPage(::win32::ControlSet& controls);

    void ShowSignInControl(exam::SignInControl control);
    void SetGroupCaption(exam::SignInControl group, std::string_view caption);
    [[nodiscard]] std::string UserText() const;
    [[nodiscard]] std::string PasswordText() const;
    void ClearUser();
    void ClearPassword();
    void SetPasswordMasked(bool masked);

private:
    [[nodiscard]] HWND Handle(exam::SignInControl control) const;

    HWND GroupBoxUser_ = nullptr;
    HWND EditUser_ = nullptr;
    HWND GroupBoxPasswrd_ = nullptr;
    HWND EditPassword_ = nullptr;
    HWND BtnEnter_ = nullptr;
    HWND BtnExit_ = nullptr;
};

// The instruction page paInstruction: the memo with the instruction block under its heading,
// the button to the topics, and the sample of ticked rows with its own button. The thank-you
// page is this page with the memo centred in a large font and the rest hidden. Its controls
// are the last of the table.
class InstructionPage {
public:
    static constexpr forms::MainControl First = forms::MainControl::paInstruction;
    static constexpr forms::MainControl Last = forms::MainControl::bbEnterExample;

    // Built with the memo's text as the form holds it before the first instruction page.
    explicit InstructionPage(::win32::ControlSet& controls);

    void LoadExamplePictures();
    void ShowInstructionPage(int block);
    void ShowFinishPage();
    // After the thank-you page, the memo, its font and colour and the sample as they were.
    void RestoreInstructionPage();

private:
    ::win32::ControlSet& controls_;
    HWND gbInstr_ = nullptr;
    HWND mInstruction_ = nullptr;
    // What the thank-you page hides: the button to the topics and the sample with its button.
    std::array<HWND, 3> sample_{};
    // The sample's pictures, Image1 to Image5.
    std::array<::win32::Graphic*, 5> images_{};
    // Whether the thank-you page changed the memo and hid the sample since the last
    // instruction page.
    bool finishShown_ = false;
};

} // namespace ui::win32

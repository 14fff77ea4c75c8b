// The three pages of TForm1, each a panel that fills the window and the controls on it. A page
// makes its controls from the window's layout when it is made, once, and keeps them by type,
// under their design names. The panels are the window's own, made with it: its first frame
// shows the sign-in page's panel, empty, and the pages' controls are made after it.
#pragma once

#include "RowText.h"
#include "exam/Screens.h"
#include "forms/qt/Build.h"

#include <QFont>
#include <QPalette>
#include <QTextOption>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace forms::qt {
class BitBtn;
class CheckBoxImage;
class GroupBox;
class Panel;
class PromptEdit;
class StatusBar;
} // namespace forms::qt

namespace ui {

using forms::qt::BitBtn;
using forms::qt::CheckBoxImage;
using forms::qt::GroupBox;
using forms::qt::Panel;
using forms::qt::PromptEdit;
using forms::qt::StatusBar;

class RowLabel;

// The sign-in page: the code and the name field, each in its group box, and the two buttons.
struct SignInPage {
    SignInPage(QWidget& window, Panel& page, forms::qt::Controls& controls);

    Panel* PaPassword;
    QGroupBox* GroupBoxUser;
    QLineEdit* EditUser;
    QGroupBox* GroupBoxPasswrd;
    QLineEdit* EditPassword;
    BitBtn* BtnEnter;
    BitBtn* BtnExit;
};

// The instruction page, which is the thank-you page as well: the memo of the instructions in
// its group box, the sample area with its five pictures, and the two buttons.
class InstructionPage {
public:
    InstructionPage(QWidget& window, Panel& page, forms::qt::Controls& controls);

    // The block's heading and lines, from the top of the text.
    void ShowBlock(int block);
    // The thank-you lines, centred in the finish font; the samples and buttons hidden.
    void ShowFinish();
    // The two checkbox bitmaps on the sample pictures, by their Tags.
    void LoadPictures();

    Panel* paInstruction;
    QGroupBox* gbInstr;
    QPlainTextEdit* mInstruction;
    BitBtn* bbTest;
    QGroupBox* gbExample;
    Panel* paImage;
    std::array<CheckBoxImage*, 5> Images{}; // Image1 to Image5
    BitBtn* bbEnterExample;

private:
    void ShowMemoLines(const QStringList& lines);
    void RestoreFromFinish();

    // What the thank-you page changed of the memo, kept until an instruction page comes back.
    struct MemoLook {
        QFont font;
        QPalette palette;
        QTextOption textOption;
    };
    std::optional<MemoLook> memoBeforeFinish_;
};

// The topic page: the prompt line, the group box of the statements with its 20 rows and the
// continue button, and the status line at the foot.
class TopicPage {
public:
    TopicPage(QWidget& window, Panel& page, forms::qt::Controls& controls);
    ~TopicPage();
    TopicPage(const TopicPage&) = delete;
    TopicPage& operator=(const TopicPage&) = delete;

    // Makes the 20 rows, empty; a click on a row's box calls `onBoxClick`.
    void BuildRows(const std::function<void(CheckBoxImage&)>& onBoxClick);
    [[nodiscard]] bool RowsBuilt() const { return rowTexts_ != nullptr; }
    // Lays rows 1 to 20 out for these texts (entry k-1 for row k, UTF-8; an empty text hides
    // its row), every box empty.
    void ShowStatements(const std::array<std::string_view, exam::RowCount>& statements);
    // Lays the statements and titles of the topics out ahead, one topic between two events.
    void PrepareRowTexts();
    // Until the rows are made, they stand as their making leaves them: shown, their boxes empty.
    [[nodiscard]] bool RowShown(int row) const;
    [[nodiscard]] bool BoxTicked(int row) const;

    Panel* paStatments;
    PromptEdit* ceTopInstr;
    GroupBox* gbStatments;
    BitBtn* bbContinue;
    StatusBar* sbShotInstr;
    std::array<RowLabel*, exam::RowCount> StatementLabels{};
    std::array<CheckBoxImage*, exam::RowCount> StatementBoxes{};

private:
    // The statements' lines and glyphs, shaped once each; the topics laid out ahead so far.
    std::unique_ptr<RowTexts> rowTexts_;
    int preparedTopics_ = 0;
};

} // namespace ui

// TForm1, the program's one window: the sign-in, instruction and topic pages stacked in it,
// each page with its controls under their design names, and the screen operations the
// examination calls. It turns Qt events into calls of the engine it owns and
// keeps no examination state of its own: the Stage, the step and the record are the engine's.
#pragma once

#include "about/About.h"
#include "exam/Examination.h"
#include "forms/qt/Build.h"

#include <QSet>
#include <QWidget>

#include <array>
#include <memory>

namespace forms::qt {
class CheckBoxImage;
class Panel;
} // namespace forms::qt

namespace ui {

using forms::qt::CheckBoxImage;
using forms::qt::Panel;

struct SignInPage;
class InstructionPage;
class TopicPage;

class TForm1 final : public QWidget, public exam::Screens {
    Q_OBJECT
    // The Stage as the engine last published it: where the design keeps it, in the form's Tag.
    Q_PROPERTY(int Tag READ Tag)

public:
    // Makes the window with its pages' panels and runs the creation handler FormCreate; the
    // pages' controls are made right after the first frame (BuildPages).
    TForm1(exam::Workstation& workstation, const exam::Clock& clock,
           const exam::Credentials& credentials, QWidget* parent = nullptr);
    ~TForm1() override;

    exam::Examination& examination() { return exam_; }
    about::SystemMenu& systemMenu() { return systemMenu_; }
    [[nodiscard]] int Tag() const { return tag_; }

    // What FieldTexts and Rows are made of, one field or row at a time.
    [[nodiscard]] std::string UserText() const;
    [[nodiscard]] std::string PasswordText() const;
    [[nodiscard]] bool RowShown(int row) const;
    [[nodiscard]] bool BoxTicked(int row) const;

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

    // The row part of ShowTopic: lays rows 1 to 20 out for these texts (entry k-1 for row k, UTF-8,
    // an empty text hides its row). ShowTopic feeds it the topic's statements.
    void ShowStatements(const std::array<std::string_view, exam::RowCount>& statements);

    // Handlers, named after the control and its event.
    void BtnEnterClick();
    void BtnExitClick();
    void bbTestClick();
    void bbContinueClick();
    void ImageCheckBoxClick(CheckBoxImage& sender);
    void FormKeyUp(int virtualKey);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the three pages, each once, and runs the creation steps that waited for them;
    // idempotent. The first frame shows the sign-in page's panel, empty: the controls, whose
    // texts need the fonts loaded, are made once it is painted, or earlier by whatever needs
    // one of them first. They are all made at once, because readers from outside (assistive
    // technology, the tests) look for every control by its design name from the start.
    void BuildPages();
    SignInPage& SignIn();
    InstructionPage& Instruction();
    TopicPage& Topic();
    void ConnectHandlers();
    bool PreviewKeyRelease(QObject* receiver, QKeyEvent& event);
    [[nodiscard]] bool OwnsWidget(const QObject* object) const;

    // Every control of the window's layout made so far, with its layout record.
    forms::qt::Controls controls_;
    // The pages' panels, made with the window.
    Panel* paStatments_ = nullptr;
    Panel* PaPassword_ = nullptr;
    Panel* paInstruction_ = nullptr;
    std::unique_ptr<SignInPage> signIn_;
    std::unique_ptr<InstructionPage> instruction_;
    std::unique_ptr<TopicPage> topic_;
    // Creation steps asked for before the pages were made.
    bool pagesColoured_ = false;
    bool rowsBuilt_ = false;
    bool examplePicturesLoaded_ = false;

    // Set while a previewed key is handed on to its control, so that the copy is not previewed.
    bool forwardingKey_ = false;
    // Keys pressed in this window and not yet released.
    QSet<int> keysDown_;

    about::SystemMenu systemMenu_{*this};
    int tag_ = 0;
    exam::Examination exam_;
};

} // namespace ui

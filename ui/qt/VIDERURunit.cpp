// TForm1 on Qt: the window built from its layout, the steps of its creation that the
// examination calls, the sign-in fields, the instruction and thank-you pages, and the handlers.
// The statement rows are in StatementRows.cpp, the window's events in KeyPreview.cpp.
#include "ui/VIDERURunit.h"

#include "RowText.h"
#include "assets/Pictures.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/MainForm.h"
#include "forms/qt/Widgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

namespace ui {

using forms::qt::Q;

TForm1::TForm1(exam::Workstation& workstation, const exam::Clock& clock,
               const exam::Credentials& credentials, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      exam_(*this, workstation, clock, credentials) {
    setWindowIcon(assets::ProgramIcon());
    // The first frame shows the empty sign-in page and nothing else: the pages' controls,
    // whose texts need the fonts loaded, are made once it is on the screen (BuildContents).
    controls_ = forms::qt::BuildPages(*this, forms::MainForm());
    paStatments_ = controls_.get<Panel>("paStatments");
    PaPassword_ = controls_.get<Panel>("PaPassword");
    paInstruction_ = controls_.get<Panel>("paInstruction");

    // Key preview and the window menu: every key and mouse press of this window passes here
    // before it reaches its control.
    qApp->installEventFilter(this);

    exam_.FormCreate();
}

void TForm1::BuildContents() {
    if (contentsBuilt_)
        return;
    contentsBuilt_ = true;
    forms::qt::BuildPageContents(*this, forms::MainForm(), controls_);
    GroupBoxUser_ = controls_.get<QGroupBox>("GroupBoxUser");
    EditUser_ = controls_.get<QLineEdit>("EditUser");
    GroupBoxPasswrd_ = controls_.get<QGroupBox>("GroupBoxPasswrd");
    EditPassword_ = controls_.get<QLineEdit>("EditPassword");
    BtnEnter_ = controls_.get<BitBtn>("BtnEnter");
    BtnExit_ = controls_.get<BitBtn>("BtnExit");
    gbInstr_ = controls_.get<QGroupBox>("gbInstr");
    mInstruction_ = controls_.get<QPlainTextEdit>("mInstruction");
    bbTest_ = controls_.get<BitBtn>("bbTest");
    gbExample_ = controls_.get<QGroupBox>("gbExample");
    paImage_ = controls_.get<Panel>("paImage");
    for (std::size_t k = 0; k < exampleImages_.size(); ++k)
        exampleImages_[k] = controls_.get<CheckBoxImage>("Image" + std::to_string(k + 1));
    bbEnterExample_ = controls_.get<BitBtn>("bbEnterExample");
    ceTopInstr_ = controls_.get<PromptEdit>("ceTopInstr");
    gbStatments_ = controls_.get<GroupBox>("gbStatments");
    bbContinue_ = controls_.get<BitBtn>("bbContinue");
    sbShotInstr_ = controls_.get<StatusBar>("sbShotInstr");

    // What the memo holds before the first instruction page replaces it.
    QStringList design;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        design << Q(Resource::InstructionLine(1, line));
    design << Q(forms::MemoTextAfterDesignLines);
    mInstruction_->setPlainText(design.join(QLatin1Char('\n')));

    ConnectHandlers();

    // The creation steps that the pages' controls waited for, in the creation handler's order.
    if (pagesColoured_)
        ColourPages();
    if (rowsBuilt_)
        BuildStatementRows();
    if (examplePicturesLoaded_)
        LoadExamplePictures();

    // Made after the window was activated, the controls missed the focus that activation gives
    // the first of them in the tab order.
    if (isActiveWindow() && (focusWidget() == nullptr || focusWidget() == this))
        focusNextPrevChild(true);

    // The hidden about window's controls wait for the first frame too.
    systemMenu_.BuildAboutBox();
    forms::qt::ReportMissingFontStandIns();
}

TForm1::~TForm1() {
    // The controls go before the engine and the menu; no event of theirs comes here any more.
    qApp->removeEventFilter(this);
}

void TForm1::ConnectHandlers() {
    connect(BtnEnter_, &QPushButton::clicked, this, [this] { BtnEnterClick(); });
    connect(BtnExit_, &QPushButton::clicked, this, [this] { BtnExitClick(); });
    connect(bbTest_, &QPushButton::clicked, this, [this] { bbTestClick(); });
    connect(bbEnterExample_, &QPushButton::clicked, this, [this] { bbContinueClick(); });
    connect(bbContinue_, &QPushButton::clicked, this, [this] { bbContinueClick(); });
    for (CheckBoxImage* image : exampleImages_)
        image->setClickHandler([this](CheckBoxImage& sender) { ImageCheckBoxClick(sender); });
}

// ---- creation steps

void TForm1::ColourPages() {
    pagesColoured_ = true;
    if (!contentsBuilt_)
        return;
    const QColor page = forms::qt::ToQColor(forms::PageColour);
    for (forms::MainControl id : forms::PageColoured)
        forms::qt::SetBackground(*controls_.widget(forms::Name(id)), page);
    // The prompt takes its parent's colour; the group box and the rows show it through.
    forms::qt::FollowParentColours(controls_, forms::MainForm());
}

void TForm1::LoadExamplePictures() {
    examplePicturesLoaded_ = true;
    if (!contentsBuilt_)
        return;
    for (CheckBoxImage* image : exampleImages_)
        image->setPicture(forms::qt::LoadTransparentBitmap(
            image->tag() == 1 ? forms::CheckedPicture : forms::UncheckedPicture));
}

void TForm1::AddAboutEntry() {
    systemMenu_.AddAboutEntry();
}

// ---- panels and the sign-in

void TForm1::BringToFront(exam::Panel panel) {
    if (panel != exam::Panel::PaPassword)
        BuildContents();
    switch (panel) {
    case exam::Panel::PaPassword:
        PaPassword_->raise();
        break;
    case exam::Panel::paInstruction:
        paInstruction_->raise();
        break;
    case exam::Panel::paStatments:
        paStatments_->raise();
        break;
    }
}

void TForm1::HidePasswordPanel() {
    BuildContents();
    PaPassword_->hide();
}

void TForm1::CloseWindow() {
    close();
}

void TForm1::PublishStage(exam::Stage stage) {
    tag_ = static_cast<int>(stage);
}

void TForm1::ShowSignInControl(exam::SignInControl control) {
    BuildContents();
    switch (control) {
    case exam::SignInControl::GroupBoxUser:
        GroupBoxUser_->show();
        break;
    case exam::SignInControl::GroupBoxPasswrd:
        GroupBoxPasswrd_->show();
        break;
    case exam::SignInControl::BtnExit:
        BtnExit_->show();
        break;
    case exam::SignInControl::BtnEnter:
        BtnEnter_->show();
        break;
    }
}

void TForm1::SetGroupCaption(exam::SignInControl group, std::string_view caption) {
    BuildContents();
    if (group == exam::SignInControl::GroupBoxUser)
        GroupBoxUser_->setTitle(Q(caption));
    else if (group == exam::SignInControl::GroupBoxPasswrd)
        GroupBoxPasswrd_->setTitle(Q(caption));
}

// Until the fields are made, they are as the layout leaves them: empty.
std::string TForm1::UserText() const {
    return contentsBuilt_ ? EditUser_->text().toStdString() : std::string();
}

std::string TForm1::PasswordText() const {
    return contentsBuilt_ ? EditPassword_->text().toStdString() : std::string();
}

exam::SignInTexts TForm1::FieldTexts() const {
    return {UserText(), PasswordText()};
}

void TForm1::ClearUser() {
    BuildContents();
    EditUser_->clear();
}

void TForm1::ClearPassword() {
    BuildContents();
    EditPassword_->clear();
}

void TForm1::SetPasswordMasked(bool masked) {
    BuildContents();
    EditPassword_->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void TForm1::SetFocus(exam::FocusTarget target) {
    BuildContents();
    switch (target) {
    case exam::FocusTarget::EditUser:
        EditUser_->setFocus(Qt::OtherFocusReason);
        break;
    case exam::FocusTarget::EditPassword:
        EditPassword_->setFocus(Qt::OtherFocusReason);
        break;
    case exam::FocusTarget::gbStatments:
        gbStatments_->setFocus(Qt::OtherFocusReason);
        break;
    }
}

// ---- screens

void TForm1::ShowMemoLines(const QStringList& lines) {
    mInstruction_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::ShowInstructionPage(int block) {
    BuildContents();
    RestoreInstructionPage();
    mInstruction_->clear();
    gbInstr_->setTitle(Q(Resource::InstructionHeading(block)));
    QStringList lines;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        lines << Q(Resource::InstructionLine(block, line));
    // All lines at once and one redraw, from the top of the text.
    mInstruction_->setUpdatesEnabled(false);
    ShowMemoLines(lines);
    mInstruction_->verticalScrollBar()->setValue(0);
    mInstruction_->setUpdatesEnabled(true);
    paInstruction_->raise();
    PrepareRowTexts();
}

// The about window's OK restarts the examination from the thank-you page too: the first
// instruction page then comes back as it was before the thank-you page changed it.
void TForm1::RestoreInstructionPage() {
    if (!memoBeforeFinish_)
        return;
    mInstruction_->setFont(memoBeforeFinish_->font);
    mInstruction_->setPalette(memoBeforeFinish_->palette);
    mInstruction_->document()->setDefaultTextOption(memoBeforeFinish_->textOption);
    memoBeforeFinish_.reset();
    bbTest_->show();
    gbExample_->show();
    bbEnterExample_->show();
}

void TForm1::ShowFinishPage() {
    BuildContents();
    if (!memoBeforeFinish_)
        memoBeforeFinish_ = MemoLook{mInstruction_->font(), mInstruction_->palette(),
                                     mInstruction_->document()->defaultTextOption()};
    mInstruction_->clear();
    mInstruction_->setFont(forms::qt::ToQFont(forms::FinishFont));
    QPalette palette = mInstruction_->palette();
    palette.setColor(QPalette::Text, forms::qt::ToQColor(forms::FinishColour));
    mInstruction_->setPalette(palette);
    QTextOption centred = mInstruction_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    mInstruction_->document()->setDefaultTextOption(centred);
    namespace T = FormTexts::Form1;
    ShowMemoLines({QString(), QString(), QString(), Q(T::FinishLine1), Q(T::FinishLine2)});
    bbTest_->hide();
    gbExample_->hide();
    bbEnterExample_->hide();
    paInstruction_->raise();
}

void TForm1::SetShortInstruction(std::string_view text) {
    BuildContents();
    sbShotInstr_->setText(Q(text));
}

void TForm1::SetPrompt(std::string_view text) {
    BuildContents();
    ceTopInstr_->setText(Q(text));
    ceTopInstr_->setCursorPosition(0);
}

// ---- handlers

void TForm1::BtnEnterClick() {
    exam_.BtnEnterClick();
}

void TForm1::BtnExitClick() {
    exam_.BtnExitClick();
}

void TForm1::bbTestClick() {
    exam_.bbTestClick();
}

void TForm1::bbContinueClick() {
    exam_.bbContinueClick();
}

void TForm1::FormKeyUp(int virtualKey) {
    exam_.FormKeyUp(virtualKey);
}

void TForm1::ImageCheckBoxClick(CheckBoxImage& sender) {
    if (sender.tag() == 0) {
        sender.setPicture(forms::qt::LoadTransparentBitmap(forms::CheckedPicture));
        sender.setTag(1);
    } else {
        sender.setPicture(forms::qt::LoadTransparentBitmap(forms::UncheckedPicture));
        sender.setTag(0);
    }
    SetShortInstruction(FormTexts::Form1::HintAfterClick);
}

} // namespace ui

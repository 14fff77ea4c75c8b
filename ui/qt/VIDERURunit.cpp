// TForm1 on Qt: the window made from its layout, its pages, the steps of its creation that
// the examination calls, the screen operations and the handlers. The pages are in Pages.cpp and
// StatementRows.cpp, the window's events in KeyPreview.cpp.
#include "ui/VIDERURunit.h"

#include "Pages.h"
#include "assets/Pictures.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/MainForm.h"
#include "forms/qt/Widgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>

#include <functional>
#include <utility>

namespace ui {

using forms::qt::Q;

namespace {

// Calls `then` once, queued behind the first paint of `widget`: by then the frame that paint is
// part of is on its way to the screen. Gone after that paint, or with `context`.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget& widget, QObject& context, std::function<void()> then)
        : QObject(&context), then_(std::move(then)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(parent(), std::move(then_), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

TForm1::TForm1(exam::Workstation& workstation, const exam::Clock& clock,
               const exam::Credentials& credentials, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      exam_(*this, workstation, clock, credentials) {
    setWindowIcon(assets::ProgramIcon());
    // The first frame shows the empty sign-in page and nothing else: the pages' controls,
    // whose texts need the fonts loaded, are made once it is painted.
    controls_ = forms::qt::BuildPages(*this, forms::MainForm());
    paStatments_ = controls_.get<Panel>(forms::MainControl::paStatments);
    PaPassword_ = controls_.get<Panel>(forms::MainControl::PaPassword);
    paInstruction_ = controls_.get<Panel>(forms::MainControl::paInstruction);
    new AfterFirstPaint(*PaPassword_, *this, [this] { BuildPages(); });

    // Key preview and the window menu: every key and mouse press of this window passes here
    // before it reaches its control.
    qApp->installEventFilter(this);

    exam_.FormCreate();
}

TForm1::~TForm1() {
    // The controls go before the engine and the menu; no event of theirs comes here any more.
    qApp->removeEventFilter(this);
}

void TForm1::BuildPages() {
    if (signIn_)
        return;
    // In the layout's order, so that the controls stand in the same order as the window's
    // layout makes them in one go.
    topic_ = std::make_unique<TopicPage>(*this, *paStatments_, controls_);
    signIn_ = std::make_unique<SignInPage>(*this, *PaPassword_, controls_);
    instruction_ = std::make_unique<InstructionPage>(*this, *paInstruction_, controls_);
    forms::qt::SetTabOrder(controls_, forms::MainForm());
    ConnectHandlers();

    // The creation steps that the pages waited for, in the creation handler's order.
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

SignInPage& TForm1::SignIn() {
    BuildPages();
    return *signIn_;
}

InstructionPage& TForm1::Instruction() {
    BuildPages();
    return *instruction_;
}

TopicPage& TForm1::Topic() {
    BuildPages();
    return *topic_;
}

void TForm1::ConnectHandlers() {
    const SignInPage& signIn = *signIn_;
    connect(signIn.BtnEnter, &QPushButton::clicked, this, [this] { BtnEnterClick(); });
    connect(signIn.BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
    const InstructionPage& instruction = *instruction_;
    connect(instruction.bbTest, &QPushButton::clicked, this, [this] { bbTestClick(); });
    connect(instruction.bbEnterExample, &QPushButton::clicked, this, [this] { bbContinueClick(); });
    for (CheckBoxImage* image : instruction.Images)
        image->setClickHandler([this](CheckBoxImage& sender) { ImageCheckBoxClick(sender); });
    connect(topic_->bbContinue, &QPushButton::clicked, this, [this] { bbContinueClick(); });
}

// ---- creation steps

void TForm1::ColourPages() {
    pagesColoured_ = true;
    if (!topic_)
        return;
    const QColor page = forms::qt::ToQColor(forms::PageColour);
    for (forms::MainControl id : forms::PageColoured)
        forms::qt::SetBackground(*controls_.get<QWidget>(id), page);
    // The prompt takes its parent's colour; the group box and the rows show it through.
    forms::qt::FollowParentColours(controls_);
}

void TForm1::BuildStatementRows() {
    rowsBuilt_ = true;
    if (topic_ && !topic_->RowsBuilt())
        topic_->BuildRows([this](CheckBoxImage& sender) { ImageCheckBoxClick(sender); });
}

void TForm1::LoadExamplePictures() {
    examplePicturesLoaded_ = true;
    if (instruction_)
        instruction_->LoadPictures();
}

void TForm1::AddAboutEntry() {
    systemMenu_.AddAboutEntry();
}

// ---- panels and the sign-in

void TForm1::BringToFront(exam::Panel panel) {
    if (panel != exam::Panel::PaPassword)
        BuildPages();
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
    BuildPages();
    PaPassword_->hide();
}

void TForm1::CloseWindow() {
    close();
}

void TForm1::PublishStage(exam::Stage stage) {
    tag_ = static_cast<int>(stage);
}

void TForm1::ShowSignInControl(exam::SignInControl control) {
    const SignInPage& page = SignIn();
    switch (control) {
    case exam::SignInControl::GroupBoxUser:
        page.GroupBoxUser->show();
        break;
    case exam::SignInControl::GroupBoxPasswrd:
        page.GroupBoxPasswrd->show();
        break;
    case exam::SignInControl::BtnExit:
        page.BtnExit->show();
        break;
    case exam::SignInControl::BtnEnter:
        page.BtnEnter->show();
        break;
    }
}

void TForm1::SetGroupCaption(exam::SignInControl group, std::string_view caption) {
    const SignInPage& page = SignIn();
    if (group == exam::SignInControl::GroupBoxUser)
        page.GroupBoxUser->setTitle(Q(caption));
    else if (group == exam::SignInControl::GroupBoxPasswrd)
        page.GroupBoxPasswrd->setTitle(Q(caption));
}

// Until the fields are made, they are as the layout leaves them: empty.
std::string TForm1::UserText() const {
    return signIn_ ? signIn_->EditUser->text().toStdString() : std::string();
}

std::string TForm1::PasswordText() const {
    return signIn_ ? signIn_->EditPassword->text().toStdString() : std::string();
}

exam::SignInTexts TForm1::FieldTexts() const {
    return {UserText(), PasswordText()};
}

void TForm1::ClearUser() {
    SignIn().EditUser->clear();
}

void TForm1::ClearPassword() {
    SignIn().EditPassword->clear();
}

void TForm1::SetPasswordMasked(bool masked) {
    SignIn().EditPassword->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void TForm1::SetFocus(exam::FocusTarget target) {
    switch (target) {
    case exam::FocusTarget::EditUser:
        SignIn().EditUser->setFocus(Qt::OtherFocusReason);
        break;
    case exam::FocusTarget::EditPassword:
        SignIn().EditPassword->setFocus(Qt::OtherFocusReason);
        break;
    case exam::FocusTarget::gbStatments:
        Topic().gbStatments->setFocus(Qt::OtherFocusReason);
        break;
    }
}

// ---- screens

void TForm1::ShowInstructionPage(int block) {
    Instruction().ShowBlock(block);
    paInstruction_->raise();
    Topic().PrepareRowTexts();
}

void TForm1::ShowFinishPage() {
    Instruction().ShowFinish();
    paInstruction_->raise();
}

void TForm1::SetShortInstruction(std::string_view text) {
    Topic().sbShotInstr->setText(Q(text));
}

void TForm1::SetPrompt(std::string_view text) {
    PromptEdit* prompt = Topic().ceTopInstr;
    prompt->setText(Q(text));
    prompt->setCursorPosition(0);
}

void TForm1::ShowTopic(int topic) {
    std::array<std::string_view, exam::RowCount> statements;
    for (int k = 1; k <= exam::RowCount; ++k)
        statements[static_cast<std::size_t>(k - 1)] = Resource::Statement(topic, k);
    ShowStatements(statements);
    Topic().gbStatments->setCaption(Q(Resource::TopicTitle(topic)));
}

void TForm1::ShowStatements(const std::array<std::string_view, exam::RowCount>& statements) {
    Topic().ShowStatements(statements);
}

bool TForm1::RowShown(int row) const {
    return topic_ == nullptr || topic_->RowShown(row);
}

bool TForm1::BoxTicked(int row) const {
    return topic_ != nullptr && topic_->BoxTicked(row);
}

exam::RowStates TForm1::Rows() const {
    exam::RowStates rows;
    for (int row = 1; row <= exam::RowCount; ++row)
        rows[static_cast<std::size_t>(row - 1)] = {RowShown(row), BoxTicked(row)};
    return rows;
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

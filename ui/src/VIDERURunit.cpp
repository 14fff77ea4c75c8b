#include "ui/VIDERURunit.h"

#include "Controls.h"
#include "Texts.h"
#include "assets/Pictures.h"
#include "content/Resource.h"
#include "ui/Rules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>

namespace ui {

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QColor Maroon(128, 0, 0);
const QColor Blue(0, 0, 255);
const QColor PageColour(221, 219, 210);
constexpr int StatusBarHeight = 22;

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}

template <class Widget, class... Args>
Widget* Make(QWidget* parent, const char* name, const QRect& geometry, Args&&... args) {
    auto* w = new Widget(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// Shows every character of a masked edit as "*", the way the sign-in's password field does.
class StarPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The memo's monospaced text with whole-pixel advances, as the Windows renderer draws it: an
// instruction line of 86 characters then fits the memo's width without wrapping.
QFont MemoFont(int pixels, bool bold) {
    QFont font = PixelFont("Courier New", pixels, bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// From the PNG images: Qt's reader of icon files shows the masked corners of 24-bit entries black.
} // namespace

TForm1::TForm1(exam::Workstation& workstation, const exam::Clock& clock,
               const exam::Credentials& credentials, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      exam_(*this, workstation, clock, credentials) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Q(texts::Caption));
    setWindowIcon(assets::ProgramIcon());
    setFont(PixelFont("MS Sans Serif", 11));
    resize(1014, 739);

    // Created in this order, each later one above the earlier ones.
    paStatments_ = Make<Panel>(this, "paStatments", rect(), Panel::Bevel::None);
    paStatments_->setColour(palette().color(QPalette::Base));
    paStatments_->setCaption(Q(texts::StatmentsCaption));
    PaPassword_ = Make<Panel>(this, "PaPassword", rect(), Panel::Bevel::Raised);
    paInstruction_ = Make<Panel>(this, "paInstruction", rect(), Panel::Bevel::Raised);

    BuildStatementsPanel();
    BuildPasswordPanel();
    BuildInstructionPanel();
    SetTabOrders();

    // Key preview and the window menu: every key and mouse press of this window passes here
    // before it reaches its control.
    qApp->installEventFilter(this);

    exam_.FormCreate();
}

TForm1::~TForm1() {
    // The controls go before the engine and the menu; no event of theirs comes here any more.
    qApp->removeEventFilter(this);
}

void TForm1::BuildPasswordPanel() {
    const QFont caption = PixelFont("MS Sans Serif", 16);

    GroupBoxUser_ = Make<GroupBox>(PaPassword_, "GroupBoxUser", {303, 208, 338, 73});
    GroupBoxUser_->setTitle(Q(texts::CaptionUser));
    EditUser_ = Make<QLineEdit>(GroupBoxUser_, "EditUser", {16, 28, 305, 28});

    GroupBoxPasswrd_ = Make<GroupBox>(PaPassword_, "GroupBoxPasswrd", {303, 296, 338, 73});
    GroupBoxPasswrd_->setTitle(Q(texts::CaptionPassword));
    EditPassword_ = Make<QLineEdit>(GroupBoxPasswrd_, "EditPassword", {16, 28, 305, 28});
    auto* stars = new StarPasswordStyle;
    stars->setParent(EditPassword_);
    EditPassword_->setStyle(stars);
    EditPassword_->setEchoMode(QLineEdit::Password);

    for (QGroupBox* box : {GroupBoxUser_, GroupBoxPasswrd_}) {
        box->setFont(caption);
        SetColour(box, QPalette::WindowText, Maroon);
        box->hide();
    }
    for (QLineEdit* edit : {EditUser_, EditPassword_}) {
        edit->setFont(caption);
        SetColour(edit, QPalette::Text, Qt::black);
    }

    BtnEnter_ = Make<BitBtn>(PaPassword_, "BtnEnter", {272, 408, 145, 33});
    BtnEnter_->setText(Q(texts::BtnEnterCaption));
    BtnEnter_->setGlyph("BTNENTER", 12);
    connect(BtnEnter_, &QPushButton::clicked, this, [this] { BtnEnterClick(); });

    BtnExit_ = Make<BitBtn>(PaPassword_, "BtnExit", {528, 408, 145, 33});
    BtnExit_->setText(Q(texts::BtnExitCaption));
    BtnExit_->setGlyph("BTNEXIT", 8);
    connect(BtnExit_, &QPushButton::clicked, this, [this] { BtnExitClick(); });

    for (BitBtn* button : {BtnEnter_, BtnExit_}) {
        button->setFont(caption);
        button->hide();
    }
}

void TForm1::BuildInstructionPanel() {
    gbInstr_ = Make<GroupBox>(paInstruction_, "gbInstr", {6, 8, 1008, 377});
    gbInstr_->setTitle(Q(texts::InstrCaption));
    gbInstr_->setFont(PixelFont("Arial", 19));
    SetColour(gbInstr_, QPalette::WindowText, Maroon);

    mInstruction_ = Make<QPlainTextEdit>(gbInstr_, "mInstruction", {8, 24, 990, 345});
    mInstruction_->setFont(MemoFont(19, false));
    SetColour(mInstruction_, QPalette::Base, Qt::white);
    // Its own font colour, window text: the box's maroon is not its scroll bar's either.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        SetColour(mInstruction_, role, Qt::black);
    mInstruction_->setReadOnly(true);
    mInstruction_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mInstruction_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mInstruction_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mInstruction_->setTabChangesFocus(false);
    // What the form holds before the first instruction page replaces it.
    QStringList design;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        design << Q(Resource::InstructionLine(1, line));
    design << QStringLiteral(" ");
    mInstruction_->setPlainText(design.join(QLatin1Char('\n')));

    bbTest_ = Make<BitBtn>(paInstruction_, "bbTest", {888, 424, 113, 30});
    bbTest_->setText(Q(texts::BbTestCaption));
    bbTest_->setFont(PixelFont("Times New Roman", 19, true));
    connect(bbTest_, &QPushButton::clicked, this, [this] { bbTestClick(); });

    gbExample_ = Make<GroupBox>(paInstruction_, "gbExample", {16, 440, 410, 233});
    gbExample_->setTitle(Q(texts::ExampleCaption));
    gbExample_->setFont(PixelFont("Courier New", 19));
    SetColour(gbExample_, QPalette::WindowText, Maroon);

    paImage_ = Make<Panel>(gbExample_, "paImage", {16, 30, 377, 179}, Panel::Bevel::LoweredTwice);
    paImage_->setColour(palette().color(QPalette::Base));
    static constexpr std::array<int, 5> labelWidths{286, 286, 286, 325, 299};
    static constexpr std::array<int, 5> startTags{1, 0, 1, 1, 0};
    for (int k = 0; k < 5; ++k) {
        const int top = 16 + 32 * k;
        const QByteArray imageName = "Image" + QByteArray::number(k + 1);
        const QByteArray labelName = "Label" + QByteArray::number(k + 1);
        auto* image = Make<CheckBoxImage>(paImage_, imageName.constData(), {8, top, 26, 22});
        image->setTag(startTags[static_cast<std::size_t>(k)]);
        image->setClickHandler([this](CheckBoxImage& sender) { ImageCheckBoxClick(sender); });
        exampleImages_[static_cast<std::size_t>(k)] = image;
        auto* label = Make<QLabel>(paImage_, labelName.constData(),
                                   {36, top, labelWidths[static_cast<std::size_t>(k)], 23});
        label->setText(Q(Resource::ExampleStatement(k + 1)));
        label->setFont(PixelFont("Courier New", 21));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetColour(label, QPalette::WindowText, Qt::black);
    }

    bbEnterExample_ = Make<BitBtn>(paInstruction_, "bbEnterExample", {438, 624, 160, 30});
    bbEnterExample_->setText(Q(texts::ContinueCaption));
    bbEnterExample_->setFont(PixelFont("MS Sans Serif", 16, true));
    connect(bbEnterExample_, &QPushButton::clicked, this, [this] { bbContinueClick(); });
}

void TForm1::BuildStatementsPanel() {
    ceTopInstr_ = Make<PromptEdit>(paStatments_, "ceTopInstr", {3, 5, 1018, 25});
    ceTopInstr_->setFont(PixelFont("Times New Roman", 17));
    SetColour(ceTopInstr_, QPalette::Text, Maroon);
    ceTopInstr_->setText(Q(Resource::PromptMost));
    ceTopInstr_->setCursorPosition(0);

    gbStatments_ = Make<GroupBox>(paStatments_, "gbStatments", {0, 32, 1024, 698});
    gbStatments_->setFont(PixelFont("MS Sans Serif", 11));

    bbContinue_ = Make<BitBtn>(gbStatments_, "bbContinue", {854, 656, 160, 30});
    bbContinue_->setText(Q(texts::ContinueCaption));
    bbContinue_->setFont(PixelFont("MS Sans Serif", 16, true));
    connect(bbContinue_, &QPushButton::clicked, this, [this] { bbContinueClick(); });

    sbShotInstr_ = Make<StatusBar>(
        paStatments_, "sbShotInstr",
        {0, paStatments_->height() - StatusBarHeight, paStatments_->width(), StatusBarHeight});
    // Its own colour, not the page's.
    SetColour(sbShotInstr_, QPalette::Window, palette().color(QPalette::Window));
    sbShotInstr_->setFont(PixelFont("Times New Roman", 17));
    sbShotInstr_->setText(Q(texts::InitialShortInstruction));
}

void TForm1::SetTabOrders() {
    // Panels by their tab order (sign-in 0, topic page 1, instructions 2), and within each its
    // controls by theirs.
    const QList<QWidget*> chain{EditUser_, EditPassword_,   BtnEnter_,
                                BtnExit_,  bbContinue_,     ceTopInstr_,
                                bbTest_,   bbEnterExample_, mInstruction_};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// ---- creation steps

void TForm1::ColourPages() {
    paStatments_->setColour(PageColour);
    paImage_->setColour(PageColour);
    // The prompt takes its parent's colour; the group box and the rows show it through.
    SetColour(ceTopInstr_, QPalette::Base, PageColour);
}

void TForm1::BuildStatementRows() {
    const QFont rowFont = RowFont();
    for (int k = 0; k < exam::RowCount; ++k) {
        const QByteArray number = QByteArray::number(k + 1);
        auto* label = new QLabel(gbStatments_);
        label->setObjectName(QString::fromLatin1("StatementLabel" + number));
        auto* box = new CheckBoxImage(gbStatments_);
        box->setObjectName(QString::fromLatin1("StatementBox" + number));

        label->setGeometry(RowLabelLeft, 0, RowLabelWidth, 17);
        label->setAutoFillBackground(true);
        label->setFont(rowFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(false);
        label->show();

        box->setGeometry(RowBoxLeft, 0, RowBoxWidth, RowBoxHeight);
        box->setTag(0);
        box->setClickHandler([this](CheckBoxImage& sender) { ImageCheckBoxClick(sender); });
        box->show();

        statementLabels_[static_cast<std::size_t>(k)] = label;
        statementBoxes_[static_cast<std::size_t>(k)] = box;
    }
    // A button is a window of its own and stays above the rows, which are drawn on the box.
    bbContinue_->raise();
}

void TForm1::LoadExamplePictures() {
    static constexpr std::array<std::string_view, 5> pictures{"CHECKBOX", "UNCHECKBOX", "CHECKBOX",
                                                              "CHECKBOX", "UNCHECKBOX"};
    for (std::size_t k = 0; k < pictures.size(); ++k)
        exampleImages_[k]->setPicture(LoadTransparentBitmap(pictures[k]));
}

void TForm1::AddAboutEntry() {
    systemMenu_.AddAboutEntry();
}

// ---- panels and the sign-in

void TForm1::BringToFront(exam::Panel panel) {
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
    PaPassword_->hide();
}

void TForm1::CloseWindow() {
    close();
}

void TForm1::ShowSignInControl(exam::SignInControl control) {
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
    if (group == exam::SignInControl::GroupBoxUser)
        GroupBoxUser_->setTitle(Q(caption));
    else if (group == exam::SignInControl::GroupBoxPasswrd)
        GroupBoxPasswrd_->setTitle(Q(caption));
}

std::string TForm1::UserText() const {
    return EditUser_->text().toStdString();
}

std::string TForm1::PasswordText() const {
    return EditPassword_->text().toStdString();
}

void TForm1::ClearUser() {
    EditUser_->clear();
}

void TForm1::ClearPassword() {
    EditPassword_->clear();
}

void TForm1::SetPasswordMasked(bool masked) {
    EditPassword_->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void TForm1::SetFocus(exam::FocusTarget target) {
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

void TForm1::ShowInstructionPage(int block) {
    mInstruction_->clear();
    gbInstr_->setTitle(Q(Resource::InstructionHeading(block)));
    QStringList lines;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        lines << Q(Resource::InstructionLine(block, line));
    // All lines at once and one redraw, from the top of the text.
    mInstruction_->setUpdatesEnabled(false);
    mInstruction_->setPlainText(lines.join(QLatin1Char('\n')));
    mInstruction_->verticalScrollBar()->setValue(0);
    mInstruction_->setUpdatesEnabled(true);
    paInstruction_->raise();
}

void TForm1::ShowFinishPage() {
    mInstruction_->clear();
    mInstruction_->setFont(MemoFont(32, true));
    SetColour(mInstruction_, QPalette::Text, Blue);
    QTextOption centred = mInstruction_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    mInstruction_->document()->setDefaultTextOption(centred);
    const QStringList lines{QString(), QString(), QString(), Q(texts::FinishLine1),
                            Q(texts::FinishLine2)};
    mInstruction_->setPlainText(lines.join(QLatin1Char('\n')));
    bbTest_->hide();
    gbExample_->hide();
    bbEnterExample_->hide();
    paInstruction_->raise();
}

void TForm1::SetShortInstruction(std::string_view text) {
    sbShotInstr_->setText(Q(text));
}

void TForm1::SetPrompt(std::string_view text) {
    ceTopInstr_->setText(Q(text));
    ceTopInstr_->setCursorPosition(0);
}

void TForm1::ShowTopic(int topic) {
    std::array<QString, exam::RowCount> statements;
    for (int k = 1; k <= exam::RowCount; ++k)
        statements[static_cast<std::size_t>(k - 1)] = Q(Resource::Statement(topic, k));
    ShowStatements(statements);
    gbStatments_->setTitle(Q(Resource::TopicTitle(topic)));
}

void TForm1::ShowStatements(const std::array<QString, exam::RowCount>& statements) {
    const QFont rowFont = statementLabels_[0]->font();
    for (std::size_t k = 0; k < statements.size(); ++k) {
        QLabel* label = statementLabels_[k];
        CheckBoxImage* box = statementBoxes_[k];
        const QString& text = statements[k];
        if (text.isEmpty()) {
            label->hide();
            box->hide();
            continue;
        }
        box->setPicture(LoadTransparentBitmap("UNCHECKBOX"));
        label->show();
        label->setText(text);
        const RowShape shape = RowShapeFor(rowFont, text);
        label->setWordWrap(shape.wordWrap);
        int top = FirstRowTop;
        if (k > 0) {
            const QLabel* above = statementLabels_[k - 1];
            top = above->y() + above->height() + RowGap;
        }
        label->setGeometry(RowLabelLeft, top, RowLabelWidth, shape.height);
        box->move(RowBoxLeft, top);
        box->show();
        box->setTag(0);
    }
}

bool TForm1::RowShown(int row) const {
    return !statementLabels_[static_cast<std::size_t>(row - 1)]->isHidden();
}

bool TForm1::BoxTicked(int row) const {
    return statementBoxes_[static_cast<std::size_t>(row - 1)]->tag() == 1;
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
        sender.setPicture(LoadTransparentBitmap("CHECKBOX"));
        sender.setTag(1);
    } else {
        sender.setPicture(LoadTransparentBitmap("UNCHECKBOX"));
        sender.setTag(0);
    }
    SetShortInstruction(texts::HintAfterClick);
}

// ---- window events

bool TForm1::OwnsWidget(const QObject* object) const {
    return object != nullptr && object->isWidgetType() &&
           static_cast<const QWidget*>(object)->window() == this;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (forwardingKey_ || !OwnsWidget(watched))
            return false;
        return PreviewKeyRelease(watched, *static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!OwnsWidget(watched))
            return false;
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::AltModifier)) {
            systemMenu_.PopupWindowMenu(mapToGlobal(QPoint(0, 0)));
            return true;
        }
        if (!key->isAutoRepeat())
            keysDown_.insert(key->key());
        return false;
    }
    case QEvent::WindowDeactivate:
        if (watched == this)
            keysDown_.clear(); // their releases will not come here
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && OwnsWidget(watched)) {
            if (event->type() == QEvent::MouseButtonPress)
                systemMenu_.PopupWindowMenu(mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu:
        // The right button opens the window menu; no control offers a menu of its own.
        return OwnsWidget(watched);
    default:
        return false;
    }
}

// The window sees the key first, acting on its release as Windows does (a held key acts once,
// when let go), and then hands the same event on to the control it was meant for.
// Only a key pressed in this window acts: the release of a key whose press closed a menu or
// the about window, or was typed into another program, is not an Enter or an Esc of this one.
bool TForm1::PreviewKeyRelease(QObject* receiver, QKeyEvent& event) {
    QPointer<QObject> target = receiver;
    if (!event.isAutoRepeat() && keysDown_.remove(event.key()))
        FormKeyUp(VirtualKey(event.key()));
    if (target) {
        forwardingKey_ = true;
        QCoreApplication::sendEvent(target, &event);
        forwardingKey_ = false;
    }
    event.accept();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    exam_.FormClose();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (Panel* panel : {paStatments_, PaPassword_, paInstruction_})
        panel->setGeometry(rect());
    sbShotInstr_->setGeometry(0, paStatments_->height() - StatusBarHeight, paStatments_->width(),
                              StatusBarHeight);
}

bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (systemMenu_.NativeEvent(eventType, message))
        return true;
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace ui

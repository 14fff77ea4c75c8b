#include "about/About.h"

#include "AboutTexts.h"
#include "ShadowLabel.h"

#include "assets/Pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace about {

namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                 Qt::Alignment horizontal) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

} // namespace

TAboutBox::TAboutBox(std::function<void()> onOk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      onOk_(std::move(onOk)) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromUtf8(texts::Caption));
    setFixedSize(298, 225);
    setSizeGripEnabled(false);

    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    const QIcon icon = assets::ProgramIcon();
    setWindowIcon(icon);

    // Created first so that it is first in the tab order; the panel and its labels take no focus.
    okButton_ = new QPushButton(QString::fromUtf8(texts::OkText), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setGeometry(111, 196, 75, 25);
    okButton_->setDefault(true);
    okButton_->installEventFilter(this);
    connect(okButton_, &QPushButton::clicked, this, [this] { OKButtonClick(); });

    // Outer bevel lowered, inner raised: a sunken box with one-pixel lines is that etched edge.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setGeometry(8, 8, 281, 185);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    setTabOrder(okButton_, panel);

    auto* title = new ShadowLabel(QString::fromUtf8(texts::WebLabelText), panel);
    title->setObjectName(QStringLiteral("WebLabel"));
    title->setGeometry(56, 10, 185, 15);
    QFont bold = font;
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setWordWrap(true);
    title->setToolTip(QString::fromUtf8(texts::WebLabelHint));

    auto* appIcon = new QLabel(panel);
    appIcon->setObjectName(QStringLiteral("AppIcon"));
    appIcon->setGeometry(12, 8, 32, 32);
    appIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    appIcon->setToolTip(QString::fromUtf8(texts::AppIconHint));
    if (!icon.isNull())
        appIcon->setPixmap(icon.pixmap(QSize(32, 32)));

    const QString label3 =
        QStringList{QString::fromUtf8(texts::Label3Line1), QString::fromUtf8(texts::Label3Line2),
                    QString::fromUtf8(texts::Label3Line3), QString::fromUtf8(texts::Label3Line4)}
            .join(QLatin1Char('\n'));
    AddLabel(panel, "Label3", {93, 28, 117, 52}, label3, Qt::AlignHCenter);
    AddLabel(panel, "Label1", {13, 76, 62, 13}, QString::fromUtf8(texts::Label1Text),
             Qt::AlignLeft);
    AddLabel(panel, "Label2", {13, 95, 179, 13}, QString::fromUtf8(texts::Label2Text),
             Qt::AlignLeft);

    // A rule drawn along its top edge: the dark line at the top row, the light one below it.
    auto* rule = new QFrame(panel);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setGeometry(5, 120, 271, 2);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setLineWidth(1);
    rule->setMidLineWidth(0);

    AddLabel(panel, "Label4", {16, 128, 250, 13}, QString::fromUtf8(texts::Label4Text),
             Qt::AlignHCenter);
    AddLabel(panel, "Label5", {16, 147, 250, 13}, QString::fromUtf8(texts::Label5Text),
             Qt::AlignHCenter);
    AddLabel(panel, "Label6", {8, 164, 250, 13}, QString::fromUtf8(texts::Label6Text),
             Qt::AlignHCenter)
        ->setWordWrap(true);

    okButton_->setFocus();
}

void TAboutBox::ShowModeless() {
    if (!isVisible()) {
        CentreOnScreen();
        centrePending_ = true;
        enterPressed_ = false;
        okButton_->setFocus();
        show();
        CentreWhenFramed(40);
    }
    raise();
    activateWindow();
}

void TAboutBox::OKButtonClick() {
    hide();
    if (onOk_)
        onOk_();
}

void TAboutBox::reject() {}

// The window manager frames a newly shown box on its own time and may shift it by its title bar
// while doing so; once the frame is known the box is centred by it, once.
void TAboutBox::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    CentreWhenFramed(0);
}

// The frame's size may also become known without a move; it is looked for a few times, for
// at most a second after the showing.
void TAboutBox::CentreWhenFramed(int triesLeft) {
    if (!centrePending_ || !isVisible())
        return;
    const QWindow* handle = windowHandle();
    if (handle != nullptr && !handle->frameMargins().isNull()) {
        centrePending_ = false;
        CentreOnScreen();
        return;
    }
    if (triesLeft > 0)
        QTimer::singleShot(25, this, [this, triesLeft] { CentreWhenFramed(triesLeft - 1); });
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    // Accepting the close hides the box; it is never destroyed, and nothing else happens.
    event->accept();
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (HandleEnter(*event))
        return;
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::keyReleaseEvent(QKeyEvent* event) {
    if (HandleEnter(*event))
        return;
    QDialog::keyReleaseEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == okButton_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return HandleEnter(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool TAboutBox::HandleEnter(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (event.isAutoRepeat())
        return true;
    if (event.type() == QEvent::KeyPress) {
        enterPressed_ = true;
    } else if (enterPressed_) {
        enterPressed_ = false;
        okButton_->click();
    }
    return true;
}

void TAboutBox::CentreOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The box's own frame, once the window manager has framed it (at its first mapping). Until
    // then the main window's frame, made by the same manager, stands in for it. The client area
    // is placed through the platform window, whose idea of the frame is always current.
    create();
    QWindow* handle = windowHandle();
    if (handle == nullptr)
        return;
    QMargins margins = handle->frameMargins();
    if (margins.isNull() && parentWidget() != nullptr) {
        if (const QWindow* main = parentWidget()->window()->windowHandle())
            margins = main->frameMargins();
    }
    const QSize frame = size().grownBy(margins);
    const QRect area = screen->geometry();
    const QPoint frameTopLeft(area.left() + (area.width() - frame.width()) / 2,
                              area.top() + (area.height() - frame.height()) / 2);
    handle->setPosition(frameTopLeft + QPoint(margins.left(), margins.top()));
}

} // namespace about

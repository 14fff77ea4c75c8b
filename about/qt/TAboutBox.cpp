#include "about/About.h"

#include "assets/Pictures.h"
#include "forms/AboutForm.h"
#include "forms/qt/Build.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace about {

TAboutBox::TAboutBox(std::function<void()> onOk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      onOk_(std::move(onOk)) {
    const forms::Window& layout = forms::AboutForm();
    // The controls, whose texts load the fonts, are not needed for the main window's first
    // frame: with a main window they are made after it.
    controls_ = forms::qt::BuildWindowOnly(*this, layout);
    setFixedSize(layout.clientWidth, layout.clientHeight);
    setSizeGripEnabled(false);
    setWindowIcon(assets::ProgramIcon());
    if (parent == nullptr)
        BuildControls();
}

void TAboutBox::BuildControls() {
    if (controlsBuilt_)
        return;
    controlsBuilt_ = true;
    forms::qt::BuildPageContents(*this, forms::AboutForm(), controls_);
    okButton_ = controls_.get<QPushButton>(forms::AboutControl::OKButton);
    okButton_->installEventFilter(this);
    connect(okButton_, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    okButton_->setFocus();
}

void TAboutBox::ShowModeless() {
    BuildControls();
    if (!isVisible()) {
        CentreOnScreen();
        centrePending_ = true;
        enterPressed_ = false;
        okButton_->setFocus();
        show();
        CentreWhenFramed(200);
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
// at most five seconds after the showing (a busy window manager can take over a second).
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

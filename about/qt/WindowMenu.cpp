// The window menu where a program cannot extend the window manager's own (X11 and the other
// Qt platforms): the main window offers the standard window commands itself, carried out
// through Qt, and below them the about entry.
#include "about/About.h"

#include "content/FormTexts.h"
#include "forms/qt/Build.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>

namespace about {

namespace {

using forms::qt::Q;
namespace M = FormTexts::WindowMenu;

// The command values the Windows system menu gives its standard entries; kept so that every
// entry of this menu goes the same way as a WM_SYSCOMMAND would.
constexpr unsigned ScSize = 0xF000;
constexpr unsigned ScMove = 0xF010;
constexpr unsigned ScMinimize = 0xF020;
constexpr unsigned ScMaximize = 0xF030;
constexpr unsigned ScClose = 0xF060;
constexpr unsigned ScRestore = 0xF120;

// Only these platforms let a program hand an interactive move or resize to the window system.
bool PlatformMovesWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// Carries out the highlighted entry when Enter is released rather than pressed, so that the
// release cannot reach the main window, whose key map acts on releases, once the menu is gone.
class EnterOnRelease final : public QObject {
public:
    explicit EnterOnRelease(QMenu& menu) : QObject(&menu), menu_(menu) {
        menu.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &menu_ ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        if (key.isAutoRepeat())
            return true;
        if (event->type() == QEvent::KeyPress) {
            pressed_ = true;
            return true;
        }
        if (!pressed_)
            return true;
        pressed_ = false;
        QAction* action = menu_.activeAction();
        if (action != nullptr && action->isEnabled() && !action->isSeparator()) {
            menu_.close();
            action->trigger();
        }
        return true;
    }

private:
    QMenu& menu_;
    bool pressed_ = false;
};

} // namespace

void SystemMenu::AddAboutEntry() {
    entryAdded_ = true;
}

void SystemMenu::PopupWindowMenu(QPoint globalPos) {
    if (menu_)
        menu_->close();

    auto* menu = new QMenu(&window_);
    menu->setObjectName(QStringLiteral("WindowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    new EnterOnRelease(*menu);

    const Qt::WindowStates state = window_.windowState();
    const bool normal =
        !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const bool resizable = window_.minimumSize() != window_.maximumSize();
    const bool drags = normal && PlatformMovesWindows() && window_.windowHandle() != nullptr;

    const auto add = [this, menu](const QString& text, unsigned command, bool enabled) {
        QAction* action = menu->addAction(text);
        action->setData(command);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, [this, command] {
            FormSysCommand(command);
            DefaultSysCommand(command);
        });
    };
    add(Q(M::Restore), ScRestore, !normal);
    add(Q(M::Move), ScMove, drags);
    add(Q(M::Size), ScSize, drags && resizable);
    add(Q(M::Minimize), ScMinimize, !(state & Qt::WindowMinimized));
    add(Q(M::Maximize), ScMaximize,
        resizable && !(state & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    menu->addSeparator();
    add(Q(M::Close), ScClose, true);
    if (entryAdded_) {
        // As on Windows, the separator carries the entry's value; being a separator, it cannot
        // be chosen.
        menu->addSeparator()->setData(AboutCommandId);
        add(Q(forms::AboutEntryText()), AboutCommandId, true);
    }

    menu_ = menu;
    menu->popup(globalPos);
}

void SystemMenu::DefaultSysCommand(unsigned command) {
    switch (command) {
    case ScRestore:
        window_.showNormal();
        break;
    case ScMove:
        if (QWindow* handle = window_.windowHandle())
            handle->startSystemMove();
        break;
    case ScSize:
        if (QWindow* handle = window_.windowHandle())
            handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    case ScMinimize:
        window_.showMinimized();
        break;
    case ScMaximize:
        window_.showMaximized();
        break;
    case ScClose:
        window_.close();
        break;
    default:
        break;
    }
}

} // namespace about

// The window's events: key preview (every key release of the window is seen by the key map
// first, then handed on to its control), the window menu on a right click or Alt+Space, the
// window's activation, closing, and the controls that follow the window's size.
#include "forms/qt/Build.h"
#include "ui/Rules.h"
#include "ui/VIDERURunit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>

namespace ui {

bool TForm1::OwnsWidget(const QObject* object) const {
    return object != nullptr && object->isWidgetType() &&
           static_cast<const QWidget*>(object)->window() == this;
}

bool TForm1::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The focus goes to a control as the window becomes active: they must be there. The
        // window manager activates a window once it is shown, after its first frame.
        BuildPages();
        break;
    case QEvent::WindowDeactivate:
        keysDown_.clear(); // their releases will not come here
        break;
    default:
        break;
    }
    return QWidget::event(event);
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

// The pages fill the client area and the status line runs along the topic page's foot, at
// whatever size the window has; the layout says which controls follow their parent.
void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    forms::qt::PlaceAligned(controls_);
}

} // namespace ui

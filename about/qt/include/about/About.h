// The Qt about window and the main window's window-menu entry that opens it: the operator's way
// into an examination. TAboutBox names the program; its OK hides it and hands over to the
// examination (the callback). SystemMenu offers the entry "О программе" in a window menu of the
// main window's own (the X11 window manager's menu cannot be extended) and routes the command
// 1025 to FormSysCommand. Neither keeps examination state.
#pragma once

#include "forms/AboutForm.h"
#include "forms/qt/Build.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <functional>

class QCloseEvent;
class QKeyEvent;
class QMenu;
class QPushButton;
class QWidget;

namespace about {

using forms::AboutCommandId;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // onOk runs after the box has hidden itself: it reveals the sign-in controls and signs in.
    explicit TAboutBox(std::function<void()> onOk, QWidget* parent = nullptr);

    // Makes the box's controls, if they are not made yet. A box without a parent makes them at
    // once; the main window's box is made before the main window's first frame and has them
    // made right after it (BuildControls), or when it is first shown.
    void BuildControls();

    // Shows the box without modality; a box already visible stays as it is (it is only raised).
    void ShowModeless();
    void OKButtonClick();

    // The box has no cancel button: Esc and every other rejection leave it as it is.
    void reject() override;

protected:
    // The close command of the title bar (and Alt+F4) only hides the box.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void CentreWhenFramed(int triesLeft);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleEnter(const QKeyEvent& event);
    void CentreOnScreen();

    std::function<void()> onOk_;
    forms::qt::Controls controls_;
    bool controlsBuilt_ = false;
    QPushButton* okButton_ = nullptr;
    // Enter presses OK when it is released, so the release cannot land in the main window,
    // whose key map acts on releases, once the box has hidden itself.
    bool enterPressed_ = false;
    // Set from a showing until the window manager has framed the box and it is centred by its
    // real frame.
    bool centrePending_ = false;
};

class SystemMenu {
public:
    explicit SystemMenu(QWidget& mainWindow);

    // Where the about box is; it is created after the main window, so it is set later.
    void setAboutBox(TAboutBox* box) { aboutBox_ = box; }
    // The about box's controls made, once the main window's first frame is on the screen.
    void BuildAboutBox() {
        if (aboutBox_ != nullptr)
            aboutBox_->BuildControls();
    }

    // A step of the main window's creation: the separator and the entry, both command 1025.
    void AddAboutEntry();
    // The window's handler of a system command; 1025 (the whole value) shows the about box. The
    // caller then lets the command go on to the default handling.
    void FormSysCommand(unsigned command);

    // The window menu of the main window's own (standard commands, a separator and the entry),
    // opened at a global position: a program cannot extend the X11 window manager's menu.
    void PopupWindowMenu(QPoint globalPos);
    // The window menu while it is open, else null; every action carries its command value in
    // QAction::data().
    [[nodiscard]] QMenu* openWindowMenu() const;

private:
    // What the window system does with a standard command of the window menu.
    void DefaultSysCommand(unsigned command);

    QWidget& window_;
    TAboutBox* aboutBox_ = nullptr;
    bool entryAdded_ = false;
    QPointer<QMenu> menu_;
};

} // namespace about

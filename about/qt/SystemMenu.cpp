#include "about/About.h"

#include <QMenu>

namespace about {

SystemMenu::SystemMenu(QWidget& mainWindow) : window_(mainWindow) {}

void SystemMenu::FormSysCommand(unsigned command) {
    // The whole value is compared: the window system keeps the low four bits of its own
    // commands for itself, but 1025 is ours and means exactly 1025.
    if (command == AboutCommandId && aboutBox_ != nullptr)
        aboutBox_->ShowModeless();
}

QMenu* SystemMenu::openWindowMenu() const {
    return menu_.data();
}

} // namespace about

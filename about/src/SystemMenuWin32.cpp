// The entry in the real Windows system menu of the main window. The menu and the message are the
// system's; this only hands them to the plain Win32 code and to FormSysCommand.
#include "about/About.h"

#include <windows.h>

#include "about/Win32SystemMenu.h"

#include <QWidget>

namespace about {

void SystemMenu::AddAboutEntry() {
    entryAdded_ = true;
    win32::AddAboutEntry(reinterpret_cast<HWND>(window_.winId()));
}

void SystemMenu::PopupWindowMenu(QPoint /*globalPos*/) {}

bool SystemMenu::NativeEvent(const QByteArray& eventType, void* message) {
    if (message == nullptr || eventType != "windows_generic_MSG")
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND && win32::IsAboutCommand(msg->wParam))
        FormSysCommand(AboutCommandId);
    // The command goes on to the default handling, which carries out the standard ones.
    return false;
}

void SystemMenu::DefaultSysCommand(unsigned /*command*/) {}

} // namespace about

/*
 * Pumps the thread's messages until WM_QUIT, offering each one to the about window, then to the
 * form, before the usual translation and dispatch.
 */
#include "ui/win32/MessageLoop.h"

#include "about/Win32AboutBox.h"
#include "ui/win32/VIDERURunit.h"

#include <windows.h>

namespace ui::win32 {

void HandleMessage(tagMSG& message, TForm1& form, about::win32::TAboutBox* about) {
    if (about != nullptr && about->PreviewMessage(message))
        return;
    if (form.PreviewMessage(message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int RunMessageLoop(TForm1& form, about::win32::TAboutBox* about) {
    MSG message{};
    // GetMessageW returns -1 on failure, which a plain non-zero test would take for a message.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        HandleMessage(message, form, about);
    return static_cast<int>(message.wParam);
}

} // namespace ui::win32

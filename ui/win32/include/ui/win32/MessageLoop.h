// The program's message loop: each message goes first to the about window's keys (Enter acts
// on its release, Esc does nothing), then to the main window's key preview and Tab, and only
// then is translated and dispatched. The program runs it; tests hand it posted messages.
#pragma once

struct tagMSG;

namespace about::win32 {
class TAboutBox;
}

namespace ui::win32 {

class TForm1;

// One message, as the loop handles it. `about` may be null.
void HandleMessage(tagMSG& message, TForm1& form, about::win32::TAboutBox* about);

// Handles messages until the main window has closed; the exit status it asked for.
int RunMessageLoop(TForm1& form, about::win32::TAboutBox* about);

} // namespace ui::win32

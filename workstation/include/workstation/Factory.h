// Picks the desktop backend for the window system the program runs on: Win32 on Windows, X11
// when Qt runs on xcb, and otherwise (offscreen, Wayland, no window system) the null backend.
#pragma once

#include "exam/Workstation.h"

#include <memory>

namespace workstation {

// Call once the Qt application object exists: the choice follows its platform.
std::unique_ptr<exam::Workstation> MakeWorkstation();

} // namespace workstation

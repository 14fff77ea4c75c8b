// The Windows desktop takeover: the taskbar, the work area, keyboard layouts, the pointer and the
// sound cues through user32 and winmm. Only built for Windows; other platforms use their own
// backend.
#pragma once

#include "exam/Workstation.h"

#include <memory>

namespace workstation {

std::unique_ptr<exam::Workstation> MakeWin32Workstation();

} // namespace workstation

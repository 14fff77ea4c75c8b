// Lets SIGTERM and SIGINT close the program the way its close box does, from the event loop
// rather than from inside a signal handler. POSIX builds with Qt only.
#pragma once

#include <functional>

namespace workstation {

// From now on each SIGTERM or SIGINT makes the Qt event loop call `close` (for example the main
// window's close(), so its close handler runs). Call once, after the application object exists;
// a second call replaces `close`. Returns false when the signals could not be redirected.
bool CloseOnTerminationSignals(std::function<void()> close);

} // namespace workstation

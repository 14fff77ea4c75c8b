// The debug channel of the desktop backend: failures are noted there once, never shown to the user.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWorkstation)

namespace workstation {

// Writes `message` at debug level the first time `seen` is false.
void LogOnce(bool& seen, const char* message);

} // namespace workstation

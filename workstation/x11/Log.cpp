#include "Log.h"

// Debug output is off unless asked for (QT_LOGGING_RULES="viderur.workstation.debug=true").
Q_LOGGING_CATEGORY(lcWorkstation, "viderur.workstation", QtInfoMsg)

namespace workstation {

void LogOnce(bool& seen, const char* message) {
    if (seen)
        return;
    seen = true;
    qCDebug(lcWorkstation, "%s", message);
}

} // namespace workstation

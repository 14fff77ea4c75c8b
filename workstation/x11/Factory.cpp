#include "workstation/Factory.h"

#include "workstation/NullWorkstation.h"
#include "workstation/X11Workstation.h"

#include <QGuiApplication>

#include <cstdio>

namespace workstation {

std::unique_ptr<exam::Workstation> MakeWorkstation() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11Workstation>();
    if (platform.startsWith(QLatin1String("wayland"))) {
        static bool told = false;
        if (!told) {
            told = true;
            std::fputs("viderur: the desktop cannot be taken over under Wayland; the panel, work "
                       "area, keyboard layout and pointer are left as they are\n",
                       stderr);
        }
    }
    return std::make_unique<NullWorkstation>();
}

} // namespace workstation

#include "workstation/SingleInstance.h"

#include <QByteArray>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <string>

#include <unistd.h>

// X headers last: their macros (None, Bool, Status...) would break Qt's headers.
#include <X11/Xlib.h>

namespace workstation {

// On X11 the claim is a selection, named with the user id, owned by a window of a connection that
// stays open until the process ends. The server drops both when the connection goes, so a
// program that was killed leaves nothing behind, and a selection is per display by nature.
bool ClaimSingleInstance() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true; // offscreen or Wayland: nothing is taken over
    QByteArray name;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* qt = x11->display())
            name = DisplayString(qt);
    // Kept open on purpose for the life of the process: the claim is this connection's.
    static Display* const claim = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (claim == nullptr)
        return true; // the claim cannot be checked: do not keep the examination from starting

    const std::string selection = "_VIDERUR_RUNNING_" + std::to_string(getuid());
    const Atom atom = XInternAtom(claim, selection.c_str(), False);
    const Window owner = XCreateSimpleWindow(claim, DefaultRootWindow(claim), 0, 0, 1, 1, 0, 0, 0);
    // Looked at and taken in one step, so two programs started at the same moment cannot both
    // find the selection free.
    XGrabServer(claim);
    const bool free = XGetSelectionOwner(claim, atom) == None;
    if (free)
        XSetSelectionOwner(claim, atom, owner, CurrentTime);
    XUngrabServer(claim);
    const bool ours = free && XGetSelectionOwner(claim, atom) == owner;
    if (!ours)
        XDestroyWindow(claim, owner);
    XSync(claim, False);
    return ours;
}

} // namespace workstation

#include "Desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBrules.h>
#include <X11/extensions/XTest.h>

namespace desktop {

namespace {

Display* Connection() {
    static Display* const d = [] {
        Display* opened = XOpenDisplay(nullptr);
        if (opened == nullptr) {
            std::fputs("the desktop tests need an X display\n", stderr);
            std::abort();
        }
        return opened;
    }();
    return d;
}

Window Root() {
    return DefaultRootWindow(Connection());
}

std::vector<unsigned long> Longs(Window w, const char* property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(Connection(), property, False);
    if (XGetWindowProperty(Connection(), w, atom, 0, 4096, False, type, &actual, &format, &count,
                           &after, &data) != Success ||
        data == nullptr)
        return {};
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> out(longs, longs + (format == 32 ? count : 0));
    XFree(data);
    return out;
}

} // namespace

bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

std::vector<long> WorkArea() {
    const auto area = Longs(Root(), "_NET_WORKAREA", XA_CARDINAL);
    if (area.size() < 4)
        return {};
    return {static_cast<long>(area[0]), static_cast<long>(area[1]), static_cast<long>(area[2]),
            static_cast<long>(area[3])};
}

void SetWorkArea(long x, long y, long width, long height) {
    const auto desktops = Longs(Root(), "_NET_NUMBER_OF_DESKTOPS", XA_CARDINAL);
    const unsigned long n = desktops.empty() ? 1 : desktops[0];
    std::vector<long> area;
    for (unsigned long i = 0; i < n; ++i)
        area.insert(area.end(), {x, y, width, height});
    XChangeProperty(Connection(), Root(), XInternAtom(Connection(), "_NET_WORKAREA", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area.data()),
                    static_cast<int>(area.size()));
    XSync(Connection(), False);
}

bool IsMapped(unsigned long window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(Connection(), window, &a) != 0 && a.map_state != IsUnmapped;
}

std::vector<Dock> Docks() {
    std::vector<unsigned long> candidates = Longs(Root(), "_NET_CLIENT_LIST", XA_WINDOW);
    if (Longs(Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(Connection(), Root(), &root, &parent, &children, &n) != 0 && children) {
            candidates.assign(children, children + n);
            XFree(children);
        }
    }
    const Atom dock = XInternAtom(Connection(), "_NET_WM_WINDOW_TYPE_DOCK", False);
    std::vector<Dock> docks;
    for (unsigned long w : candidates) {
        for (unsigned long type : Longs(w, "_NET_WM_WINDOW_TYPE", XA_ATOM))
            if (type == dock)
                docks.push_back({w, IsMapped(w)});
    }
    return docks;
}

unsigned long CreateWindow(bool dock) {
    Display* d = Connection();
    const Window w = XCreateSimpleWindow(d, Root(), 0, 738, 1024, 30, 0, 0, 0);
    if (dock) {
        const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    }
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}

Pointer QueryPointer() {
    Window root = 0, child = 0;
    int x = -1, y = -1, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(Connection(), Root(), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
}

std::string Layouts() {
    char* rules = nullptr;
    XkbRF_VarDefsRec names{};
    if (!XkbRF_GetNamesProp(Connection(), &rules, &names))
        return {};
    std::string layouts = names.layout != nullptr ? names.layout : "";
    for (char* p : {rules, names.model, names.layout, names.variant, names.options})
        std::free(p);
    return layouts;
}

int LockedGroup() {
    XkbStateRec state{};
    XkbGetState(Connection(), XkbUseCoreKbd, &state);
    return state.locked_group;
}

void TypeKey(unsigned long keysym) {
    Display* d = Connection();
    const KeyCode code = XKeysymToKeycode(d, keysym);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

} // namespace desktop

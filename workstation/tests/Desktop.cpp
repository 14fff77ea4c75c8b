#include "Desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBrules.h>
#include <X11/extensions/XTest.h>

namespace desktop {

namespace {

// Windows the tests look at may vanish at any moment (a window manager's frames, a panel's
// windows): a request on one that has gone only fails.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Display* Connection() {
    static Display* const d = [] {
        Display* opened = XOpenDisplay(nullptr);
        if (opened == nullptr) {
            std::fputs("the desktop tests need an X display\n", stderr);
            std::abort();
        }
        XSetErrorHandler(IgnoreErrors);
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

bool Exists(unsigned long window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(Connection(), window, &a) != 0;
}

void MapWindow(unsigned long window) {
    XMapWindow(Connection(), window);
    XSync(Connection(), False);
}

bool WindowManagerRuns() {
    const auto named = Longs(Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (named.empty())
        return false;
    const auto self = Longs(named.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !self.empty() && self.front() == named.front();
}

unsigned long PanelWindow() {
    // A shown panel may sit in a frame of the window manager; a hidden one is the root's child.
    std::vector<Window> windows;
    const auto children = [&](Window parent) {
        Window root = 0, up = 0;
        Window* list = nullptr;
        unsigned int n = 0;
        std::vector<Window> out;
        if (XQueryTree(Connection(), parent, &root, &up, &list, &n) != 0 && list) {
            out.assign(list, list + n);
            XFree(list);
        }
        return out;
    };
    for (Window top : children(Root())) {
        windows.push_back(top);
        for (Window inner : children(top))
            windows.push_back(inner);
    }
    const Atom dock = XInternAtom(Connection(), "_NET_WM_WINDOW_TYPE_DOCK", False);
    for (Window w : windows) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(Connection(), w, &a) == 0 || a.width <= 1 || a.height <= 1)
            continue;
        for (unsigned long type : Longs(w, "_NET_WM_WINDOW_TYPE", XA_ATOM))
            if (type == dock)
                return w;
    }
    return 0;
}

namespace {
std::set<Window> mappedWindows;
std::multimap<Window, Window> framesOf; // every parent a window was put in since the watch began
} // namespace

void WatchMaps() {
    mappedWindows.clear();
    framesOf.clear();
    XSelectInput(Connection(), Root(), SubstructureNotifyMask);
    XSync(Connection(), False);
}

bool MappedSinceWatch(unsigned long window) {
    Display* d = Connection();
    while (XPending(d) > 0) {
        XEvent e{};
        XNextEvent(d, &e);
        if (e.type == MapNotify)
            mappedWindows.insert(e.xmap.window);
        else if (e.type == ReparentNotify)
            framesOf.emplace(e.xreparent.window, e.xreparent.parent);
    }
    if (mappedWindows.count(window) != 0)
        return true;
    const auto [first, last] = framesOf.equal_range(window);
    return std::any_of(first, last, [](const auto& f) { return mappedWindows.count(f.second); });
}

Size ScreenSize() {
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(Connection(), Root(), &root, &x, &y, &width, &height, &border, &depth);
    return {static_cast<long>(width), static_cast<long>(height)};
}

bool ResizeScreen(long width, long height) {
    // Xvfb's one output keeps its mode, so xrandr reports a failure for a smaller screen even
    // though the screen takes the size: the root window tells.
    QProcess xrandr;
    xrandr.setStandardErrorFile(QProcess::nullDevice());
    xrandr.start(QStringLiteral("xrandr"),
                 {QStringLiteral("--fb"), QStringLiteral("%1x%2").arg(width).arg(height)});
    xrandr.waitForFinished();
    return WaitUntil([&] { return ScreenSize() == Size{width, height}; });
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

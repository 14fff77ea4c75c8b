#include "Desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace xdrive {

namespace {

// Xlib's own accessor macros cast in the old style; these few helpers keep them in one place.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
KeySym SymAt(XkbDescPtr desc, unsigned kc, int group, int level) {
    const int groups = XkbKeyNumGroups(desc, kc);
    if (groups == 0)
        return NoSymbol;
    // Keys with fewer groups than the keymap wrap the group into range, as the server does.
    group %= groups;
    if (level >= XkbKeyGroupWidth(desc, kc, group))
        return NoSymbol;
    return XkbKeySymEntry(desc, kc, level, group);
}
#pragma GCC diagnostic pop

// An XGetWindowProperty result that frees itself.
struct Property {
    unsigned char* data = nullptr;
    unsigned long count = 0;
    Atom type = None;
    int format = 0;
    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property() {
        if (data != nullptr)
            XFree(data);
    }
    [[nodiscard]] std::vector<unsigned long> Longs() const {
        std::vector<unsigned long> out;
        if (format == 32 && data != nullptr) {
            const auto* p = reinterpret_cast<const unsigned long*>(data);
            out.assign(p, p + count);
        }
        return out;
    }
    [[nodiscard]] std::string Bytes() const {
        if (format != 8 || data == nullptr)
            return {};
        return std::string(reinterpret_cast<const char*>(data), count);
    }
};

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

struct Desktop::Impl {
    Display* dpy = nullptr;
    Window root = None;
    Atom clientList = None, wmType = None, dockType = None, workArea = None, wmPid = None,
         netName = None, utf8 = None, rulesNames = None, activeWindow = None;

    // The selection owner's own connection and thread.
    std::thread owner;
    std::atomic<bool> stopOwner{false};
    Display* ownerDpy = nullptr;

    Atom Intern(const char* name) const { return XInternAtom(dpy, name, False); }

    bool Get(Window w, Atom prop, Atom type, Property& out) const {
        return XGetWindowProperty(dpy, w, prop, 0, 1 << 24, False, type, &out.type, &out.format,
                                  &out.count, &bytesAfter, &out.data) == Success &&
               out.data != nullptr;
    }
    mutable unsigned long bytesAfter = 0;

    void StopOwner() {
        if (owner.joinable()) {
            stopOwner = true;
            owner.join();
        }
        if (ownerDpy != nullptr) {
            XCloseDisplay(ownerDpy);
            ownerDpy = nullptr;
        }
        stopOwner = false;
    }
};

std::string ToString(Rgb c) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "RGB(%d, %d, %d)", c.r, c.g, c.b);
    return buf;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

Desktop::Desktop() : d_(new Impl) {
    d_->dpy = XOpenDisplay(nullptr);
    if (d_->dpy == nullptr) {
        delete d_;
        throw std::runtime_error("cannot open the X display (DISPLAY is not set or not reachable)");
    }
    XSetErrorHandler(IgnoreErrors);
    d_->root = XDefaultRootWindow(d_->dpy);
    width_ = XDisplayWidth(d_->dpy, XDefaultScreen(d_->dpy));
    height_ = XDisplayHeight(d_->dpy, XDefaultScreen(d_->dpy));
    d_->clientList = d_->Intern("_NET_CLIENT_LIST");
    d_->wmType = d_->Intern("_NET_WM_WINDOW_TYPE");
    d_->dockType = d_->Intern("_NET_WM_WINDOW_TYPE_DOCK");
    d_->workArea = d_->Intern("_NET_WORKAREA");
    d_->wmPid = d_->Intern("_NET_WM_PID");
    d_->netName = d_->Intern("_NET_WM_NAME");
    d_->utf8 = d_->Intern("UTF8_STRING");
    d_->rulesNames = d_->Intern("_XKB_RULES_NAMES");
    d_->activeWindow = d_->Intern("_NET_ACTIVE_WINDOW");
    int ev = 0, err = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d_->dpy, &ev, &err, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
}

Desktop::~Desktop() {
    d_->StopOwner();
    XCloseDisplay(d_->dpy);
    delete d_;
}

void Desktop::Sync() {
    XSync(d_->dpy, False);
}

std::vector<WindowId> Desktop::Clients() {
    Property list;
    if (d_->Get(d_->root, d_->clientList, XA_WINDOW, list))
        return list.Longs();
    std::vector<WindowId> out;
    Window rootRet = None, parent = None;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d_->dpy, d_->root, &rootRet, &parent, &children, &n) != 0) {
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d_->dpy, children[i], &a) != 0 && a.map_state == IsViewable &&
                a.override_redirect == False && Pid(children[i]) != 0)
                out.push_back(children[i]);
        }
        if (children != nullptr)
            XFree(children);
    }
    return out;
}

std::vector<WindowId> Desktop::Docks() {
    std::vector<WindowId> out;
    for (WindowId w : Clients()) {
        Property types;
        if (!d_->Get(w, d_->wmType, XA_ATOM, types))
            continue;
        for (unsigned long t : types.Longs())
            if (t == d_->dockType)
                out.push_back(w);
    }
    return out;
}

std::string Desktop::Name(WindowId w) {
    Property name;
    if (d_->Get(w, d_->netName, d_->utf8, name))
        return name.Bytes();
    Property legacy;
    if (d_->Get(w, XA_WM_NAME, AnyPropertyType, legacy))
        return legacy.Bytes();
    return {};
}

int Desktop::Pid(WindowId w) {
    Property pid;
    if (d_->Get(w, d_->wmPid, XA_CARDINAL, pid)) {
        const auto v = pid.Longs();
        if (!v.empty())
            return static_cast<int>(v[0]);
    }
    return 0;
}

int Desktop::FocusPid() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d_->dpy, &focus, &revert);
    // The focus may be on a window inside a client's; the client's top level names its process.
    for (Window w = focus; w != None && w != PointerRoot && w != d_->root;) {
        if (const int pid = Pid(w); pid > 0)
            return pid;
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d_->dpy, w, &root, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            XFree(children);
        w = parent;
    }
    return 0;
}

bool Desktop::Viewable(WindowId w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(d_->dpy, w, &a) != 0 && a.map_state == IsViewable;
}

std::optional<WindowId> Desktop::FindWindow(int pid, const std::string& name) {
    for (WindowId w : Clients())
        if ((pid == 0 || Pid(w) == pid) && (name.empty() || Name(w) == name) && Viewable(w))
            return w;
    return std::nullopt;
}

std::vector<WindowId> Desktop::Popups(int pid) {
    std::vector<WindowId> out;
    Window rootRet = None, parent = None;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d_->dpy, d_->root, &rootRet, &parent, &children, &n) == 0)
        return out;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d_->dpy, children[i], &a) != 0 && a.map_state == IsViewable &&
            a.override_redirect == True && (pid == 0 || Pid(children[i]) == pid))
            out.push_back(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return out;
}

std::optional<QRect> Desktop::Geometry(WindowId w) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d_->dpy, w, &a) == 0)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = None;
    if (XTranslateCoordinates(d_->dpy, w, d_->root, 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return QRect(x, y, a.width, a.height);
}

QRect Desktop::WorkArea() {
    Property area;
    if (d_->Get(d_->root, d_->workArea, XA_CARDINAL, area)) {
        const auto v = area.Longs();
        if (v.size() >= 4)
            return QRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                         static_cast<int>(v[3]));
    }
    return {};
}

void Desktop::SetWorkArea(const QRect& area) {
    const unsigned long v[4] = {
        static_cast<unsigned long>(area.x()), static_cast<unsigned long>(area.y()),
        static_cast<unsigned long>(area.width()), static_cast<unsigned long>(area.height())};
    XChangeProperty(d_->dpy, d_->root, d_->workArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(v), 4);
    Sync();
}

bool Desktop::PanelShown() {
    for (WindowId w : Docks())
        if (Viewable(w))
            return true;
    return false;
}

void Desktop::Activate(WindowId w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = d_->activeWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager, which the window manager always obeys
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d_->dpy, d_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    Sync();
}

void Desktop::Maximize(WindowId w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = d_->Intern("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // add
    e.xclient.data.l[1] = static_cast<long>(d_->Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
    e.xclient.data.l[2] = static_cast<long>(d_->Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));
    e.xclient.data.l[3] = 2;
    XSendEvent(d_->dpy, d_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    Sync();
}

std::vector<std::string> Desktop::Layouts() {
    Property names;
    std::vector<std::string> out;
    if (!d_->Get(d_->root, d_->rulesNames, XA_STRING, names))
        return out;
    // rules, model, layout, variant, options: NUL-separated.
    const std::string all = names.Bytes();
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= all.size(); ++i)
        if (i == all.size() || all[i] == '\0') {
            fields.push_back(all.substr(start, i - start));
            start = i + 1;
        }
    if (fields.size() < 3)
        return out;
    const std::string& layouts = fields[2];
    start = 0;
    for (std::size_t i = 0; i <= layouts.size(); ++i)
        if (i == layouts.size() || layouts[i] == ',') {
            out.push_back(layouts.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

int Desktop::Group() {
    XkbStateRec state{};
    if (XkbGetState(d_->dpy, XkbUseCoreKbd, &state) != Success)
        return -1;
    return state.group;
}

std::string Desktop::ActiveLayout() {
    const auto layouts = Layouts();
    const int g = Group();
    if (g < 0 || static_cast<std::size_t>(g) >= layouts.size())
        return "?";
    return layouts[static_cast<std::size_t>(g)];
}

bool Desktop::LockGroup(int group) {
    if (XkbLockGroup(d_->dpy, XkbUseCoreKbd, static_cast<unsigned>(group)) == False)
        return false;
    Sync();
    return WaitFor([&] { return Group() == group; }, 1000);
}

std::pair<int, int> Desktop::Pointer() {
    Window r = None, c = None;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d_->dpy, d_->root, &r, &c, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

void Desktop::Move(int x, int y) {
    XTestFakeMotionEvent(d_->dpy, -1, x, y, CurrentTime);
    Sync();
}

void Desktop::Button(int button, bool press) {
    XTestFakeButtonEvent(d_->dpy, static_cast<unsigned>(button), press ? True : False, CurrentTime);
    Sync();
}

void Desktop::Click(int x, int y, int button) {
    Move(x, y);
    SleepMs(2);
    Button(button, true);
    SleepMs(2);
    Button(button, false);
    SleepMs(settleMs_);
}

bool Desktop::WaitPointerFree(int timeoutMs) {
    // Taking the pointer for a moment is the one way X tells whether another client holds it.
    return WaitFor(
        [&] {
            const int status = XGrabPointer(d_->dpy, d_->root, False, 0, GrabModeAsync,
                                            GrabModeAsync, None, None, CurrentTime);
            if (status != GrabSuccess)
                return false;
            XUngrabPointer(d_->dpy, CurrentTime);
            Sync();
            return true;
        },
        timeoutMs, 1);
}

void Desktop::Key(unsigned keycode, bool press) {
    XTestFakeKeyEvent(d_->dpy, keycode, press ? True : False, CurrentTime);
    Sync();
}

unsigned Desktop::Keycode(const char* keysymName) {
    const KeySym sym = XStringToKeysym(keysymName);
    if (sym == NoSymbol)
        throw std::runtime_error(std::string("unknown keysym ") + keysymName);
    return XKeysymToKeycode(d_->dpy, sym);
}

void Desktop::Tap(const char* keysymName) {
    const unsigned kc = Keycode(keysymName);
    Key(kc, true);
    SleepMs(1);
    Key(kc, false);
}

void Desktop::Chord(const char* modifier, const char* keysymName) {
    const unsigned m = Keycode(modifier);
    Key(m, true);
    SleepMs(1);
    Tap(keysymName);
    SleepMs(1);
    Key(m, false);
}

std::u32string Desktop::Type(const std::u32string& text) {
    // A fresh copy of the keymap every time: the program under test may have loaded a new one.
    XkbDescPtr desc = XkbGetMap(d_->dpy, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (desc == nullptr)
        return text;
    const int group = std::max(0, Group());
    const unsigned shift = Keycode("Shift_L");
    std::u32string missing;
    for (char32_t ch : text) {
        unsigned found = 0;
        int level = 0;
        for (unsigned kc = desc->min_key_code; kc <= desc->max_key_code && found == 0; ++kc)
            for (int lv = 0; lv < 2 && found == 0; ++lv) {
                const KeySym sym = SymAt(desc, kc, group, lv);
                if (sym != NoSymbol && xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(sym)) == ch) {
                    found = kc;
                    level = lv;
                }
            }
        if (found == 0) {
            missing.push_back(ch);
            continue;
        }
        if (level == 1)
            Key(shift, true);
        Key(found, true);
        Key(found, false);
        if (level == 1)
            Key(shift, false);
    }
    XkbFreeKeyboard(desc, 0, True);
    return missing;
}

void Desktop::ReleaseAll() {
    char keys[32];
    XQueryKeymap(d_->dpy, keys);
    for (unsigned kc = 8; kc < 256; ++kc)
        if ((static_cast<unsigned char>(keys[kc / 8]) >> (kc % 8)) & 1u)
            XTestFakeKeyEvent(d_->dpy, kc, False, CurrentTime);
    for (int b = 1; b <= 5; ++b)
        XTestFakeButtonEvent(d_->dpy, static_cast<unsigned>(b), False, CurrentTime);
    Sync();
}

QImage Desktop::Grab(const QRect& area) {
    const QRect a = area.intersected(QRect(0, 0, width_, height_));
    if (a.isEmpty())
        return {};
    XImage* img = XGetImage(d_->dpy, d_->root, a.x(), a.y(), static_cast<unsigned>(a.width()),
                            static_cast<unsigned>(a.height()), AllPlanes, ZPixmap);
    if (img == nullptr)
        return {};
    QImage out(a.width(), a.height(), QImage::Format_RGB32);
    if (img->bits_per_pixel == 32) {
        for (int y = 0; y < a.height(); ++y)
            std::memcpy(out.scanLine(y),
                        img->data + static_cast<std::ptrdiff_t>(y) * img->bytes_per_line,
                        static_cast<std::size_t>(a.width()) * 4);
    } else {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                out.setPixel(x, y, static_cast<QRgb>(0xff000000u | (p & 0xffffffu)));
            }
    }
    XDestroyImage(img);
    return out;
}

Rgb Desktop::Pixel(int x, int y) {
    const QImage img = Grab(QRect(x, y, 1, 1));
    if (img.isNull())
        return {};
    const QRgb p = img.pixel(0, 0);
    return {qRed(p), qGreen(p), qBlue(p)};
}

void Desktop::OfferSelection(const std::string& selection, const std::string& utf8) {
    d_->StopOwner();
    d_->ownerDpy = XOpenDisplay(nullptr);
    if (d_->ownerDpy == nullptr)
        throw std::runtime_error("cannot open a second connection for the selection");
    Display* dpy = d_->ownerDpy;
    const Window win = XCreateSimpleWindow(dpy, XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom sel = XInternAtom(dpy, selection.c_str(), False);
    XSetSelectionOwner(dpy, sel, win, CurrentTime);
    XSync(dpy, False);
    if (XGetSelectionOwner(dpy, sel) != win)
        throw std::runtime_error("could not take the selection " + selection);
    d_->owner = std::thread([this, dpy, sel, utf8] {
        const Atom targets = XInternAtom(dpy, "TARGETS", False);
        const Atom utf8Type = XInternAtom(dpy, "UTF8_STRING", False);
        const Atom mime = XInternAtom(dpy, "text/plain;charset=utf-8", False);
        while (!d_->stopOwner) {
            while (XPending(dpy) > 0) {
                XEvent e{};
                XNextEvent(dpy, &e);
                if (e.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                reply.property = r.property == None ? r.target : r.property;
                if (r.selection != sel) {
                    reply.property = None;
                } else if (r.target == targets) {
                    const Atom list[] = {targets, utf8Type, mime};
                    XChangeProperty(dpy, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(list), 3);
                } else if (r.target == utf8Type || r.target == mime) {
                    XChangeProperty(dpy, r.requestor, reply.property, r.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(utf8.data()),
                                    static_cast<int>(utf8.size()));
                } else {
                    reply.property = None;
                }
                XSendEvent(dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(dpy);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

} // namespace xdrive

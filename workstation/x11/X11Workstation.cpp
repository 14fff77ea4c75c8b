#include "workstation/X11Workstation.h"

#include "Log.h"
#include "workstation/CuePlayer.h"
#include "workstation/KeyboardLayouts.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <qguiapplication_platform.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio> // before XKBfile.h, which uses FILE
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>

// X headers last: their macros (None, Bool, Status...) would break Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBfile.h>
#include <X11/extensions/XKBrules.h>
#include <X11/extensions/XTest.h>

namespace workstation {

namespace {

// The XKB data the rules files live under on this kind of system (as for setxkbmap).
constexpr const char* kXkbRulesDir = "/usr/share/X11/xkb/rules/";

struct XFreeDeleter {
    void operator()(void* p) const {
        if (p != nullptr)
            XFree(p);
    }
};
template <class T> using XPtr = std::unique_ptr<T, XFreeDeleter>;

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

struct KeyboardFreer {
    void operator()(XkbDescPtr k) const { XkbFreeKeyboard(k, XkbAllComponentsMask, True); }
};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using CString = std::unique_ptr<char, FreeDeleter>;

// Collects the X errors of the requests made while it lives instead of letting Xlib's default
// handler end the program: a window can vanish between being listed and being unmapped.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : display_(d) {
        XSync(display_, False);
        errors_ = 0;
        previous_ = XSetErrorHandler(&ErrorTrap::Count);
    }
    ~ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to process what was sent so far, and says whether any of it failed.
    bool Failed() {
        XSync(display_, False);
        return errors_ != 0;
    }

private:
    static int Count(Display*, XErrorEvent*) {
        ++errors_;
        return 0;
    }
    static inline int errors_ = 0;
    Display* display_;
    XErrorHandler previous_;
};

// A 32-bit-format property as the array of longs Xlib hands out; nothing when it is not set.
std::optional<std::vector<unsigned long>> LongProperty(Display* d, Window w, Atom property,
                                                       Atom type) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actualType, &actualFormat, &count,
                           &after, &raw) != Success)
        return std::nullopt;
    const XPtr<unsigned char> data(raw);
    if (actualType != type || actualFormat != 32)
        return std::nullopt;
    const auto* longs = reinterpret_cast<const unsigned long*>(data.get());
    return std::vector<unsigned long>(longs, longs + (data != nullptr ? count : 0));
}

// What the desktop did since it was last looked at, as far as the takeover cares.
struct DesktopChanges {
    bool docks = false;         // a window was mapped, or the window manager's client list changed
    bool workArea = false;      // _NET_WORKAREA (or the number of desktops it covers) changed
    bool screenResized = false; // the root window, and so the screen, changed size
    bool windowManager = false; // a window manager started, or another took over
    [[nodiscard]] bool Any() const { return docks || workArea || screenResized || windowManager; }
    void Add(const DesktopChanges& o) {
        docks = docks || o.docks;
        workArea = workArea || o.workArea;
        screenResized = screenResized || o.screenResized;
        windowManager = windowManager || o.windowManager;
    }
};

struct ScreenSize {
    unsigned long width = 0;
    unsigned long height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// A panel that maps itself again as soon as it is hidden would keep it and this program busy
// with each other: past this many retakes within the span, the next one waits out the span.
constexpr std::size_t kQuickRetakes = 5;
constexpr std::chrono::milliseconds kRetakeSpan{1000};

} // namespace

struct X11Workstation::Impl {
    std::unique_ptr<Display, DisplayCloser> display;
    bool xkb = false;
    bool xtest = false;
    CuePlayer cues;

    bool noDisplayLogged = false;
    bool unknownLayoutLogged = false;
    bool layoutFailedLogged = false;
    bool dockFailedLogged = false;
    bool pointerFailedLogged = false;
    bool fightLogged = false;

    // The watch that keeps the desktop taken over: events of the root window on this connection.
    std::unique_ptr<QSocketNotifier> notifier;
    bool takenOver = false; // a panel has been hidden: the whole screen is the work area from now
    bool connectionLost = false;
    bool drainPosted = false;
    ScreenSize screen;
    std::array<std::chrono::steady_clock::time_point, kQuickRetakes> lastRetakes{};
    std::size_t nextRetake = 0;
    DesktopChanges deferred;
    QTimer deferTimer;

    Atom Intern(const char* name) const { return XInternAtom(display.get(), name, False); }
    Window Root() const { return DefaultRootWindow(display.get()); }
    [[nodiscard]] bool Usable() const { return display != nullptr && !connectionLost; }

    std::vector<Window> Docks() const;
    bool WindowManagerRuns() const;
    bool AddLayout(const char* rulesFile, const XkbRF_VarDefsRec& current, const LayoutPlan& plan);
    int GroupCount() const;

    ScreenSize CurrentScreen() const;
    bool HideDocks(bool mappedOnly);
    void ExpandWorkArea();
    bool WorkAreaIsWholeScreen() const;

    void Watch();
    void OnReadable();
    void DrainLater();
    DesktopChanges Classify(const XEvent& event);
    void Retake(const DesktopChanges& changes);

    // Each operation's replies may have brought events into Xlib's queue: seen to afterwards.
    struct DrainAfter {
        Impl& impl;
        ~DrainAfter() { impl.DrainLater(); }
    };
};

X11Workstation::X11Workstation() : impl_(std::make_unique<Impl>()) {
    // A connection of our own, to the server Qt draws on: our requests, their replies and their
    // errors then stay out of Qt's event stream, and a failure here cannot upset the window.
    QByteArray name;
    if (auto* x11 = qGuiApp != nullptr
                        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr) {
        if (Display* qt = x11->display())
            name = DisplayString(qt);
    }
    impl_->display.reset(XOpenDisplay(name.isEmpty() ? nullptr : name.constData()));
    if (!impl_->display) {
        LogOnce(impl_->noDisplayLogged, "no X display: the desktop is left as it is");
        return;
    }
    Display* d = impl_->display.get();
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int opcode = 0;
    int event = 0;
    int error = 0;
    impl_->xkb = XkbLibraryVersion(&major, &minor) &&
                 XkbQueryExtension(d, &opcode, &event, &error, &major, &minor);
    int xtestEvent = 0;
    int xtestError = 0;
    impl_->xtest = XTestQueryExtension(d, &xtestEvent, &xtestError, &major, &minor);
}

X11Workstation::~X11Workstation() {
    impl_->notifier.reset();
    // Closing a connection whose server has gone would end the program from inside Xlib.
    if (impl_->connectionLost)
        static_cast<void>(impl_->display.release());
}

bool X11Workstation::IsConnected() const {
    return impl_->display != nullptr;
}

void X11Workstation::PlayCue(std::string_view name) {
    impl_->cues.Play(name);
}

std::vector<Window> X11Workstation::Impl::Docks() const {
    Display* d = display.get();
    std::vector<Window> candidates;
    if (WindowManagerRuns()) {
        // Its clients are the panels; the root's children are its frames and its own windows,
        // openbox's unmapped internal dock among them.
        const auto clients = LongProperty(d, Root(), Intern("_NET_CLIENT_LIST"), XA_WINDOW);
        if (clients)
            candidates.assign(clients->begin(), clients->end());
    } else {
        // No window manager keeps a list: the panels are plain children of the root.
        Window rootReturn = 0;
        Window parent = 0;
        Window* raw = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, Root(), &rootReturn, &parent, &raw, &count) != 0) {
            const XPtr<Window> children(raw);
            candidates.assign(raw, raw + count);
        }
    }

    const Atom windowType = Intern("_NET_WM_WINDOW_TYPE");
    const Atom dock = Intern("_NET_WM_WINDOW_TYPE_DOCK");
    std::vector<Window> docks;
    for (Window w : candidates) {
        const auto types = LongProperty(d, w, windowType, XA_ATOM);
        if (types && std::find(types->begin(), types->end(), dock) != types->end())
            docks.push_back(w);
    }
    return docks;
}

// An EWMH window manager names a window of its own on the root, and names it again on that window
// (a stale name left by one that has quit points at a window that is gone).
bool X11Workstation::Impl::WindowManagerRuns() const {
    const Atom check = Intern("_NET_SUPPORTING_WM_CHECK");
    const auto named = LongProperty(display.get(), Root(), check, XA_WINDOW);
    if (!named || named->empty())
        return false;
    const auto self = LongProperty(display.get(), named->front(), check, XA_WINDOW);
    return self && !self->empty() && self->front() == named->front();
}

// The root window's own size: Xlib's idea of the screen's size is the one it had at connection.
ScreenSize X11Workstation::Impl::CurrentScreen() const {
    Display* d = display.get();
    Window rootReturn = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(d, Root(), &rootReturn, &x, &y, &width, &height, &border, &depth) == 0) {
        const int s = DefaultScreen(d);
        return {static_cast<unsigned long>(DisplayWidth(d, s)),
                static_cast<unsigned long>(DisplayHeight(d, s))};
    }
    return {width, height};
}

// Says whether a panel was hidden. `mappedOnly`: leave alone, and do not count, those already
// hidden.
bool X11Workstation::Impl::HideDocks(bool mappedOnly) {
    Display* d = display.get();
    bool hidden = false;
    ErrorTrap trap(d);
    for (Window w : Docks()) {
        XWindowAttributes attributes{};
        if (mappedOnly &&
            (XGetWindowAttributes(d, w, &attributes) == 0 || attributes.map_state == IsUnmapped))
            continue;
        XUnmapWindow(d, w);
        hidden = true;
    }
    if (trap.Failed())
        LogOnce(dockFailedLogged, "a panel could not be hidden");
    return hidden;
}

void X11Workstation::Impl::ExpandWorkArea() {
    Display* d = display.get();
    const ScreenSize size = CurrentScreen();

    // One rectangle per virtual desktop, as the property holds.
    const auto desktops = LongProperty(d, Root(), Intern("_NET_NUMBER_OF_DESKTOPS"), XA_CARDINAL);
    const unsigned long count =
        desktops && !desktops->empty() ? std::clamp(desktops->front(), 1UL, 64UL) : 1UL;
    std::vector<unsigned long> area;
    for (unsigned long i = 0; i < count; ++i)
        area.insert(area.end(), {0UL, 0UL, size.width, size.height});

    ErrorTrap trap(d);
    XChangeProperty(d, Root(), Intern("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area.data()),
                    static_cast<int>(area.size()));
}

bool X11Workstation::Impl::WorkAreaIsWholeScreen() const {
    const auto area = LongProperty(display.get(), Root(), Intern("_NET_WORKAREA"), XA_CARDINAL);
    if (!area || area->empty() || area->size() % 4 != 0)
        return false;
    const ScreenSize size = CurrentScreen();
    for (std::size_t i = 0; i < area->size(); i += 4)
        if ((*area)[i] != 0 || (*area)[i + 1] != 0 || (*area)[i + 2] != size.width ||
            (*area)[i + 3] != size.height)
            return false;
    return true;
}

// From the takeover on, the desktop is watched for what would undo it: a panel mapping itself
// again (as panels do when the screen changes size or a window manager starts), a work area made
// smaller, a screen of another size. Each is met by taking the desktop over again. Only events
// wake the watch; nothing polls.
void X11Workstation::Impl::Watch() {
    if (notifier)
        return;
    Display* d = display.get();
    screen = CurrentScreen();
    {
        ErrorTrap trap(d);
        XSelectInput(d, Root(), PropertyChangeMask | StructureNotifyMask | SubstructureNotifyMask);
    }
    notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this] { OnReadable(); });
    deferTimer.setSingleShot(true);
    QObject::connect(&deferTimer, &QTimer::timeout, &deferTimer, [this] {
        const DesktopChanges changes = deferred;
        deferred = {};
        Retake(changes);
        DrainLater();
    });
    DrainLater();
}

// Xlib reads events into its queue during any reply it waits for; those no longer wake the
// socket notifier, so they are handled from the event loop once the current call is done.
void X11Workstation::Impl::DrainLater() {
    if (!notifier || drainPosted || !Usable() || XEventsQueued(display.get(), QueuedAlready) == 0)
        return;
    drainPosted = true;
    QMetaObject::invokeMethod(
        notifier.get(),
        [this] {
            drainPosted = false;
            OnReadable();
        },
        Qt::QueuedConnection);
}

void X11Workstation::Impl::OnReadable() {
    if (!Usable())
        return;
    Display* d = display.get();
    // A server that has gone closes the socket. Xlib would end the program at the next read;
    // the window's own connection tells the user instead, so the watch just stops.
    char byte = 0;
    const auto peeked = recv(ConnectionNumber(d), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        connectionLost = true;
        notifier->setEnabled(false);
        return;
    }
    // One read of the socket; what arrives later wakes the notifier again.
    DesktopChanges changes;
    for (int n = XEventsQueued(d, QueuedAfterReading); n > 0; --n) {
        XEvent event{};
        XNextEvent(d, &event);
        changes.Add(Classify(event));
    }
    Retake(changes);
    DrainLater();
}

DesktopChanges X11Workstation::Impl::Classify(const XEvent& event) {
    DesktopChanges c;
    switch (event.type) {
    case MapNotify:
        // Menus and tooltips bypass the window manager and are never panels.
        c.docks = event.xmap.override_redirect == False;
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == Root()) {
            const ScreenSize size{static_cast<unsigned long>(event.xconfigure.width),
                                  static_cast<unsigned long>(event.xconfigure.height)};
            c.screenResized = size != screen;
            screen = size;
        }
        break;
    case PropertyNotify: {
        if (event.xproperty.window != Root())
            break;
        const Atom a = event.xproperty.atom;
        if (a == Intern("_NET_WORKAREA") || a == Intern("_NET_NUMBER_OF_DESKTOPS"))
            c.workArea = true;
        else if (a == Intern("_NET_CLIENT_LIST"))
            c.docks = true;
        else if (a == Intern("_NET_SUPPORTING_WM_CHECK"))
            c.windowManager = true;
        break;
    }
    default:
        break;
    }
    return c;
}

// Only what is found out of place is changed, so the events of this program's own changes find
// nothing to do and end the round.
void X11Workstation::Impl::Retake(const DesktopChanges& changes) {
    if (!changes.Any() || !Usable())
        return;
    if (deferTimer.isActive()) {
        deferred.Add(changes);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto oldest = lastRetakes[nextRetake];
    if (oldest != std::chrono::steady_clock::time_point{} && now - oldest < kRetakeSpan) {
        LogOnce(fightLogged, "a panel keeps showing itself: hidden again at a slower pace");
        deferred.Add(changes);
        deferTimer.start(kRetakeSpan -
                         std::chrono::duration_cast<std::chrono::milliseconds>(now - oldest));
        return;
    }

    bool acted = false;
    if (changes.docks || changes.screenResized || changes.windowManager) {
        if (HideDocks(true)) {
            takenOver = true;
            acted = true;
        }
    }
    // Without a panel ever hidden, the work area is the window manager's to keep.
    if (takenOver && !WorkAreaIsWholeScreen()) {
        ExpandWorkArea();
        acted = true;
    }
    if (acted) {
        qCDebug(lcWorkstation, "the desktop changed under the program: taken over again");
        lastRetakes[nextRetake] = now;
        nextRetake = (nextRetake + 1) % kQuickRetakes;
    }
}

void X11Workstation::HideTaskbar() {
    if (!impl_->Usable())
        return;
    const Impl::DrainAfter drain{*impl_};
    const bool hidden = impl_->HideDocks(false);
    if (hidden) {
        impl_->takenOver = true;
        ExpandWorkArea();
    }
    impl_->Watch();
}

void X11Workstation::ExpandWorkArea() {
    if (!impl_->Usable())
        return;
    const Impl::DrainAfter drain{*impl_};
    impl_->ExpandWorkArea();
}

int X11Workstation::Impl::GroupCount() const {
    const std::unique_ptr<XkbDescRec, KeyboardFreer> desc(
        XkbGetMap(display.get(), 0, XkbUseCoreKbd));
    if (!desc || XkbGetControls(display.get(), XkbGroupsWrapMask, desc.get()) != Success ||
        desc->ctrls == nullptr)
        return 0;
    return desc->ctrls->num_groups;
}

bool X11Workstation::Impl::AddLayout(const char* rulesFile, const XkbRF_VarDefsRec& current,
                                     const LayoutPlan& plan) {
    Display* d = display.get();
    const std::string rulesPath =
        std::string(kXkbRulesDir) + (rulesFile != nullptr ? rulesFile : "evdev");
    std::string locale;
    XkbRF_RulesPtr rules =
        XkbRF_Load(const_cast<char*>(rulesPath.c_str()), locale.data(), True, True);
    if (rules == nullptr)
        return false;

    std::string model = current.model != nullptr ? current.model : "pc105";
    std::string layouts = plan.layouts;
    std::string variants = plan.variants;
    XkbRF_VarDefsRec wanted{};
    wanted.model = model.data();
    wanted.layout = layouts.data();
    wanted.variant = variants.empty() ? nullptr : variants.data();
    wanted.options = current.options;

    XkbComponentNamesRec names{};
    const bool resolved = XkbRF_GetComponents(rules, &wanted, &names);
    XkbRF_Free(rules, True);
    const CString keymap(names.keymap), keycodes(names.keycodes), types(names.types),
        compat(names.compat), symbols(names.symbols), geometry(names.geometry);
    if (!resolved)
        return false;

    const std::unique_ptr<XkbDescRec, KeyboardFreer> loaded(
        XkbGetKeyboardByName(d, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
                             XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True));
    if (!loaded)
        return false;
    // Keep the root's description of the keymap true, so the next change starts from it.
    std::string rulesName = rulesFile != nullptr ? rulesFile : "evdev";
    XkbRF_SetNamesProp(d, rulesName.data(), &wanted);
    return true;
}

void X11Workstation::SwitchKeyboardLayout(std::string_view id) {
    const auto layout = XkbLayoutFor(id);
    if (!layout) {
        LogOnce(impl_->unknownLayoutLogged, "a keyboard layout identifier has no XKB layout");
        return;
    }
    if (!impl_->Usable() || !impl_->xkb)
        return;
    const Impl::DrainAfter drain{*impl_};
    Display* d = impl_->display.get();

    ErrorTrap trap(d);
    char* rawRules = nullptr;
    XkbRF_VarDefsRec current{};
    const bool named = XkbRF_GetNamesProp(d, &rawRules, &current);
    const CString rules(rawRules), model(current.model), layouts(current.layout),
        variants(current.variant), options(current.options);
    const auto plan =
        PlanLayoutSwitch(named && current.layout != nullptr ? current.layout : "",
                         named && current.variant != nullptr ? current.variant : "", *layout);

    bool ok = plan.has_value();
    if (ok && plan->addLayout)
        ok = impl_->AddLayout(rawRules, current, *plan);
    // Locking a group the keymap lacks is accepted and does nothing: check first.
    if (ok && plan->group < impl_->GroupCount())
        ok = XkbLockGroup(d, XkbUseCoreKbd, static_cast<unsigned int>(plan->group));
    else
        ok = false;
    if (trap.Failed() || !ok)
        LogOnce(impl_->layoutFailedLogged, "a keyboard layout could not be switched to");
}

void X11Workstation::MoveCursorTo(std::uint16_t x, std::uint16_t y) {
    if (!impl_->Usable())
        return;
    const Impl::DrainAfter drain{*impl_};
    Display* d = impl_->display.get();
    const int screen = DefaultScreen(d);
    // The protocol's coordinates are 16-bit signed: keep far-off pixels on the screen's edge.
    const ScreenSize size = impl_->CurrentScreen();
    const int px = std::min<int>(x, static_cast<int>(size.width) - 1);
    const int py = std::min<int>(y, static_cast<int>(size.height) - 1);
    ErrorTrap trap(d);
    if (impl_->xtest)
        XTestFakeMotionEvent(d, screen, px, py, CurrentTime);
    else
        XWarpPointer(d, None, impl_->Root(), 0, 0, 0, 0, px, py);
    if (trap.Failed())
        LogOnce(impl_->pointerFailedLogged, "the pointer could not be moved");
}

} // namespace workstation

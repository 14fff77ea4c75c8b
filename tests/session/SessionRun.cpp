// viderur_session_run: the examination session end to end. On a bare X server (tools/xdesktop.sh
// without a window manager) it starts viderur-session as a display manager would, and then does
// from outside, with XTest and the window manager's own protocol, what the examined person and
// the operator can do there: the escapes that an ordinary desktop offers must lead nowhere, every
// end of the program but the operator's must bring a fresh one, the operator's must end the
// session with nothing left behind, and a program that cannot start must stop the session with
// a message on the screen.
//   viderur_session_run --session SCRIPT --program VIDERUR --wm-config FILE --out DIR
#include "Desktop.h"
#include "Process.h"
#include "Viderur.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace xdrive;

namespace {

const std::string kCaption = "DIVE - Тест DOD";
const std::string kAboutCaption = "О программе";
const std::string kMessageCaption = "viderur session";

// A connection of its own for what the test asks of the window manager and watches it do.
class Wm {
public:
    Wm() : dpy_(XOpenDisplay(nullptr)) {
        if (dpy_ == nullptr)
            throw std::runtime_error("cannot open the X display");
        root_ = XDefaultRootWindow(dpy_);
        XSelectInput(dpy_, root_, PropertyChangeMask);
    }
    ~Wm() { XCloseDisplay(dpy_); }
    Wm(const Wm&) = delete;
    Wm& operator=(const Wm&) = delete;

    Atom A(const char* name) { return XInternAtom(dpy_, name, False); }

    std::optional<long> Cardinal(Window w, const char* name, Atom type = AnyPropertyType) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<long> out;
        if (XGetWindowProperty(dpy_, w, A(name), 0, 4, False, type, &actual, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && format == 32 && count > 0)
            out = reinterpret_cast<long*>(data)[0];
        if (data != nullptr)
            XFree(data);
        return out;
    }
    std::optional<long> RootCardinal(const char* name) { return Cardinal(root_, name); }
    // Seconds of no input before the screen saver blanks the screen; 0 when it never does.
    int ScreenSaverTimeout() {
        int timeout = -1, interval = 0, blanking = 0, exposures = 0;
        XGetScreenSaver(dpy_, &timeout, &interval, &blanking, &exposures);
        return timeout;
    }
    // ICCCM WM_STATE: 1 normal, 3 iconic; nothing when the window is not managed.
    std::optional<long> WmState(Window w) { return Cardinal(w, "WM_STATE", A("WM_STATE")); }
    std::vector<long> FrameExtents(Window w) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(dpy_, w, A("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &actual,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32 && count == 4)
            out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + 4);
        if (data != nullptr)
            XFree(data);
        return out;
    }

    // A client message to the root window, as pagers and task bars send the window manager.
    void Send(Window w, const char* type, std::initializer_list<long> data) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = A(type);
        e.xclient.format = 32;
        int i = 0;
        for (long v : data)
            e.xclient.data.l[i++] = v;
        XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(dpy_, False);
    }

    // Returns once the window manager has handled everything sent to it before: it answers a
    // frame-extents request for a fresh window, which changes nothing else, in turn with the
    // input and messages that came before.
    bool RoundTrip(int timeoutMs = 5000) {
        const Window probe = XCreateSimpleWindow(dpy_, root_, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(dpy_, probe, PropertyChangeMask);
        Send(probe, "_NET_REQUEST_FRAME_EXTENTS", {});
        const Atom extents = A("_NET_FRAME_EXTENTS");
        const bool answered = WaitEvent(
            [&](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.window == probe &&
                       e.xproperty.atom == extents;
            },
            timeoutMs);
        XDestroyWindow(dpy_, probe);
        XSync(dpy_, False);
        return answered;
    }

    void Watch(Window w) {
        XSelectInput(dpy_, w, StructureNotifyMask);
        XSync(dpy_, False);
    }
    void Unwatch(Window w) {
        XSelectInput(dpy_, w, NoEventMask);
        XSync(dpy_, False);
    }
    // Reads events until one passes the test or the time is up; sleeps in poll() meanwhile.
    bool WaitEvent(const std::function<bool(const XEvent&)>& match, int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (XPending(dpy_) > 0) {
                XEvent e{};
                XNextEvent(dpy_, &e);
                if (match(e))
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        }
    }
    void Drain() {
        while (XPending(dpy_) > 0) {
            XEvent e{};
            XNextEvent(dpy_, &e);
        }
    }

    // Mapped top-level windows, whoever owns them (openbox's own menus are among them, not
    // override-redirect windows).
    std::vector<Window> ViewableTopLevels() {
        Window r = None, p = None;
        Window* children = nullptr;
        unsigned n = 0;
        std::vector<Window> viewable;
        if (XQueryTree(dpy_, root_, &r, &p, &children, &n) != 0) {
            for (unsigned i = 0; i < n; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(dpy_, children[i], &a) != 0 && a.map_state == IsViewable)
                    viewable.push_back(children[i]);
            }
            if (children != nullptr)
                XFree(children);
        }
        return viewable;
    }

private:
    Display* dpy_;
    Window root_ = None;
};

// The processes that carry the session's mark in their environment: the session, the window
// manager, the program, and anything else the session started.
std::vector<int> MarkedProcesses(const std::string& mark) {
    std::vector<int> out;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return out;
    while (dirent* e = readdir(proc)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0 || pid == getpid())
            continue;
        const std::string env = ReadFile("/proc/" + std::to_string(pid) + "/environ");
        std::size_t start = 0;
        while (start < env.size()) {
            const std::size_t end = env.find('\0', start);
            if (env.compare(start, (end == std::string::npos ? env.size() : end) - start, mark) ==
                0) {
                out.push_back(pid);
                break;
            }
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    closedir(proc);
    return out;
}

std::string ProcessName(int pid) {
    std::string name = ReadFile("/proc/" + std::to_string(pid) + "/comm");
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

struct Paths {
    std::string session, program, wmConfig, out;
};

class Run {
public:
    Run(Desktop& desk, Report& r, Wm& wm, const Paths& paths, const std::string& name,
        const std::string& program)
        : desk_(desk), r_(r), wm_(wm), dir_(paths.out + "/" + name), name_(name) {
        std::filesystem::create_directories(dir_);
        std::random_device random;
        mark_ = "VIDERUR_SESSION_TEST_MARK=" + std::to_string(getpid()) + "-" +
                std::to_string(random());
        session_ = std::make_unique<Process>(
            std::vector<std::string>{"/bin/bash", paths.session, "--program", program,
                                     "--wm-config", paths.wmConfig},
            std::map<std::string, std::string>{
                {mark_.substr(0, mark_.find('=')), mark_.substr(mark_.find('=') + 1)}},
            dir_ + "/session-stdout.txt", dir_ + "/session-stderr.txt");
    }
    ~Run() { Finish(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Process& session() { return *session_; }
    std::string Stderr() { return ReadFile(dir_ + "/session-stderr.txt"); }

    void Shot(const std::string& what) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++shots_);
        desk_.Grab().save(QString::fromStdString(dir_ + "/" + prefix + what + ".png"));
    }

    // Waits for a viewable, painted main window of a process other than `notPid`.
    std::optional<WindowId> WaitForProgram(int notPid, int timeoutMs = 20000) {
        std::optional<WindowId> found;
        WaitFor(
            [&] {
                found.reset();
                const auto w = desk_.FindWindow(0, kCaption);
                if (!w || desk_.Pid(*w) == notPid)
                    return false;
                const auto g = desk_.Geometry(*w);
                if (!g || desk_.Pixel(g->center().x(), g->center().y()) == Rgb{0, 0, 0})
                    return false;
                // Keys go where the window manager puts the focus.
                if (wm_.RootCardinal("_NET_ACTIVE_WINDOW").value_or(0) != static_cast<long>(*w))
                    return false;
                found = w;
                return true;
            },
            timeoutMs, 20);
        return found;
    }

    // Ends the session if it still runs and checks that nothing it started is left; leftovers
    // are stopped here so that they cannot disturb the next run.
    void Finish() {
        if (finished_)
            return;
        finished_ = true;
        if (session_->Running())
            session_->Stop(8000);
        std::vector<int> left;
        WaitFor(
            [&] {
                left = MarkedProcesses(mark_);
                return left.empty();
            },
            5000, 20);
        std::string names;
        for (int pid : left) {
            names.append(" ").append(ProcessName(pid)).append(" (");
            names.append(std::to_string(pid)).append(")");
            kill(pid, SIGKILL);
        }
        r_.Check(left.empty(), name_ + ": nothing the session started is left running" +
                                   (names.empty() ? "" : ":" + names));
    }

private:
    Desktop& desk_;
    Report& r_;
    Wm& wm_;
    std::string dir_, name_, mark_;
    std::unique_ptr<Process> session_;
    int shots_ = 0;
    bool finished_ = false;
};

QRect ClientArea(Desktop& desk, WindowId w, int x, int y, int width, int height) {
    const QRect c = desk.Geometry(w).value_or(QRect());
    return QRect(c.x() + x, c.y() + y, width, height);
}
QRect CodeField(Desktop& d, WindowId w) {
    return ClientArea(d, w, 303 + 16, 208 + 28, 305, 28);
}
QRect Memo(Desktop& d, WindowId w) {
    return ClientArea(d, w, 6 + 8, 8 + 24, 990, 345);
}
int WhiteIn(Desktop& d, const QRect& area) {
    return CountPixels(d.Grab(area), QRect(0, 0, area.width(), area.height()), IsWhite);
}

// The program's own window menu, opened with a right click and left by `ups` presses of Up from
// its bottom and Enter.
bool ChooseFromWindowMenu(Desktop& desk, WindowId w, int ups) {
    const int pid = desk.Pid(w);
    const QRect c = desk.Geometry(w).value_or(QRect());
    desk.Click(c.center().x(), c.center().y(), 3);
    const auto menuShown = [&] {
        for (WindowId p : desk.Popups(pid))
            if (const auto g = desk.Geometry(p); g && g->height() >= 60 && g->width() >= 100)
                return true;
        return false;
    };
    if (!WaitFor(menuShown, 5000))
        return false;
    SleepMs(30); // the menu takes the keyboard as it shows
    for (int i = 0; i < ups; ++i) {
        desk.Tap("Up");
        SleepMs(15);
    }
    desk.Tap("Return");
    return WaitFor([&] { return !menuShown(); }, 5000);
}

// From the empty start screen to the subject details: the about window, its OK.
bool OpenSubjectDetails(Desktop& desk, WindowId w) {
    const int pid = desk.Pid(w);
    if (!ChooseFromWindowMenu(desk, w, 1))
        return false;
    std::optional<WindowId> box;
    if (!WaitFor([&] { return (box = desk.FindWindow(pid, kAboutCaption)).has_value(); }, 5000))
        return false;
    const auto g = desk.Geometry(*box);
    if (!g)
        return false;
    desk.Click(g->x() + 111 + 37, g->y() + 196 + 12);
    return WaitFor([&] { return WhiteIn(desk, CodeField(desk, w)) > 4000; }, 5000);
}

bool SeenUnmappedAndBack(Wm& wm, Desktop& desk, WindowId w, const std::function<void()>& act) {
    wm.Drain();
    wm.Watch(w);
    act();
    const bool unmapped = wm.WaitEvent(
        [&](const XEvent& e) { return e.type == UnmapNotify && e.xunmap.window == w; }, 5000);
    const bool back =
        unmapped &&
        WaitFor([&] { return desk.Viewable(w) && wm.WmState(w).value_or(0) == NormalState; }, 5000,
                10);
    wm.Unwatch(w);
    return unmapped && back;
}

int Examinations(Desktop& desk, Report& r, Wm& wm, const Paths& paths) {
    Run run(desk, r, wm, paths, "examinations", paths.program);
    auto w = run.WaitForProgram(0);
    if (!r.Check(w.has_value(),
                 "the session starts the program: its window shows and has the focus"))
        return 1;
    run.Shot("start");
    const QRect screen(0, 0, desk.width(), desk.height());
    const QRect client = desk.Geometry(*w).value_or(QRect());
    r.Check(client.width() >= screen.width() - 10 && client.height() >= screen.height() - 40,
            "the window fills the screen (" + std::to_string(client.width()) + " x " +
                std::to_string(client.height()) + ")");
    r.Check(wm.RootCardinal("_NET_NUMBER_OF_DESKTOPS").value_or(0) == 1,
            "the window manager keeps one desktop");
    // A blanked screen would be woken by a key that then acts on the examination.
    r.Check(wm.ScreenSaverTimeout() == 0, "the screen never blanks while a topic is read");
    int pid = desk.Pid(*w);

    // The keys an ordinary desktop uses to switch desktops and to show the desktop.
    const unsigned ctrl = desk.Keycode("Control_L"), alt = desk.Keycode("Alt_L");
    for (const char* key : {"Right", "Left"}) {
        desk.Key(ctrl, true);
        desk.Key(alt, true);
        desk.Tap(key);
        desk.Key(alt, false);
        desk.Key(ctrl, false);
    }
    desk.Chord("Super_L", "d");
    r.Check(wm.RoundTrip(), "the window manager answers after the keys");
    r.Check(wm.RootCardinal("_NET_CURRENT_DESKTOP").value_or(0) == 0 &&
                wm.RootCardinal("_NET_SHOWING_DESKTOP").value_or(0) == 0 && desk.Viewable(*w) &&
                wm.WmState(*w).value_or(0) == NormalState,
            "Ctrl+Alt+Right, Ctrl+Alt+Left and Super+D leave the window on the screen");

    // The background: reached here by shrinking the window from outside, as no one at the
    // workstation can; a right or middle click on it must open no window manager menu.
    wm.Send(*w, "_NET_WM_STATE",
            {0, static_cast<long>(wm.A("_NET_WM_STATE_MAXIMIZED_VERT")),
             static_cast<long>(wm.A("_NET_WM_STATE_MAXIMIZED_HORZ")), 2});
    wm.Send(*w, "_NET_MOVERESIZE_WINDOW",
            {1 | 1 << 8 | 1 << 9 | 1 << 10 | 1 << 11 | 2 << 12, 0, 0, 400, 300});
    const bool shrunk =
        WaitFor([&] { return desk.Geometry(*w).value_or(screen).width() <= 500; }, 5000, 10);
    if (r.Check(shrunk, "the window is shrunk from outside, so the background shows")) {
        // Whatever the click brings up is a new top-level window.
        const auto before = wm.ViewableTopLevels();
        const auto newWindow = [&] {
            for (Window t : wm.ViewableTopLevels())
                if (std::find(before.begin(), before.end(), t) == before.end())
                    return true;
            return false;
        };
        for (const auto& [button, name] : {std::pair{3, "right"}, std::pair{2, "middle"}}) {
            desk.Click(900, 650, button);
            const bool answered = wm.RoundTrip();
            run.Shot(std::string("background-") + name + "-click");
            const bool menu = newWindow();
            r.Check(answered && !menu,
                    std::string("a ") + name + " click on the background opens no menu");
            if (menu) {
                desk.Tap("Escape");
                wm.RoundTrip();
            }
        }
        desk.Maximize(*w);
        r.Check(
            WaitFor([&] { return desk.Geometry(*w).value_or(QRect()).width() >= client.width(); },
                    5000, 10),
            "the window is maximised again");
    }

    // Minimised through the program's own window menu, and by another client's request. As in a
    // Windows menu, the arrow keys stop on the greyed entries too: from the bottom, the about
    // entry, Close, the greyed Maximise, then Minimise.
    r.Check(SeenUnmappedAndBack(wm, desk, *w, [&] { ChooseFromWindowMenu(desk, *w, 4); }),
            "\"Свернуть\" in the window menu: the window goes and comes back at once");
    r.Check(
        SeenUnmappedAndBack(wm, desk, *w, [&] { wm.Send(*w, "WM_CHANGE_STATE", {IconicState}); }),
        "minimised by another client's request: the window comes back at once");
    run.Shot("after-minimise");

    // Esc on the empty start screen ends the program; the session starts the next one.
    desk.Tap("Escape");
    w = run.WaitForProgram(pid);
    if (!r.Check(w.has_value(), "Esc on the empty start screen: a new program starts"))
        return 1;
    pid = desk.Pid(*w);

    // A kill.
    kill(pid, SIGKILL);
    w = run.WaitForProgram(pid);
    if (!r.Check(w.has_value(), "SIGKILL of the program: a new program starts"))
        return 1;
    pid = desk.Pid(*w);

    // An examination begun and left by the close box: the next program starts afresh.
    bool begun = OpenSubjectDetails(desk, *w);
    if (begun) {
        // The window manager sees each click first and passes it on, while keys go straight to
        // the program: typing waits until it has passed the click on.
        const QRect code = CodeField(desk, *w);
        desk.Click(code.center().x(), code.center().y());
        wm.RoundTrip();
        desk.Type(U"12");
        const QRect name = ClientArea(desk, *w, 303 + 16, 296 + 28, 305, 28);
        desk.Click(name.center().x(), name.center().y());
        wm.RoundTrip();
        desk.Type(U"Петров");
        desk.Tap("Return");
        begun = WaitFor([&] { return WhiteIn(desk, Memo(desk, *w)) > 990 * 345 / 3; }, 5000);
    }
    run.Shot("instruction-page");
    if (!r.Check(begun, "an examination is begun: the first instruction page shows"))
        return 1;
    const auto extents = wm.FrameExtents(*w);
    if (!r.Check(extents.size() == 4 && extents[2] > 8, "the window has a title bar"))
        return 1;
    const QRect c = desk.Geometry(*w).value_or(QRect());
    const int top = static_cast<int>(extents[2]);
    // The close box is the last thing in the title bar, a square as high as the title.
    desk.Click(c.right() + static_cast<int>(extents[1]) - top / 2, c.y() - top / 2 - 1);
    w = run.WaitForProgram(pid);
    if (!r.Check(w.has_value(), "the close box during the examination: a new program starts"))
        return 1;
    pid = desk.Pid(*w);
    run.Shot("after-close-box");
    r.Check(WhiteIn(desk, CodeField(desk, *w)) < 100 && WhiteIn(desk, Memo(desk, *w)) < 100,
            "the new program shows the empty start screen: a fresh examination");

    // The operator's way out: Esc at the subject details.
    if (!r.Check(OpenSubjectDetails(desk, *w), "the operator signs in: the subject details show"))
        return 1;
    run.Shot("subject-details");
    desk.Tap("Escape");
    const auto status = run.session().Wait(15000);
    r.Check(status.has_value() && *status == 0,
            "Esc at the subject details ends the session (status " +
                (status ? std::to_string(*status) : std::string("still running")) + ")");
    r.Check(run.Stderr().find("the operator ended the session") != std::string::npos,
            "the session says that the operator ended it");
    run.Finish();
    r.Check(WaitFor([&] { return wm.ViewableTopLevels().empty(); }, 5000, 20),
            "no window is left on the screen");
    return 0;
}

int FailingStarts(Desktop& desk, Report& r, Wm& wm, const Paths& paths) {
    // A stand-in that fails as the program does without a display.
    const std::string dir = paths.out + "/failing-starts";
    std::filesystem::create_directories(dir);
    const std::string starts = dir + "/starts.txt", program = dir + "/failing-program";
    std::filesystem::remove(starts);
    {
        std::ofstream script(program);
        script << "#!/bin/sh\necho started >>'" << starts << "'\n"
               << "echo 'viderur: cannot open a display: the stand-in always fails' >&2\nexit 1\n";
    }
    chmod(program.c_str(), 0755);

    Run run(desk, r, wm, paths, "failing-starts", program);
    std::optional<WindowId> message;
    r.Check(WaitFor([&] { return (message = desk.FindWindow(0, kMessageCaption)).has_value(); },
                    30000, 20),
            "after failed starts a message shows on the screen");
    run.Shot("message");
    const auto count = Lines(ReadFile(starts)).size();
    r.Check(count == 5, "the program was tried 5 times (" + std::to_string(count) + ")");
    r.Check(run.Stderr().find("failed to start 5 times in a row") != std::string::npos,
            "the session's log says why it stops");
    r.Check(run.session().Running(), "the session waits while the message is shown");
    if (message) {
        desk.Tap("Return");
        const auto status = run.session().Wait(10000);
        r.Check(status.has_value(), "closing the message ends the session");
    }
    run.Finish();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    XInitThreads();
    Paths paths;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--session")
            paths.session = v;
        else if (k == "--program")
            paths.program = v;
        else if (k == "--wm-config")
            paths.wmConfig = v;
        else if (k == "--out")
            paths.out = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (paths.session.empty() || paths.program.empty() || paths.wmConfig.empty() ||
        paths.out.empty()) {
        std::fprintf(stderr, "usage: viderur_session_run --session SCRIPT --program VIDERUR "
                             "--wm-config FILE --out DIR\n");
        return 2;
    }
    std::filesystem::create_directories(paths.out);
    int qargc = 3;
    char arg0[] = "viderur_session_run", arg1[] = "-platform", arg2[] = "offscreen";
    char* qargv[] = {arg0, arg1, arg2, nullptr};
    QGuiApplication app(qargc, qargv);

    Report report;
    try {
        Desktop desk;
        Wm wm;
        Examinations(desk, report, wm, paths);
        FailingStarts(desk, report, wm, paths);
    } catch (const std::exception& e) {
        report.Check(false, std::string("the run stopped: ") + e.what());
    }
    std::printf("session: %d checks, %d failed; screenshots in %s\n", report.checks(),
                report.failures(), paths.out.c_str());
    return report.failures() == 0 ? 0 : 1;
}

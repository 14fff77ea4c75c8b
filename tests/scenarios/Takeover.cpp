// The desktop changing under the running program, and a second start beside it.
//   takeover --variant changes              (openbox and tint2): the screen resized with xrandr
//                                           both ways, the panel mapped again
//   takeover --variant late-window-manager  (a bare X server): openbox and tint2 started after the
//                                           program, then openbox killed and started again
//   single-instance                         (openbox and tint2): a second start while one runs,
//                                           and two at once after the first was killed
// After each change the panel must be hidden again, the work area be the whole screen and the
// main window's frame cover it.
#include "Scenarios.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace xdrive {

namespace {

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// What these runs read from the display beyond the driver's Desktop, on a connection of their
// own: the root window's size as it is now, the panel's window, frames, and the windows mapped
// since a given moment (a panel hidden again at once would otherwise never be seen shown).
class Root {
public:
    Root() : d_(XOpenDisplay(nullptr)) {
        if (d_ == nullptr)
            throw std::runtime_error("cannot open the X display");
        XSetErrorHandler(IgnoreXErrors);
    }
    ~Root() { XCloseDisplay(d_); }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    QSize Size() {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        XGetGeometry(d_, DefaultRootWindow(d_), &root, &x, &y, &w, &h, &border, &depth);
        return {static_cast<int>(w), static_cast<int>(h)};
    }

    // Every rectangle of _NET_WORKAREA is the whole screen.
    bool WorkAreaWhole() {
        const auto area = Longs(DefaultRootWindow(d_), "_NET_WORKAREA", XA_CARDINAL);
        const QSize s = Size();
        if (area.empty() || area.size() % 4 != 0)
            return false;
        for (std::size_t i = 0; i < area.size(); i += 4)
            if (area[i] != 0 || area[i + 1] != 0 ||
                area[i + 2] != static_cast<unsigned long>(s.width()) ||
                area[i + 3] != static_cast<unsigned long>(s.height()))
                return false;
        return true;
    }

    // The panel: the first dock window of more than a pixel among the root's children and the
    // window manager's frames, shown or not; 0 when there is none. A panel seen once is kept
    // while its window exists (a scan can miss it while the window manager moves it).
    WindowId Panel() {
        if (panel_ != 0 && Exists(panel_))
            return panel_;
        panel_ = 0;
        WaitFor(
            [&] {
                panel_ = FindPanel();
                return panel_ != 0;
            },
            2000, 10);
        return panel_;
    }

    bool Exists(WindowId w) {
        XWindowAttributes a{};
        return XGetWindowAttributes(d_, w, &a) != 0;
    }
    bool Mapped(WindowId w) {
        XWindowAttributes a{};
        return XGetWindowAttributes(d_, w, &a) != 0 && a.map_state != IsUnmapped;
    }
    // There, hidden, and let go of by the window manager.
    bool Hidden(WindowId w) {
        const auto clients = Longs(DefaultRootWindow(d_), "_NET_CLIENT_LIST", XA_WINDOW);
        return Exists(w) && !Mapped(w) &&
               (!WindowManagerRuns() ||
                std::find(clients.begin(), clients.end(), w) == clients.end());
    }
    void Map(WindowId w) {
        XMapWindow(d_, w);
        XSync(d_, False);
    }

    bool WindowManagerRuns() {
        const auto named = Longs(DefaultRootWindow(d_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        if (named.empty())
            return false;
        const auto self = Longs(named.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        return !self.empty() && self.front() == named.front();
    }

    // The window's frame on the screen: its client area grown by the frame extents the window
    // manager gives.
    QRect Frame(WindowId w, const QRect& client) {
        const auto e = Longs(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (e.size() != 4)
            return client;
        return client.adjusted(-static_cast<int>(e[0]), -static_cast<int>(e[2]),
                               static_cast<int>(e[1]), static_cast<int>(e[3]));
    }

    void WatchMaps() {
        mapped_.clear();
        framesOf_.clear();
        XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
        XSync(d_, False);
    }
    // Mapped since WatchMaps(), by itself or in a frame of the window manager.
    bool MappedSinceWatch(WindowId w) {
        while (XPending(d_) > 0) {
            XEvent e{};
            XNextEvent(d_, &e);
            if (e.type == MapNotify)
                mapped_.insert(e.xmap.window);
            else if (e.type == ReparentNotify)
                framesOf_.emplace(e.xreparent.window, e.xreparent.parent);
        }
        if (mapped_.count(w) != 0)
            return true;
        const auto [first, last] = framesOf_.equal_range(w);
        return std::any_of(first, last,
                           [&](const auto& f) { return mapped_.count(f.second) != 0; });
    }

private:
    WindowId FindPanel() {
        std::vector<Window> windows;
        for (Window top : Children(DefaultRootWindow(d_))) {
            windows.push_back(top);
            for (Window inner : Children(top))
                windows.push_back(inner);
        }
        const Atom dock = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        for (Window w : windows) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d_, w, &a) == 0 || a.width <= 1 || a.height <= 1)
                continue;
            const auto types = Longs(w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
            if (std::find(types.begin(), types.end(), dock) != types.end())
                return w;
        }
        return 0;
    }

    std::vector<Window> Children(Window parent) {
        Window root = 0, up = 0;
        Window* list = nullptr;
        unsigned int n = 0;
        std::vector<Window> out;
        if (XQueryTree(d_, parent, &root, &up, &list, &n) != 0 && list != nullptr) {
            out.assign(list, list + n);
            XFree(list);
        }
        return out;
    }
    std::vector<unsigned long> Longs(Window w, const char* property, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> out;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, property, False), 0, 4096, False, type,
                               &actual, &format, &count, &after, &data) == Success &&
            data != nullptr) {
            if (format == 32)
                out.assign(reinterpret_cast<unsigned long*>(data),
                           reinterpret_cast<unsigned long*>(data) + count);
            XFree(data);
        }
        return out;
    }

    Display* d_;
    WindowId panel_ = 0;
    std::set<Window> mapped_;
    std::multimap<Window, Window> framesOf_;
};

// Waits for the takeover to hold (panel hidden, work area whole, frame covering the screen) and
// reports each part; `when` names the moment.
bool TakenOver(Viderur& v, Root& root, const std::string& caption, const std::string& when) {
    Report& r = v.report;
    const auto window = [&] { return v.desk.FindWindow(v.pid(), caption); };
    const auto covers = [&] {
        const auto w = window();
        const QSize s = root.Size();
        return w && root.Frame(*w, v.Client()) == QRect(QPoint(0, 0), s);
    };
    const auto hidden = [&] {
        const WindowId panel = root.Panel();
        return panel != 0 && root.Hidden(panel);
    };
    // Each part is waited for on its own too: the window manager may hand the panel back for a
    // moment after all three held, and the program then hides it again.
    WaitFor([&] { return hidden() && root.WorkAreaWhole() && covers(); }, 5000, 10);
    const bool isHidden = WaitFor(hidden, 5000, 10);
    const bool whole = WaitFor([&] { return root.WorkAreaWhole(); }, 5000, 10);
    const bool covered = WaitFor(covers, 5000, 10);
    const QSize s = root.Size();
    const QRect frame = window() ? root.Frame(*window(), v.Client()) : QRect();
    std::string held = when + ": the panel is hidden";
    if (const WindowId panel = root.Panel(); panel == 0)
        held += " (there is no panel)";
    else if (!isHidden)
        held += root.Mapped(panel) ? " (it is shown)" : " (the window manager holds it)";
    bool ok = r.Check(isHidden, held);
    ok = r.Check(whole, when + ": the work area is the whole screen, " + std::to_string(s.width()) +
                            "x" + std::to_string(s.height())) &&
         ok;
    ok = r.Check(covered, when + ": the window covers the screen (frame " +
                              std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                              "+" + std::to_string(frame.x()) + "+" + std::to_string(frame.y()) +
                              ")") &&
         ok;
    if (!ok)
        v.Shot(when);
    return ok;
}

bool CloseFromMenu(Viderur& v) {
    const QRect c = v.Client();
    const bool chosen =
        v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2 + 250)).has_value() &&
        v.ChooseClose();
    const auto status = v.WaitExit(5000);
    return v.report.Check(chosen && status && *status == 0,
                          "the window menu still works: Close ends the program with status 0 (" +
                              (status ? std::to_string(*status) : "running") + ")");
}

bool ResizeScreen(Root& root, const RunArgs& args, int width, int height) {
    // Xvfb's one output keeps its mode, so xrandr reports a failure for a smaller screen even
    // though the screen takes the size: the root window tells.
    Process xrandr(
        {"/usr/bin/xrandr", "--fb", std::to_string(width) + "x" + std::to_string(height)}, {}, "",
        args.options.outDir + "/xrandr.txt");
    xrandr.Wait(10000);
    return WaitFor([&] { return root.Size() == QSize(width, height); }, 5000, 10);
}

void WriteTint2Config(const std::string& path) {
    std::ofstream(path) << "panel_items = T\npanel_size = 100% 30\n"
                           "panel_position = bottom center horizontal\n"
                           "strut_policy = follow_size\nautohide = 0\n";
}

int Changes(Desktop& desk, Report& r, const RunArgs& args) {
    Root root;
    Viderur v(desk, r, args.options);
    if (!r.Check(v.Start(), "the program starts") ||
        !TakenOver(v, root, args.options.caption, "at start"))
        return 1;
    for (const QSize size : {QSize(800, 600), QSize(1024, 768)}) {
        const std::string when = "screen resized to " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height());
        root.WatchMaps();
        if (!r.Check(ResizeScreen(root, args, size.width(), size.height()), when))
            return 1;
        r.Check(WaitFor([&] { return root.MappedSinceWatch(root.Panel()); }, 5000, 10),
                when + ": the panel showed itself again");
        TakenOver(v, root, args.options.caption, when);
    }
    for (int round = 1; round <= 2; ++round) {
        const std::string when = "panel mapped again (" + std::to_string(round) + ")";
        root.WatchMaps();
        root.Map(root.Panel());
        r.Check(WaitFor([&] { return root.MappedSinceWatch(root.Panel()); }, 5000, 10),
                when + ": it showed itself");
        TakenOver(v, root, args.options.caption, when);
    }
    CloseFromMenu(v);
    return r.failures() == 0 ? 0 : 1;
}

int LateWindowManager(Desktop& desk, Report& r, const RunArgs& args) {
    Root root;
    Viderur v(desk, r, args.options);
    if (!r.Check(v.Start(), "the program starts on a desktop without a window manager"))
        return 1;
    const std::string logs = args.options.outDir + "/";
    std::unique_ptr<Process> wm;
    const auto startWindowManager = [&](const std::string& when) {
        wm = std::make_unique<Process>(std::vector<std::string>{"/usr/bin/openbox"},
                                       std::map<std::string, std::string>{}, logs + "openbox.txt",
                                       logs + "openbox.txt");
        return r.Check(WaitFor([&] { return root.WindowManagerRuns(); }, 10000, 10),
                       when + ": openbox runs");
    };
    if (!startWindowManager("openbox started after the program"))
        return 1;

    WriteTint2Config(logs + "tint2rc");
    root.WatchMaps();
    Process tint2({"/usr/bin/tint2", "-c", logs + "tint2rc"}, {}, logs + "tint2.txt",
                  logs + "tint2.txt");
    const bool panelShown = WaitFor(
        [&] {
            const WindowId p = root.Panel();
            return p != 0 && root.MappedSinceWatch(p);
        },
        10000, 10);
    if (r.Check(panelShown, "tint2 started after the program shows its panel"))
        TakenOver(v, root, args.options.caption, "tint2 started");

    wm->Signal(SIGKILL);
    wm->Wait(5000);
    r.Check(WaitFor([&] { return !root.WindowManagerRuns(); }, 5000, 10), "openbox killed");
    if (startWindowManager("openbox started again"))
        TakenOver(v, root, args.options.caption, "openbox started again");

    CloseFromMenu(v);
    tint2.Stop();
    wm->Stop();
    return r.failures() == 0 ? 0 : 1;
}

} // namespace

int Takeover(Desktop& desk, Report& report, const RunArgs& args) {
    if (args.variant == "changes")
        return Changes(desk, report, args);
    if (args.variant == "late-window-manager")
        return LateWindowManager(desk, report, args);
    report.Check(false, "takeover: unknown variant \"" + args.variant + "\"");
    return 1;
}

int SingleInstance(Desktop& desk, Report& r, const RunArgs& args) {
    Root root;
    Options first = args.options;
    first.outDir += "/first";
    Viderur v(desk, r, first);
    if (!r.Check(v.Start(), "the first program starts"))
        return 1;
    TakenOver(v, root, args.options.caption, "the first program runs");
    const QRect client = v.Client();
    const int group = desk.Group();

    const std::string err = args.options.outDir + "/second-stderr.txt";
    Process second({args.options.program}, args.options.env, args.options.outDir + "/second.txt",
                   err);
    const auto status = second.Wait(10000);
    const auto lines = Lines(ReadFile(err));
    r.Check(status && *status == 2 && !second.diedBySignal(),
            "a second start ends by itself with status 2 (" +
                (status ? std::to_string(*status) : "still running") + ")");
    r.Check(lines.size() == 1 &&
                lines.front().rfind("viderur: already running on this display", 0) == 0,
            "it says so in one line on standard error (" + std::to_string(lines.size()) +
                " lines)");
    for (const auto& l : lines)
        r.Note("  " + l);
    r.Check(v.process().Running(), "the first program still runs");
    r.Check(v.Client() == client, "its window is where it was");
    r.Check(desk.Group() == group, "the keyboard group is unchanged");
    TakenOver(v, root, args.options.caption, "after the second start");
    const bool menu =
        v.OpenMenuByClick(QPoint(client.width() / 2, client.height() / 2)).has_value();
    v.CloseMenu();
    r.Check(menu, "the first program still answers: its window menu opens");

    // Killed, it leaves nothing behind: of two started at once afterwards, one runs.
    v.process().Signal(SIGKILL);
    r.Check(v.WaitExit(5000).has_value(), "the first program is killed");
    std::vector<std::unique_ptr<Process>> pair;
    for (const char* name : {"a", "b"})
        pair.push_back(std::make_unique<Process>(std::vector<std::string>{args.options.program},
                                                 args.options.env,
                                                 args.options.outDir + "/" + name + ".txt",
                                                 args.options.outDir + "/" + name + "-stderr.txt"));
    const std::string& caption = args.options.caption;
    Process* running = nullptr;
    const bool settled = WaitFor(
        [&] {
            int ended = 0;
            running = nullptr;
            for (auto& p : pair) {
                if (!p->Running())
                    ++ended;
                else if (desk.FindWindow(p->pid(), caption))
                    running = p.get();
            }
            return ended == 1 && running != nullptr;
        },
        10000, 10);
    r.Check(settled, "of two started at once after the kill, one shows its window");
    for (auto& p : pair)
        if (p.get() != running) {
            const auto s = p->Wait(0);
            r.Check(s && *s == 2, "and the other ends with status 2 (" +
                                      (s ? std::to_string(*s) : "still running") + ")");
        }
    if (running != nullptr) {
        running->Signal(SIGTERM);
        const auto s = running->Wait(5000);
        r.Check(s && *s == 0, "the one that runs closes on SIGTERM with status 0");
    }
    return r.failures() == 0 ? 0 : 1;
}

} // namespace xdrive

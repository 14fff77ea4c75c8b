/*
 * Finds a Windows program's windows under Wine by asking a helper process, which gets one command
 * per line and answers with lines closed by a single ".". Ask carries that exchange; ParseTree and
 * ReadDesktop turn the answers into structures, from which the front's queries pick a rectangle or
 * a point. StartHelper has to succeed before those queries can find anything, while Launch and
 * FreshWorkArea start processes of their own. Each query asks again, so callers can poll it; the
 * one thing remembered between queries is whether the main window has been seen visible.
 */
#include "WineFront.h"

#include "Viderur.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace xdrive {

namespace {

std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry in PATH means the current directory.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error(name + " is not on PATH");
}

// The first `count` fields separated by single spaces, then the rest of the line as one field.
std::vector<std::string> Fields(const std::string& line, std::size_t count) {
    // The result has one field more than the line, at most count + 1: "menu 0" with count 7 gives
    // "menu", "0" and "", so size checks must allow for that extra empty field.
    std::vector<std::string> out;
    std::size_t at = 0;
    while (out.size() < count) {
        const std::size_t space = line.find(' ', at);
        if (space == std::string::npos) {
            out.push_back(line.substr(at));
            at = line.size();
            break;
        }
        out.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    out.push_back(at < line.size() ? line.substr(at) : std::string());
    return out;
}

int Int(const std::string& s) {
    return std::atoi(s.c_str());
}

// Takes x, y, width and height from f[i] to f[i + 3]; the caller makes sure that they exist.
QRect RectAt(const std::vector<std::string>& f, std::size_t i) {
    return QRect(Int(f[i]), Int(f[i + 1]), Int(f[i + 2]), Int(f[i + 3]));
}

} // namespace

// One pass from the left, so an escaped backslash followed by n stays a backslash and an n. A lone
// backslash at the end is kept.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

std::string Untabbed(const std::string& text) {
    const std::size_t first = text.find_first_not_of('\t');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The first control of that name, or null. The pointer leads into `controls` and is good only as
// long as the tree lives and that list is unchanged.
const WinControl* WinTree::Find(const std::string& name) const {
    for (const WinControl& c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The order of `controls` decides, not that of `names`: the result is the first visible direct
// child of the window whose name is listed.
std::string WinTree::Front(const std::vector<std::string>& names) const {
    for (const WinControl& c : controls)
        if (c.parent == "window" && c.visible)
            for (const std::string& n : names)
                if (c.name == n)
                    return n;
    return {};
}

// Both programs are looked up here, so a missing one throws before any process is started.
WineFront::WineFront(std::string windowTree, std::string logDir, std::string mainClass)
    : windowTree_(std::move(windowTree)), logDir_(std::move(logDir)),
      mainClass_(std::move(mainClass)), wine_(OnPath("wine")), wineserver_(OnPath("wineserver")) {}

WineFront::~WineFront() {
    StopHelper();
}

bool WineFront::StartHelper(int timeoutMs) {
    helper_ = std::make_unique<Process>(std::vector<std::string>{wine_, windowTree_},
                                        std::map<std::string, std::string>{},
                                        logDir_ + "/window-tree-stderr.txt", Process::Talk{});
    // The first answer waits for the prefix's services and desktop to come up.
    if (!helper_->Send("desktop"))
        return false;
    // The answer's content is dropped, but it must be read up to its "." or the next Ask would
    // take these lines for its own. The timeout applies to each line, not to the whole answer.
    for (;;) {
        const auto line = helper_->ReadLine(timeoutMs);
        if (!line)
            return false;
        if (*line == ".")
            return true;
    }
}

void WineFront::StopHelper() {
    if (!helper_)
        return;
    helper_->Send("quit");
    // Asked to quit first, and stopped by signal only if it is still there after ten seconds.
    if (!helper_->Wait(10000))
        helper_->Stop();
    helper_.reset();
}

std::vector<std::string> WineFront::Ask(const std::string& command) {
    std::vector<std::string> lines;
    if (!helper_ || !helper_->Send(command))
        return lines;
    while (const auto line = helper_->ReadLine(10000)) {
        if (*line == ".")
            return lines;
        lines.push_back(*line);
    }
    // A timeout or closed output discards the lines read so far, so callers never parse half an
    // answer.
    return {};
}

WinTree ParseTree(const std::vector<std::string>& lines) {
    WinTree tree;
    for (const std::string& line : lines) {
        if (line.rfind("window ", 0) == 0) {
            // The caption comes last because it may contain spaces: eight fields are split off and
            // f[8] is the whole rest.
            const auto f = Fields(line, 8);
            tree.found = true;
            tree.visible = f[2] == "1";
            tree.client = RectAt(f, 3);
            tree.tag = f[7];
            tree.caption = Unescape(f[8]);
        } else if (line.rfind("frame ", 0) == 0) {
            const auto f = Fields(line, 6);
            tree.frame = RectAt(f, 1);
            tree.zoomed = f[5] == "1";
        } else {
            const auto f = Fields(line, 9);
            // Nine fields give ten entries even when the control's text is empty; fewer means an
            // incomplete line, which is skipped.
            if (f.size() < 10)
                continue;
            tree.controls.push_back(
                {f[0], f[1], f[2], f[3] == "1", RectAt(f, 4), f[8], Unescape(f[9])});
        }
    }
    return tree;
}

std::vector<std::string> WineFront::TreeLines(const std::string& className, bool inside) {
    return Ask((inside ? "tree " : "window ") + className);
}

WinTree WineFront::Tree(const std::string& className, bool inside) {
    return ParseTree(TreeLines(className, inside));
}

WinDesktop WineFront::ReadDesktop() {
    WinDesktop d;
    for (const std::string& line : Ask("desktop")) {
        const auto f = Fields(line, 7);
        if (f[0] == "screen" && f.size() >= 3) {
            d.screen = QSize(Int(f[1]), Int(f[2]));
        } else if (f[0] == "taskbar" && f.size() >= 7) {
            d.taskbarExists = f[1] == "1";
            d.taskbarVisible = f[2] == "1";
            d.taskbar = RectAt(f, 3);
        } else if (f[0] == "menu" && f.size() >= 6) {
            d.menuOpen = f[1] == "1";
            d.menu = RectAt(f, 2);
        } else if (f[0] == "cursor" && f.size() >= 3) {
            d.cursor = QPoint(Int(f[1]), Int(f[2]));
        } else if (f[0] == "focus" && f.size() >= 3) {
            d.focus = f[1];
            d.focusClass = f[2];
        } else if (f[0] == "foreground" && f.size() >= 2) {
            d.foreground = f[1];
        }
    }
    return d;
}

std::vector<std::string> WineFront::Processes() {
    std::vector<std::string> out;
    // Drops the first field and keeps the rest whole, so a name with spaces survives.
    for (const std::string& line : Ask("processes"))
        out.push_back(Fields(line, 1).back());
    return out;
}

std::optional<QRect> WineFront::FreshWorkArea() {
    const std::string outFile = logDir_ + "/work-area.txt";
    // A process of its own answers this instead of the running helper. Its output file is read
    // after it has ended, when the text is complete.
    Process once({wine_, windowTree_, "workarea"}, {}, outFile, logDir_ + "/work-area-stderr.txt");
    if (!once.Wait(30000))
        return std::nullopt;
    for (const std::string& line : Lines(ReadFile(outFile)))
        if (line.rfind("workarea ", 0) == 0) {
            const auto f = Fields(line, 5);
            return RectAt(f, 1);
        }
    return std::nullopt;
}

std::unique_ptr<Process> WineFront::Launch(const Options& options, const std::string& outFile,
                                           const std::string& errFile) {
    // A new start must wait for its own window to become visible.
    mainFound_ = false;
    return std::make_unique<Process>(std::vector<std::string>{wine_, options.program}, options.env,
                                     outFile, errFile);
}

std::optional<QRect> WineFront::MainWindow(int) {
    const WinTree t = Tree(mainClass_, false);
    // Visibility counts only until the first sighting. After that a hidden window still gives its
    // rectangle, so client positions can be worked out. The window is found by class, hence the
    // unused process id.
    if (!t.found || (!mainFound_ && !t.visible))
        return std::nullopt;
    mainFound_ = true;
    return t.client;
}

std::optional<QRect> WineFront::AboutBox(int) {
    const WinTree t = Tree("TAboutBox", false);
    // A box that exists but is hidden counts as closed, which is what ClickAboutOk waits for.
    if (!t.found || !t.visible)
        return std::nullopt;
    return t.client;
}

std::optional<QRect> WineFront::Menu(int) {
    const WinDesktop d = ReadDesktop();
    if (!d.menuOpen)
        return std::nullopt;
    return d.menu;
}

std::optional<QPoint> WineFront::CaptionIcon() {
    const WinTree t = Tree(mainClass_, false);
    if (!t.found)
        return std::nullopt;
    // The icon stands at the left end of the title bar, as high as the bar.
    const int barTop = std::max(t.frame.top(), 0);
    // A maximised window's frame can begin above the screen, hence the limit at 0: with the frame
    // at -4 and the client at 20 the click goes to y = 10, the middle of the visible bar, not 8.
    return QPoint(t.client.left() + 8, (barTop + t.client.top()) / 2);
}

std::optional<QPoint> WineFront::CloseBox() {
    const WinTree t = Tree(mainClass_, false);
    if (!t.found)
        return std::nullopt;
    const int barTop = std::max(t.frame.top(), 0);
    // Measured from the client's last column: at x 0 and 800 wide, right() is 799 and the point
    // lies at 790.
    return QPoint(t.client.right() - 9, (barTop + t.client.top()) / 2);
}

} // namespace xdrive

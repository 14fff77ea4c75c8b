// The Windows program under Wine, met from outside: started with `wine` in the prefix that
// WINEPREFIX names, on a display where Wine shows its virtual desktop at the origin (so that the
// desktop's coordinates are the screen's), and its windows read by the helper viderur_wintree
// (tests/wine) running inside the same prefix. Besides what every front gives, the window tree of
// a window class, the taskbar, the pointer and the focus as Win32 sees them, and the prefix's
// processes.
#pragma once

#include "Front.h"

#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

namespace xdrive {

// One window inside a top-level window, as the helper reads it.
struct WinControl {
    std::string name; // the design name, "-" for a window without one
    std::string parent;
    std::string className;
    bool visible = false; // its own visibility, whatever its parent's
    QRect rect;           // in the parent's client coordinates
    std::string tag;      // "-" where the window has none
    std::string text;     // UTF-8
};

struct WinTree {
    bool found = false;
    bool visible = false;
    QRect client; // on the screen
    QRect frame;  // the window rectangle, on the screen
    bool zoomed = false;
    std::string tag;
    std::string caption;
    std::vector<WinControl> controls; // depth first, the topmost sibling first
    [[nodiscard]] const WinControl* Find(const std::string& name) const;
    // The first shown child of the window among these names: the panel in front.
    [[nodiscard]] std::string Front(const std::vector<std::string>& names) const;
};

struct WinDesktop {
    QSize screen;
    bool taskbarExists = false;
    bool taskbarVisible = false;
    QRect taskbar;
    bool menuOpen = false;
    QRect menu;
    QPoint cursor;
    std::string focus;      // the design name of the focused window, "-" for none
    std::string focusClass; // its window class
    std::string foreground; // the class of the foreground window
};

class WineFront final : public Front {
public:
    // `windowTree` is the helper's path; `logDir` gets its standard error; the program's main
    // window is the first top-level window of the class `mainClass`.
    WineFront(std::string windowTree, std::string logDir, std::string mainClass = "TForm1");
    ~WineFront() override;
    WineFront(const WineFront&) = delete;
    WineFront& operator=(const WineFront&) = delete;

    // Starts the helper (and with it the prefix's desktop, if it is not up yet); false when it
    // does not answer.
    bool StartHelper(int timeoutMs);
    // Asks the helper to end and waits for it.
    void StopHelper();

    std::unique_ptr<Process> Launch(const Options& options, const std::string& outFile,
                                    const std::string& errFile) override;
    std::optional<QRect> MainWindow(int pid) override;
    std::optional<QRect> AboutBox(int pid) override;
    std::optional<QRect> Menu(int pid) override;

    // The helper's answer, without its closing line; empty when it did not answer.
    std::vector<std::string> Ask(const std::string& command);
    WinTree Tree(const std::string& className, bool inside = true);
    // The same as the helper's lines, as they are kept beside a run's screenshots.
    std::vector<std::string> TreeLines(const std::string& className, bool inside = true);
    WinDesktop ReadDesktop();
    // The executables running in the prefix, the helper's own included.
    std::vector<std::string> Processes();
    // The work area as a process started now is given it, read by a fresh helper.
    std::optional<QRect> FreshWorkArea();

    // Where a person clicks to open the window menu from the icon at the left of the title
    // bar, and to close the window with the close box at its right; from the frame and client
    // rectangles of the main window.
    std::optional<QPoint> CaptionIcon();
    std::optional<QPoint> CloseBox();

    // `wine` and `wineserver` as found on PATH.
    [[nodiscard]] const std::string& wine() const { return wine_; }
    [[nodiscard]] const std::string& wineserver() const { return wineserver_; }

private:
    std::string windowTree_;
    std::string logDir_;
    std::string mainClass_;
    std::string wine_;
    std::string wineserver_;
    std::unique_ptr<Process> helper_;
    bool mainFound_ = false;
};

// Reads the helper's lines of a tree (the offscreen Qt window is dumped in the same format).
WinTree ParseTree(const std::vector<std::string>& lines);
// The helper's escapes (\\ \n \r \t) undone.
std::string Unescape(const std::string& text);
// The window's text without the leading tabs that centre a status bar's text.
std::string Untabbed(const std::string& text);

} // namespace xdrive

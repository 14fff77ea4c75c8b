// How the driver meets one front end of the program on the X display: how the program is
// started, and where its main window, its about box and an open window menu are on the screen.
// The Linux program is met through its own X windows (X11Front); the Windows program under Wine
// through a helper inside the Wine prefix that reads its windows (WineFront.h). Everything else
// (clicks, keys, pixels) is the same for both and stays with Viderur and Desktop.
#pragma once

#include "Desktop.h"
#include "Process.h"

#include <QRect>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace xdrive {

struct Options;

class Front {
public:
    virtual ~Front() = default;

    // Starts the program with the options' environment; its standard output and error go to
    // the files.
    virtual std::unique_ptr<Process> Launch(const Options& options, const std::string& outFile,
                                            const std::string& errFile) = 0;
    // Client areas on the screen, while the window is shown. Once the main window has been
    // found, its place is given even while it is not shown (iconified), as long as it exists.
    virtual std::optional<QRect> MainWindow(int pid) = 0;
    virtual std::optional<QRect> AboutBox(int pid) = 0;
    // The rectangle of an open window menu.
    virtual std::optional<QRect> Menu(int pid) = 0;
};

// The Linux program: its top-level X windows by process and caption, its menus as its
// override-redirect popups.
class X11Front final : public Front {
public:
    X11Front(Desktop& desk, std::string caption) : desk_(desk), caption_(std::move(caption)) {}

    std::unique_ptr<Process> Launch(const Options& options, const std::string& outFile,
                                    const std::string& errFile) override;
    std::optional<QRect> MainWindow(int pid) override;
    std::optional<QRect> AboutBox(int pid) override;
    std::optional<QRect> Menu(int pid) override;

private:
    Desktop& desk_;
    std::string caption_;
    std::optional<WindowId> window_;
};

} // namespace xdrive

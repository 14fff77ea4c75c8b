/*
 * Starts the program directly and finds its windows through Desktop by process, caption and size,
 * remembering the main window between calls.
 */
#include "Front.h"

#include "Viderur.h"

namespace xdrive {

namespace {
const char* const kAboutCaption = "О программе";
} // namespace

std::unique_ptr<Process> X11Front::Launch(const Options& options, const std::string& outFile,
                                          const std::string& errFile) {
    // A window id from an earlier run must not be taken for the new program's window.
    window_.reset();
    return std::make_unique<Process>(std::vector<std::string>{options.program}, options.env,
                                     outFile, errFile);
}

std::optional<QRect> X11Front::MainWindow(int pid) {
    // FindWindow sees only viewable windows, so the id is kept to go on answering while the window
    // is iconified.
    if (!window_)
        window_ = desk_.FindWindow(pid, caption_);
    if (!window_)
        return std::nullopt;
    return desk_.Geometry(*window_);
}

std::optional<QRect> X11Front::AboutBox(int pid) {
    if (const auto box = desk_.FindWindow(pid, kAboutCaption))
        return desk_.Geometry(*box);
    return std::nullopt;
}

// A menu: a popup of the program large enough for a few entries (tooltips are one line high).
std::optional<QRect> X11Front::Menu(int pid) {
    for (WindowId w : desk_.Popups(pid))
        if (const auto g = desk_.Geometry(w); g && g->height() >= 60 && g->width() >= 100)
            return g;
    return std::nullopt;
}

} // namespace xdrive

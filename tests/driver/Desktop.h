// The X display as a person at the workstation meets it, seen and driven from outside the
// program: windows and their properties, the panel and the work area, the keyboard group, the
// pointer, screen pixels, and synthetic input through XTest. For the end-to-end runs and the
// benchmarks only; the program itself never links this.
#pragma once

#include <QImage>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xdrive {

using Clock = std::chrono::steady_clock;
using WindowId = unsigned long;

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::string ToString(Rgb c);

class Desktop {
public:
    // Opens the display named by DISPLAY; throws std::runtime_error when there is none.
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // Windows. Top-level client windows: from _NET_CLIENT_LIST where a window manager keeps one,
    // else the mapped children of the root that carry _NET_WM_PID.
    std::vector<WindowId> Clients();
    std::vector<WindowId> Docks();
    std::optional<WindowId> FindWindow(int pid, const std::string& name);
    // Mapped override-redirect windows of a process (its popup menus).
    std::vector<WindowId> Popups(int pid);
    std::string Name(WindowId w);
    int Pid(WindowId w);
    // The process whose window has the keyboard focus, or 0.
    int FocusPid();
    bool Viewable(WindowId w);
    // The window's own area in root coordinates (inside any frame).
    std::optional<QRect> Geometry(WindowId w);
    QRect WorkArea();
    // Writes _NET_WORKAREA behind the window manager's back, so that a later write of the whole
    // screen by the program can be seen.
    void SetWorkArea(const QRect& area);
    bool PanelShown();
    // Asks the window manager to activate (and so de-iconify) a window, as a task switcher does.
    void Activate(WindowId w);
    // Asks the window manager to maximise a window, as a double click on its title bar does.
    void Maximize(WindowId w);

    // The keyboard: the layouts of _XKB_RULES_NAMES and the index of the locked group.
    std::vector<std::string> Layouts();
    int Group();
    std::string ActiveLayout();
    // Locks a group of the keymap, as a layout switcher does; false when the group did not take.
    bool LockGroup(int group);

    // Pointer and input. Every call is flushed and synced with the server before it returns.
    std::pair<int, int> Pointer();
    void Move(int x, int y);
    void Button(int button, bool press);
    void Click(int x, int y, int button = 1);
    // Waits until no other client holds the pointer in a grab. A window manager that takes a
    // click into a window in a grab of its own hands it on to the window only when it lets go,
    // while keys sent after the click go on to the window at once; once the grab is gone, what
    // is sent next reaches the window after the click. False when the grab outlasts the timeout
    // (a menu of the program holds the pointer as long as it is open).
    bool WaitPointerFree(int timeoutMs);
    void Key(unsigned keycode, bool press);
    unsigned Keycode(const char* keysymName);
    void Tap(const char* keysymName);
    void Chord(const char* modifier, const char* keysymName);
    // Types text through the keycodes of the active group (Shift for the second level); returns
    // the characters that the active group cannot type, which are skipped.
    std::u32string Type(const std::u32string& text);
    void ReleaseAll();

    // Pixels of the screen.
    QImage Grab(const QRect& area);
    QImage Grab() { return Grab(QRect(0, 0, width_, height_)); }
    Rgb Pixel(int x, int y);

    // Owns a selection (CLIPBOARD or PRIMARY) with UTF-8 text and answers requests for it from a
    // thread of its own until the next call or the end of this object.
    void OfferSelection(const std::string& selection, const std::string& utf8);

    void Sync();
    // The pause after each click before the next input, as a person's hand makes one.
    void SetSettle(int ms) { settleMs_ = ms; }

private:
    int settleMs_ = 40;
    struct Impl;
    Impl* d_;
    int width_ = 0;
    int height_ = 0;
};

// Waits until pred() holds, polling every pollMs; returns whether it did within the timeout.
template <class Pred> bool WaitFor(Pred pred, int timeoutMs, int pollMs = 2);

// Counts the pixels of an image area whose colour passes a test.
template <class Test> int CountPixels(const QImage& img, const QRect& area, Test test) {
    int n = 0;
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (test(Rgb{qRed(p), qGreen(p), qBlue(p)}))
                ++n;
        }
    return n;
}

// The pixels in which two pictures differ; every pixel of either when their sizes differ.
int DifferingPixels(const QImage& a, const QImage& b);

void SleepMs(int ms);
double MsSince(Clock::time_point t);

template <class Pred> bool WaitFor(Pred pred, int timeoutMs, int pollMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred())
            return true;
        if (Clock::now() >= end)
            return false;
        if (pollMs > 0)
            SleepMs(pollMs);
    }
}

} // namespace xdrive

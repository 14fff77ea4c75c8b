// What the desktop tests read back from the X server, on a connection of their own, and a way to
// wait for something while the Qt event loop keeps running.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace desktop {

// Processes Qt events until `done` holds or `ms` have passed; says whether it held.
bool WaitUntil(const std::function<bool()>& done, int ms = 3000);

// The first rectangle of _NET_WORKAREA as x, y, width, height; empty when unset.
std::vector<long> WorkArea();
// Sets every desktop's work area rectangle, as a test's starting point.
void SetWorkArea(long x, long y, long width, long height);

struct Dock {
    unsigned long window;
    bool mapped;
};
// The dock windows among the window manager's clients, or among the root's children.
std::vector<Dock> Docks();
// Creates and maps a plain top-level window, a dock when `dock`; returns its id.
unsigned long CreateWindow(bool dock);
bool IsMapped(unsigned long window);
bool Exists(unsigned long window);
// Maps a window again, as a panel does that shows itself.
void MapWindow(unsigned long window);
// Whether an EWMH window manager runs: the window it names on the root names itself again.
bool WindowManagerRuns();
// The panel's own window (the first dock of more than a pixel, whether shown or not), or 0.
unsigned long PanelWindow();

// From WatchMaps() on, notes every top-level window mapped (directly, or in the frame the window
// manager puts it in), so a test can tell that a panel did show itself before it was hidden.
void WatchMaps();
bool MappedSinceWatch(unsigned long window);

// The screen's size as the root window has it now, and a change of it through RandR (xrandr);
// says whether the screen took the size.
struct Size {
    long width, height;
    friend bool operator==(const Size&, const Size&) = default;
};
Size ScreenSize();
bool ResizeScreen(long width, long height);

struct Pointer {
    int x, y;
};
Pointer QueryPointer();

// The layouts of the keymap as the root window describes them ("us,ru"), and the locked group.
std::string Layouts();
int LockedGroup();
// Presses and releases the key that carries `keysym` in the first group.
void TypeKey(unsigned long keysym);

} // namespace desktop

// The random-input run: thousands of key presses and releases, clicks and right clicks, window
// menu choices (never Close), on the topic page and wherever the storm leads; then the program
// must still answer within a second, close with status 0 and report no sanitizer finding.
#include "Scenarios.h"

#include <random>

namespace xdrive {

namespace {

// Keys of the storm. Escape is harmless from the instruction page on, since no stage goes back
// to the sign-in; the letters type Cyrillic in the ru group the program has switched to.
const char* const kKeys[] = {"Return",    "Return",      "Escape",    "F1",      "F1",    "Tab",
                             "space",     "a",           "f",         "j",       "q",     "z",
                             "m",         "1",           "0",         "Shift_L", "comma", "period",
                             "semicolon", "bracketleft", "BackSpace", "Up",      "Down"};

// What follows a menu's opening: closing it, or an entry that is never Close. From the bottom:
// the about entry, then Close; from the top the first and second enabled entries are Restore or
// Move, and Minimize; three up from the bottom is Minimize or Maximize.
enum class MenuMove { Escape, About, FirstFromTop, SecondFromTop, ThirdFromBottom };

} // namespace

int Storm(Desktop& desk, Report& r, const RunArgs& args) {
    Viderur v(desk, r, args.options);
    if (!r.Check(v.Start(), "the sanitizer build starts"))
        return 1;
    if (!SignInToInstructions(v, U"1", U"Тест"))
        return 1;
    desk.Tap("F1");
    SleepMs(200);
    v.Shot("storm-begins");

    std::mt19937 rng(args.seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    r.Note("seed " + std::to_string(args.seed) + ", " + std::to_string(args.count) + " events");
    const auto window = desk.FindWindow(v.pid(), "DIVE - Тест DOD");
    const auto t0 = Clock::now();
    int events = 0, menus = 0, held = 0;
    std::vector<unsigned> down;
    while (events < args.count && MsSince(t0) < 120000 && v.process().Running()) {
        if (v.MenuOpen())
            v.CloseMenu();
        const QRect c = v.Client();
        const int what = pick(100);
        if (what < 45) {
            const unsigned kc = desk.Keycode(kKeys[pick(static_cast<int>(std::size(kKeys)))]);
            const int how = pick(4);
            if (how == 0 && held < 3) {
                desk.Key(kc, true);
                down.push_back(kc);
                ++held;
            } else if (how == 1 && !down.empty()) {
                desk.Key(down.back(), false);
                down.pop_back();
                --held;
            } else {
                desk.Key(kc, true);
                desk.Key(kc, false);
            }
        } else if (what < 88) {
            desk.Click(c.x() + pick(c.width()), c.y() + pick(c.height()));
        } else {
            for (unsigned kc : down)
                desk.Key(kc, false);
            down.clear();
            held = 0;
            const bool opened =
                what < 96 ? v.OpenMenuByClick(QPoint(pick(c.width()), pick(c.height()))).has_value()
                          : v.OpenMenuByKey().has_value();
            if (opened) {
                ++menus;
                const auto move = static_cast<MenuMove>(pick(5));
                const auto taps = [&](const char* key, int n) {
                    for (int i = 0; i < n; ++i)
                        desk.Tap(key);
                    desk.Tap("Return");
                };
                switch (move) {
                case MenuMove::Escape:
                    desk.Tap("Escape");
                    break;
                case MenuMove::About:
                    taps("Up", 1);
                    break;
                case MenuMove::FirstFromTop:
                    taps("Down", 1);
                    break;
                case MenuMove::SecondFromTop:
                    taps("Down", 2);
                    break;
                case MenuMove::ThirdFromBottom:
                    taps("Up", 3);
                    break;
                }
                SleepMs(30);
                if (window && !desk.Viewable(*window)) {
                    desk.Activate(*window);
                    WaitFor([&] { return desk.Viewable(*window); }, 2000);
                }
            }
        }
        ++events;
        SleepMs(1);
    }
    for (unsigned kc : down)
        desk.Key(kc, false);
    desk.ReleaseAll();
    const double stormMs = MsSince(t0);
    r.Note(std::to_string(events) + " events, " + std::to_string(menus) + " window menus, in " +
           std::to_string(static_cast<int>(stormMs / 1000)) + " s");
    if (!r.Check(v.process().Running(), "the program survives the storm")) {
        v.Shot("storm-died");
        return 1;
    }
    if (v.MenuOpen())
        v.CloseMenu();
    if (window && !desk.Viewable(*window)) {
        desk.Activate(*window);
        WaitFor([&] { return desk.Viewable(*window); }, 2000);
    }
    SleepMs(300);
    v.Shot("storm-ends");

    // It still answers: a right click paints the window menu within a second.
    const QRect c = v.Client();
    const QPoint at = v.At(c.width() / 2, c.height() / 2);
    const QRect around(at.x(), at.y(), 120, 120);
    const QImage before = desk.Grab(around);
    const auto asked = Clock::now();
    desk.Click(at.x(), at.y(), 3);
    const bool repainted = WaitFor([&] { return desk.Grab(around) != before; }, 1000, 1);
    r.Check(repainted, "after the storm a right click is painted within a second (" +
                           std::to_string(static_cast<int>(MsSince(asked))) + " ms)");
    v.Shot("storm-answers");
    r.Check(v.ChooseClose(), "Close is chosen in the window menu");
    const auto status = v.WaitExit(20000);
    r.Check(status && *status == 0, "the program ends with status 0 (" +
                                        (status ? std::to_string(*status) : "running") + ")");

    const std::string err = ReadFile(v.StderrPath());
    const bool asan = err.find("ERROR: AddressSanitizer") != std::string::npos;
    const bool ubsan = err.find("runtime error:") != std::string::npos;
    const bool lsan = err.find("ERROR: LeakSanitizer") != std::string::npos;
    r.Check(!asan, "no address sanitizer report");
    r.Check(!ubsan, "no undefined-behaviour report");
    r.Check(!lsan, "no leak of its own (known leaks of system libraries are suppressed)");
    if (asan || ubsan || lsan)
        r.Note("see " + v.StderrPath());
    return r.failures() == 0 ? 0 : 1;
}

} // namespace xdrive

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
    desk.SetSettle(2); // a storm, not a person
    const auto t0 = Clock::now();
    int events = 0, menus = 0, wmMenus = 0, held = 0;
    double spent[4] = {0, 0, 0, 0};
    std::vector<unsigned> down;
    while (events < args.count && MsSince(t0) < 120000 && v.process().Running()) {
        auto tk = Clock::now();
        if (v.MenuOpen())
            v.CloseMenu();
        const QRect c = v.Client();
        spent[0] += MsSince(tk);
        tk = Clock::now();
        const int what = pick(100);
        const int kind = what < 45 ? 1 : what < 88 ? 2 : 3;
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
            const bool byKey = what >= 96;
            const bool opened =
                byKey
                    ? v.OpenMenuByKey(150).has_value()
                    : v.OpenMenuByClick(QPoint(pick(c.width()), pick(c.height())), 300).has_value();
            if (!opened && byKey) {
                // The window manager keeps Alt+Space for its own window menu, whose entries
                // include Close: shut it before anything else is typed.
                ++wmMenus;
                desk.Tap("Escape");
            }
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
        spent[kind] += MsSince(tk);
        ++events;
        SleepMs(1);
    }
    for (unsigned kc : down)
        desk.Key(kc, false);
    desk.ReleaseAll();
    const double stormMs = MsSince(t0);
    r.Note("ms spent: looking " + std::to_string(static_cast<int>(spent[0])) + ", keys " +
           std::to_string(static_cast<int>(spent[1])) + ", clicks " +
           std::to_string(static_cast<int>(spent[2])) + ", menus " +
           std::to_string(static_cast<int>(spent[3])));
    r.Note(std::to_string(events) + " events, " + std::to_string(menus) +
           " window menus of the program, " + std::to_string(wmMenus) +
           " times Alt+Space went to the window manager instead, in " +
           std::to_string(static_cast<int>(stormMs / 1000)) + " s");
    if (!r.Check(v.process().Running(), "the program survives the storm")) {
        v.Shot("storm-died");
        return 1;
    }
    if (v.MenuOpen())
        v.CloseMenu();
    desk.Tap("Escape"); // any menu of the window manager's
    SleepMs(100);
    desk.Tap("Escape"); // and a move or resize of it the storm may have begun
    if (window) {
        // Restored, moved or minimised by the storm: brought back and maximised through the
        // window manager, as the operator would with the mouse.
        const QRect before = v.Client();
        desk.Activate(*window);
        desk.Maximize(*window);
        WaitFor([&] { return desk.Viewable(*window) && v.Client().width() >= 1000; }, 3000);
        r.Note("the window stood at " + std::to_string(before.x()) + "," +
               std::to_string(before.y()) + " " + std::to_string(before.width()) + "x" +
               std::to_string(before.height()) + " after the storm");
    }
    SleepMs(300);
    v.Shot("storm-ends");

    // It still answers: a right click paints the window menu within a second. The about box
    // may be up (and centred): it is closed with its OK first, as the operator would.
    if (v.AboutBox()) {
        r.Note("the about box is open after the storm: OK");
        v.ClickAboutOk();
        // OK parks the pointer (the subject details are confirmed again); let that land first.
        WaitFor([&] { return desk.Pointer() == std::make_pair(0, 0); }, 1000);
        SleepMs(200);
    }
    const QRect c = v.Client();
    const QPoint at = v.At(c.width() / 8, c.height() * 3 / 4);
    const QRect around(at.x(), at.y(), 120, 120);
    const QImage before = desk.Grab(around);
    const auto asked = Clock::now();
    desk.Click(at.x(), at.y(), 3);
    const bool repainted = WaitFor([&] { return desk.Grab(around) != before; }, 1000, 1);
    r.Check(repainted, "after the storm a right click is painted within a second (" +
                           std::to_string(static_cast<int>(MsSince(asked))) + " ms)");
    WaitFor([&] { return v.MenuOpen(); }, 2000);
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

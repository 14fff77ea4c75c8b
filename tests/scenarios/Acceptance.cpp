// The acceptance run: one whole examination as the operator and the examined person go through
// it, with the desktop (panel, work area, keyboard group, pointer, sound) checked at each stage.
#include "Scenarios.h"

#include "../driver/Audio.h"

#include "content/Resource.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace xdrive {

namespace {

// The answers of one step: refused attempts first (each a set of picks to toggle before an
// Enter that must be refused), then the picks ticked for the accepted Enter. Slot n stands for
// the statement numbered 0; negative numbers count from the end (-1 is slot n).
struct Plan {
    std::vector<std::vector<int>> refused;
    std::vector<int> accepted;
};

Plan PlanFor(int step) {
    switch (step) {
    case 1:
        return {{{}}, {1}}; // none ticked first
    case 2:
        return {{}, {1, 2}};
    case 3:
        return {{}, {2, 4, 6}};
    case 4:
        return {{}, {-1}}; // only the statement numbered 0
    case 5:
        return {{{1, 2, 19, 20}}, {-2}}; // four refused, then only row 19
    case 6:
        return {{}, {3, 3, 1}}; // ticked and unticked again
    case 26:
        return {{{}}, {-1}};
    case 27:
        return {{{1, 2, 3, 4}}, {-3}}; // untick the 4th again: 1, 2, 3
    case 50:
        return {{{1, 2, 3, -1}}, {-1}}; // four with 0, then three
    default:
        break;
    }
    const int k = step % 3 + 1;
    std::vector<int> picks;
    for (int i = 0; i < k; ++i)
        picks.push_back(1 + (step * 3 + i * 4) % 10);
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    if (step % 7 == 0)
        picks.back() = -1;
    return {{}, picks};
}

int Slot(int s, int n) {
    return s > 0 ? s : n + 1 + s;
}

bool PageColourAt(Viderur& v, QPoint client) {
    return v.desk.Pixel(v.At(client.x(), client.y()).x(), v.At(client.x(), client.y()).y()) ==
           PageColour;
}

std::string Join(const std::vector<int>& v) {
    std::string s;
    for (int x : v) {
        if (!s.empty())
            s += ',';
        s += std::to_string(x);
    }
    return s.empty() ? "none" : s;
}

} // namespace

int Acceptance(Desktop& desk, Report& r, const RunArgs& args) {
    const QRect screen(0, 0, desk.width(), desk.height());
    r.Check(screen.size() == QSize(1024, 768), "the screen is 1024 x 768");
    r.Check(WaitFor([&] { return desk.PanelShown() && desk.WorkArea() != screen; }, 8000, 20),
            "before the start a panel is up and the work area excludes it");
    r.Note("work area before the start: " + std::to_string(desk.WorkArea().width()) + " x " +
           std::to_string(desk.WorkArea().height()));

    const std::string capture = args.options.outDir + "/capture.raw";
    Process recorder({"/usr/bin/parecord", "--raw", "--latency-msec=10",
                      "--device=@DEFAULT_MONITOR@", "--rate=22050", "--channels=1",
                      "--format=s16le", capture},
                     {}, "", args.options.outDir + "/parecord.txt");
    SleepMs(400);
    const auto captureStart = Clock::now();

    Viderur v(desk, r, args.options);
    const bool started = v.Start();
    const double startAt = MsSince(captureStart) - v.msToPainted;
    if (!r.Check(started, "the program starts and paints its main window (" +
                              std::to_string(static_cast<int>(v.msToPainted)) + " ms)"))
        return 1;
    v.Shot("start");

    // Stage 0: the desktop taken over, the empty sign-in panel.
    r.Check(WaitFor([&] { return !desk.PanelShown() && desk.WorkArea() == screen; }, 1500, 10),
            "from the start the panel is unmapped and the work area is the whole screen");
    r.Check(desk.ActiveLayout() == "us",
            "the keyboard group at the start is us (it is " + desk.ActiveLayout() + ")");
    r.Check(v.Client().width() >= 1014, "the main window fills the screen's width");
    r.Check(v.WhiteIn(v.CodeField()) < 100 && v.WhiteIn(v.NameField()) < 100,
            "the sign-in panel shows no field before the about box's OK");

    // The window menu, the about box, OK.
    const QRect c = v.Client();
    const auto menu = v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2));
    r.Check(menu.has_value(), "a right click opens the window menu");
    v.Shot("window-menu");
    r.Check(v.ChooseAbout(), "\"О программе\" is chosen in the window menu");
    const bool aboutShown = WaitFor([&] { return v.AboutBox().has_value(); }, 5000);
    v.Shot("about-box");
    if (!aboutShown)
        for (WindowId w : desk.Clients())
            r.Note("window \"" + desk.Name(w) + "\" of process " + std::to_string(desk.Pid(w)) +
                   (desk.Viewable(w) ? ", mapped" : ", not mapped"));
    if (!r.Check(aboutShown, "the about box opens") ||
        !r.Check(v.process().Running(), "the program is still running"))
        return 1;
    if (const auto box = v.AboutBox()) {
        const auto g = desk.Geometry(*box);
        r.Check(g && g->size() == QSize(298, 225), "the about box's client area is 298 x 225");
        r.Check(g && std::abs(g->center().x() - 512) <= 2, "the about box is centred");
    }
    r.Check(v.ClickAboutOk(), "OK hides the about box");

    // Stage 1: subject details.
    r.Check(WaitFor([&] { return v.WhiteIn(v.CodeField()) > 4000; }, 5000),
            "the code and name fields show");
    r.Check(WaitFor([&] { return desk.ActiveLayout() == "ru"; }, 2000),
            "the keyboard group is ru for the subject details (it is " + desk.ActiveLayout() + ")");
    v.Shot("subject-details");
    const int emptyCode = v.WhiteIn(v.CodeField());
    const std::u32string missing1 = desk.Type(U"4711");
    r.Check(WaitFor([&] { return v.WhiteIn(v.CodeField()) < emptyCode - 20; }, 2000),
            "the typed code shows in the code field, which has the focus");
    desk.Click(v.NameField().center().x(), v.NameField().center().y());
    const int emptyName = v.WhiteIn(v.NameField());
    const std::u32string missing2 = desk.Type(U"Иванова А.Б.");
    r.Check(missing1.empty() && missing2.empty(),
            "the code and the Cyrillic surname are typed through the keycodes of the ru group");
    r.Check(WaitFor([&] { return v.WhiteIn(v.NameField()) < emptyName - 60; }, 2000),
            "the surname shows in the name field, unmasked");
    v.Shot("subject-typed");

    // Stage 2: the first instruction page.
    v.Enter();
    r.Check(WaitFor([&] { return desk.Pointer() == std::make_pair(0, 0); }, 1000),
            "the pointer is at (0, 0) right after the subject details");
    r.Check(WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000),
            "the first instruction page shows its text");
    r.Check(desk.ActiveLayout() == "ru", "the keyboard group stays ru");
    r.Check(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y()) == PageColour,
            "the sample area has the page colour (it is " +
                ToString(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y())) + ")");
    v.Shot("instruction-1");

    Clock::time_point finishAt{};
    for (int step = 1; step <= 50; ++step) {
        const int topic = step <= 25 ? step : step - 25;
        if (step == 1 || step == 26) {
            const QImage before = desk.Grab(v.Area(0, 0, 1024, 200));
            desk.Tap("F1");
            r.Check(v.WaitChange(v.Area(0, 0, 1024, 200), before, 5000),
                    std::string("F1 starts pass ") + (step == 1 ? "1" : "2"));
            SleepMs(30);
        }
        const auto rows = TopicRows(topic);
        const int n = static_cast<int>(rows.size());
        const std::string tag = "step " + std::to_string(step) + " (topic " +
                                std::to_string(topic) + ", " + std::to_string(n) + " rows)";

        // The laid-out rows: an empty box at every computed place, none below the last.
        bool layoutOk = true;
        std::string where;
        for (int k = 0; k < n; ++k)
            if (v.WhiteIn(v.Box(rows[static_cast<std::size_t>(k)])) < 40 ||
                v.GreenIn(v.Box(rows[static_cast<std::size_t>(k)])) > 0) {
                layoutOk = false;
                where += " row " + std::to_string(k + 1);
            }
        const RowBox below{rows.back().top + rows.back().height + 3, 22};
        if (v.WhiteIn(v.Box(below)) > 0) {
            layoutOk = false;
            where += " a box below the last row";
        }
        r.Check(layoutOk, tag + ": an empty box at each laid-out row and none below" + where);
        r.Check(PageColourAt(v, QPoint(1015, 32 + 300)) && PageColourAt(v, QPoint(20, 32 + 650)) &&
                    PageColourAt(v, QPoint(8, 12)),
                tag + ": the topic page has the page colour");
        r.Check(rows.back().top + rows.back().height <= 656,
                tag + ": the rows end above the button");

        const Plan plan = PlanFor(step);
        std::vector<char> ticked(static_cast<std::size_t>(n), 0);
        const auto toggle = [&](int s) {
            const int slot = Slot(s, n);
            auto& t = ticked[static_cast<std::size_t>(slot - 1)];
            t = t ? 0 : 1;
            return v.ClickBox(rows[static_cast<std::size_t>(slot - 1)], t != 0);
        };
        for (const auto& attempt : plan.refused) {
            bool clicks = true;
            for (int s : attempt)
                clicks = toggle(s) && clicks;
            SleepMs(20);
            const QImage status = desk.Grab(v.StatusLine());
            const QImage caption = desk.Grab(v.CaptionStrip());
            v.Enter();
            const bool changed = v.WaitChange(v.StatusLine(), status, 2000);
            v.Shot("step" + std::to_string(step) + "-refused");
            SleepMs(50);
            int tickedShown = 0;
            for (int k = 0; k < n; ++k)
                tickedShown += v.GreenIn(v.Box(rows[static_cast<std::size_t>(k)])) >= 8 ? 1 : 0;
            r.Check(clicks && changed && desk.Grab(v.CaptionStrip()) == caption &&
                        tickedShown == static_cast<int>(attempt.size()),
                    tag + ": " + std::to_string(attempt.size()) +
                        " ticks are refused on the status line; the topic and the ticks stay");
            // Back to nothing ticked, then the accepted choice.
            for (int k = 0; k < n; ++k)
                if (ticked[static_cast<std::size_t>(k)])
                    toggle(k + 1);
        }
        bool clicks = true;
        for (int s : plan.accepted)
            clicks = toggle(s) && clicks;
        std::vector<int> chosen;
        for (int k = 0; k < n; ++k)
            if (ticked[static_cast<std::size_t>(k)])
                chosen.push_back(k + 1 == n ? 0 : k + 1);
        r.Check(clicks, tag + ": the tick shows in each clicked box (" + Join(chosen) + ")");
        v.Shot("step" + std::to_string(step) + "-ticked");

        const QRect watch = v.Area(0, 0, 1024, 200);
        const QImage before = desk.Grab(watch);
        const auto released = v.Enter();
        const bool next = v.WaitChange(watch, before, 5000);
        const double ms = MsSince(released);
        if (!r.Check(next, tag + ": Enter is accepted and the next page shows (" +
                               std::to_string(static_cast<int>(ms)) + " ms)"))
            return 1;
        SleepMs(20);
        if (step == 25) {
            r.Check(WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 3000),
                    "after step 25 the second instruction page shows");
            r.Check(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y()) == PageColour,
                    "the sample area is still there");
            v.Shot("instruction-2");
        }
        if (step == 50)
            finishAt = released;
    }

    // Stage 4: the thank-you page.
    r.Check(
        WaitFor(
            [&] { return CountPixels(desk.Grab(v.Memo()), QRect(0, 0, 990, 345), IsBlue) > 300; },
            3000),
        "the thank-you page shows blue text");
    r.Check(WaitFor([&] { return desk.Pointer() == std::make_pair(0, 0); }, 1000),
            "the pointer is at (0, 0) at the end");
    v.Shot("thank-you");
    SleepMs(2500); // the finish cue plays out

    // Close from the window menu.
    const QRect c2 = v.Client();
    r.Check(v.OpenMenuByClick(QPoint(c2.width() / 2, c2.height() / 2)).has_value(),
            "the window menu opens on the thank-you page");
    r.Check(v.ChooseClose(), "Close is chosen in the window menu");
    const auto status = v.WaitExit(5000);
    r.Check(status && *status == 0, "the program ends with status 0 (" +
                                        (status ? std::to_string(*status) : "running") + ")");
    r.Check(desk.WorkArea() == screen && !desk.PanelShown(),
            "after Close the work area is still the whole screen and the panel stays hidden");
    v.Shot("closed");

    // The two cues, in order.
    SleepMs(300);
    recorder.Signal(SIGINT);
    recorder.Wait(3000);
    const auto samples = ReadRawS16(capture);
    const auto bursts = FindBursts(samples, 22050);
    r.Note("captured " + std::to_string(samples.size() / 22050.0).substr(0, 5) + " s of sound");
    for (const auto& b : bursts) {
        char line[160];
        std::snprintf(line, sizeof line, "burst at %.2f s, %.2f s long, E5 %.4f, G5 %.4f",
                      b.startSeconds, b.lengthSeconds, b.e5, b.g5);
        r.Note(line);
    }
    const double finishOffset = std::chrono::duration<double>(finishAt - captureStart).count();
    r.Check(bursts.size() == 2,
            "the capture holds two cues (" + std::to_string(bursts.size()) + ")");
    if (bursts.size() == 2) {
        const Burst& a = bursts[0];
        const Burst& b = bursts[1];
        r.Check(a.lengthSeconds > 1.95 && a.lengthSeconds < 2.3 && a.e5 > a.g5,
                "the first is the start cue, about 2.12 s");
        r.Check(std::abs(a.startSeconds - startAt / 1000.0) < 1.5,
                "the start cue begins with the program");
        r.Check(b.lengthSeconds > 1.7 && b.lengthSeconds < 2.05 && b.g5 > b.e5,
                "the second is the finish cue, about 1.86 s");
        r.Check(std::abs(b.startSeconds - finishOffset) < 1.0,
                "the finish cue begins when step 50 is accepted");
    }
    const auto errLines = Lines(ReadFile(v.StderrPath()));
    r.Note("the program wrote " + std::to_string(errLines.size()) + " lines on standard error");
    for (std::size_t i = 0; i < errLines.size() && i < 10; ++i)
        r.Note("  " + errLines[i]);
    return r.failures() == 0 ? 0 : 1;
}

} // namespace xdrive

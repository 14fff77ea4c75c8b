// Measures viderur.exe under Wine from outside, the way its user meets it, beside the floor
// program (a minimal Win32 window, floor.cpp) under the same Wine:
//   - start to first painted frame, median of starts that alternate between the two, and the
//     ratio;
//   - Enter released to the next page painted, over all 50 steps of an examination.
// Wine's server and desktop are kept up by the window tree helper for the whole run, so every
// start after the first meets a running Wine, as a program started from its desktop does.
// Prints a Markdown section on standard output.
//   viderur_wine_bench --program EXE --floor EXE --window-tree EXE --out DIR [--starts N]
#include "Viderur.h"
#include "WineFront.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using namespace xdrive;

namespace {

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

struct Program {
    std::string name;
    std::string path;
    std::string windowClass;
};

// One start: the time to the first painted frame, then the program ended and its window gone
// from the screen, so that the next start is seen on the bare desktop again.
std::optional<double> Start(Desktop& desk, Report& r, const Program& p, WineFront& front,
                            const std::string& out, Rgb background) {
    Options o{p.path, out, {{"WINEDEBUG", "-all"}, {"LC_ALL", "C.UTF-8"}}, 10000, ""};
    Viderur v(desk, r, o, &front);
    const bool painted = v.Start();
    const double ms = v.msToPainted;
    v.process().Signal(SIGTERM);
    v.WaitExit(10000);
    WaitFor([&] { return desk.Pixel(512, 384) == background; }, 10000, 5);
    if (!painted)
        return std::nullopt;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    XInitThreads();
    std::string program, floorProgram, tree, out = "/tmp/viderur-wine-bench";
    int starts = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], val = argv[i + 1];
        if (k == "--program")
            program = val;
        else if (k == "--floor")
            floorProgram = val;
        else if (k == "--window-tree")
            tree = val;
        else if (k == "--out")
            out = val;
        else if (k == "--starts")
            starts = std::stoi(val);
    }
    if (program.empty() || floorProgram.empty() || tree.empty()) {
        std::fprintf(stderr, "usage: viderur_wine_bench --program EXE --floor EXE "
                             "--window-tree EXE [--out DIR] [--starts N]\n");
        return 2;
    }
    int qargc = 3;
    char arg0[] = "bench", arg1[] = "-platform", arg2[] = "offscreen";
    char* qargv[] = {arg0, arg1, arg2, nullptr};
    QGuiApplication app(qargc, qargv);
    Desktop desk;
    Report r;

    // The helpers outlive every start and keep Wine's server and desktop up.
    const Program viderur{"viderur.exe", program, "TForm1"};
    const Program floor{"floor.exe", floorProgram, "ViderurFloor"};
    WineFront programFront(tree, out, viderur.windowClass);
    WineFront floorFront(tree, out, floor.windowClass);
    if (!programFront.StartHelper(60000) || !floorFront.StartHelper(60000)) {
        std::fprintf(stderr, "the window tree helper does not answer\n");
        return 1;
    }
    const Rgb background = desk.Pixel(512, 384);
    std::vector<double> pStart, fStart;
    for (int i = 0; i < starts; ++i) {
        if (const auto ms = Start(desk, r, floor, floorFront, out + "/floor", background))
            fStart.push_back(*ms);
        if (const auto ms = Start(desk, r, viderur, programFront, out + "/program", background))
            pStart.push_back(*ms);
    }

    // One examination: every Enter released to the next page painted.
    std::vector<double> steps;
    {
        WineFront& front = programFront;
        Options o{program,
                  out + "/examination",
                  {{"WINEDEBUG", "-all"}, {"LC_ALL", "C.UTF-8"}},
                  10000,
                  ""};
        Viderur v(desk, r, o, &front);
        const auto icon = v.Start() ? front.CaptionIcon() : std::nullopt;
        const bool signedIn = icon && v.OpenMenuByClickOnScreen(*icon) && v.ChooseAbout() &&
                              WaitFor([&] { return v.AboutBox().has_value(); }, 5000) &&
                              v.ClickAboutOk() &&
                              WaitFor([&] { return v.WhiteIn(v.CodeField()) > 4000; }, 5000);
        if (signedIn) {
            desk.Type(U"1");
            desk.Click(v.NameField().center().x(), v.NameField().center().y());
            desk.Type(U"Bench");
            v.Enter();
            if (WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000)) {
                const QImage before = desk.Grab(v.Area(0, 0, 1024, 200));
                desk.Tap("F1");
                v.WaitChange(v.Area(0, 0, 1024, 200), before, 5000);
                SleepMs(300);
                for (int step = 1; step <= 50; ++step) {
                    const int topic = step <= 25 ? step : step - 25;
                    v.ClickBox(TopicRows(topic).front(), true);
                    SleepMs(30);
                    const QRect watch = v.Area(0, 0, 1024, 200);
                    const QImage shown = desk.Grab(watch);
                    const auto released = v.Enter();
                    if (v.WaitChange(watch, shown, 5000, 1))
                        steps.push_back(MsSince(released));
                    SleepMs(30);
                    if (step == 25) {
                        WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000);
                        const QImage page = desk.Grab(watch);
                        desk.Tap("F1");
                        v.WaitChange(watch, page, 5000);
                        SleepMs(300);
                    }
                }
            }
        }
        v.process().Signal(SIGTERM);
        v.WaitExit(10000);
    }
    floorFront.StopHelper();
    programFront.StopHelper();

    std::printf("| under Wine 8, Xvfb 1024 x 768 | viderur.exe | floor.exe (minimal Win32 window) "
                "| ratio |\n|---|---|---|---|\n");
    std::printf("| start to first painted frame, median of %zu / %zu starts | %.0f ms | %.0f ms | "
                "%.2f |\n",
                pStart.size(), fStart.size(), Median(pStart), Median(fStart),
                Median(fStart) > 0 ? Median(pStart) / Median(fStart) : 0.0);
    std::printf("| start, fastest and slowest | %.0f to %.0f ms | %.0f to %.0f ms | |\n",
                pStart.empty() ? 0.0 : *std::min_element(pStart.begin(), pStart.end()),
                pStart.empty() ? 0.0 : *std::max_element(pStart.begin(), pStart.end()),
                fStart.empty() ? 0.0 : *std::min_element(fStart.begin(), fStart.end()),
                fStart.empty() ? 0.0 : *std::max_element(fStart.begin(), fStart.end()));
    std::printf("| Enter released to the next page painted, %zu steps: median, 90th percentile, "
                "largest | %.1f ms, %.1f ms, %.1f ms | | |\n",
                steps.size(), Median(steps), Quantile(steps, 0.9),
                steps.empty() ? 0.0 : *std::max_element(steps.begin(), steps.end()));
    return pStart.empty() || fStart.empty() || steps.size() != 50 ? 1 : 0;
}

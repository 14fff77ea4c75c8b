// Measures viderur.exe under Wine from outside, the way its user meets it, beside the floor
// program (minimal Win32 windows, floor.cpp) under the same Wine, as bench/program measures the
// Linux program beside its Qt floors:
//   - start to first painted frame: from the fork of `wine` to the first change of the screen
//     pixel at the centre (where the maximised window shows), looked at every millisecond; the
//     starts alternate between the two programs, one of each first that is not counted;
//   - Enter released to the next page painted: XTest release of Enter to the first change of the
//     top 200 rows of the window, over all 50 steps of an examination, then 50 steps of each
//     page-change floor (VIDERUR_FLOOR_STEP label and rows), in rounds, so that all three meet
//     the same load on the machine; and each to the page complete, the last change of those
//     rows before they stay as they are (bench/PageSteps.h).
// Wine's server and desktop are kept up by the window tree helpers for the whole run, so every
// start meets a running Wine, as a program started from its desktop does. Nothing asks the
// helpers anything while a start is timed.
// Prints a Markdown section on standard output.
//   viderur_wine_bench --program EXE --floor EXE --window-tree EXE --out DIR [--starts N]
//                      [--rounds N]       (--rounds 0: the starts only)
#include "Viderur.h"
#include "WineFront.h"
#include "bench/Figures.h"
#include "bench/PageSteps.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using namespace xdrive;
using bench::Best;
using bench::Median;
using bench::PrintTimes;
using bench::Ratio;
using bench::Watched;
using bench::Worst;

namespace {

const std::map<std::string, std::string> QuietWine{{"WINEDEBUG", "-all"}, {"LC_ALL", "C.UTF-8"}};

// After a program has ended: its window gone from the centre of the screen, where the next
// start is watched.
void WaitGone(Desktop& desk, Rgb background) {
    WaitFor([&] { return desk.Pixel(desk.width() / 2, desk.height() / 2) == background; }, 10000,
            5);
}

// One start: the time to the first change of the centre pixel; then the window checked to be
// the program's, the program ended, and its window gone from the screen, so that the next start
// meets the bare desktop again.
std::optional<double> Start(Desktop& desk, WineFront& front, const std::string& exe,
                            const std::string& out, Rgb background) {
    const int x = desk.width() / 2, y = desk.height() / 2;
    Options o{exe, out, QuietWine, 10000, ""};
    const auto t0 = Clock::now();
    const auto process = front.Launch(o, out + "-stdout.txt", out + "-stderr.txt");
    const bool painted =
        WaitFor([&] { return desk.Pixel(x, y) != background || !process->Running(); }, 20000, 1);
    const double ms = MsSince(t0);
    const bool its = painted && WaitFor([&] { return front.MainWindow(0).has_value(); }, 5000);
    SleepMs(500); // the start settled, so that ending it does not meet it half done
    process->Signal(SIGTERM);
    if (!process->Wait(10000))
        process->Stop();
    WaitGone(desk, background);
    if (!its)
        return std::nullopt;
    return ms;
}

// Enter released to the next page painted, `count` times, on a page-change floor.
std::vector<double> FloorSteps(Desktop& desk, Report& r, WineFront& front, const Options& o,
                               int count, Rgb background, std::vector<double>& complete) {
    Viderur v(desk, r, o, &front);
    const std::vector<double> steps =
        v.Start() ? bench::EnterSteps(v, count, &complete) : std::vector<double>{};
    v.process().Signal(SIGTERM);
    v.WaitExit(10000);
    WaitGone(desk, background);
    return steps;
}

// One examination: every Enter released to the next page painted, the topic steps apart.
void Examination(Desktop& desk, Report& r, WineFront& front, const Options& o,
                 bench::ExaminationSteps& into, std::vector<double>& signIn,
                 std::vector<double>& firstTopic, Rgb background) {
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
        SleepMs(300); // the name typed and shown
        const QImage details = desk.Grab(Watched(v));
        const auto entered = v.Enter();
        if (const auto seen = bench::TimeChange(v, Watched(v), details, entered))
            signIn.push_back(seen->complete);
        if (WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000)) {
            SleepMs(300);
            const QImage before = desk.Grab(Watched(v));
            desk.Tap("F1");
            if (const auto seen = bench::TimeChange(v, Watched(v), before, Clock::now()))
                firstTopic.push_back(seen->complete);
            SleepMs(300);
            bench::TakeExaminationSteps(v, into, 300);
        }
    }
    v.process().Signal(SIGTERM);
    v.WaitExit(10000);
    WaitGone(desk, background);
}

} // namespace

int main(int argc, char** argv) {
    XInitThreads();
    std::string program, floorProgram, tree, out = "/tmp/viderur-wine-bench";
    int starts = 10, rounds = 2;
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
            starts = std::max(1, std::stoi(val));
        else if (k == "--rounds")
            rounds = std::max(0, std::stoi(val));
    }
    if (program.empty() || floorProgram.empty() || tree.empty()) {
        std::fprintf(stderr, "usage: viderur_wine_bench --program EXE --floor EXE "
                             "--window-tree EXE [--out DIR] [--starts N] [--rounds N]\n");
        return 2;
    }
    int qargc = 3;
    char arg0[] = "bench", arg1[] = "-platform", arg2[] = "offscreen";
    char* qargv[] = {arg0, arg1, arg2, nullptr};
    QGuiApplication app(qargc, qargv);
    Desktop desk;
    Report r;

    // The helpers outlive every start and keep Wine's server and desktop up.
    WineFront programFront(tree, out, "TForm1");
    WineFront floorFront(tree, out, "ViderurFloor");
    if (!programFront.StartHelper(60000) || !floorFront.StartHelper(60000)) {
        std::fprintf(stderr, "the window tree helper does not answer\n");
        return 1;
    }
    SleepMs(1000);
    const Rgb background = desk.Pixel(desk.width() / 2, desk.height() / 2);

    // One start of each first, not counted: the first start of a program reads from the disk
    // what the later ones find in memory. Then alternately, each pair in the other order than
    // the one before.
    Start(desk, programFront, program, out + "/program-0", background);
    Start(desk, floorFront, floorProgram, out + "/floor-0", background);
    std::vector<double> pStart, fStart;
    for (int i = 0; i < starts; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool floorNow = (i + k) % 2 == 0;
            const std::string n = std::to_string(i + 1);
            if (floorNow) {
                if (const auto ms =
                        Start(desk, floorFront, floorProgram, out + "/floor-" + n, background))
                    fStart.push_back(*ms);
            } else if (const auto ms =
                           Start(desk, programFront, program, out + "/program-" + n, background)) {
                pStart.push_back(*ms);
            }
        }
    }

    // Page changes in rounds: an examination, then each floor on the desktop it leaves.
    bench::ExaminationSteps taken;
    std::vector<double> signIn, firstTopic;
    std::vector<double> labelSteps, rowSteps, labelComplete, rowComplete;
    for (int round = 1; round <= rounds; ++round) {
        const std::string n = std::to_string(round);
        Examination(desk, r, programFront,
                    {program, out + "/examination-" + n, QuietWine, 10000, ""}, taken, signIn,
                    firstTopic, background);
        Options lo{floorProgram, out + "/floor-label-" + n, QuietWine, 10000, ""};
        lo.env["VIDERUR_FLOOR_STEP"] = "label";
        const std::vector<double> label =
            FloorSteps(desk, r, floorFront, lo, 50, background, labelComplete);
        labelSteps.insert(labelSteps.end(), label.begin(), label.end());
        Options ro = lo;
        ro.outDir = out + "/floor-rows-" + n;
        ro.env["VIDERUR_FLOOR_STEP"] = "rows";
        const std::vector<double> rows =
            FloorSteps(desk, r, floorFront, ro, 50, background, rowComplete);
        rowSteps.insert(rowSteps.end(), rows.begin(), rows.end());
    }
    floorFront.StopHelper();
    programFront.StopHelper();

    const std::vector<double>& steps = taken.all;
    const std::vector<double>& topicSteps = taken.topics;
    const double pMed = Median(pStart), fMed = Median(fStart);
    const double tMed = Median(topicSteps), lMed = Median(labelSteps), rMed = Median(rowSteps);
    std::printf("| measure | viderur.exe | floor | ratio | target |\n|---|---|---|---|---|\n");
    std::printf("| start to first painted frame, median of %zu / %zu alternating starts | %.0f ms "
                "| %.0f ms (minimal window) | %.2f | within 1.3 x the minimal window |\n",
                pStart.size(), fStart.size(), pMed, fMed, Ratio(pMed, fMed));
    std::printf("| the same, fastest and slowest | %.0f to %.0f ms | %.0f to %.0f ms | | |\n",
                Best(pStart), Worst(pStart), Best(fStart), Worst(fStart));
    std::printf("| Enter released to the next topic painted, %zu steps: median | %.1f ms | %.1f ms "
                "(20 rows) | %.2f | within 1.3 x the minimal page swap |\n",
                topicSteps.size(), tMed, rMed, Ratio(tMed, rMed));
    std::printf("| the same against the one-label floor | | %.1f ms (one label) | %.2f | |\n", lMed,
                Ratio(tMed, lMed));
    std::printf("| the same, worst step | %.1f ms | %.1f ms (20 rows), %.1f ms (one label) | %.2f, "
                "%.2f | within 1.5 x the minimal page swap's worst |\n",
                Worst(topicSteps), Worst(rowSteps), Worst(labelSteps),
                Ratio(Worst(topicSteps), Worst(rowSteps)),
                Ratio(Worst(topicSteps), Worst(labelSteps)));
    std::printf(
        "| Enter released to the next page painted, all %zu steps: median, worst | %.1f ms, "
        "%.1f ms | | | worst within one frame (16.7 ms) |\n",
        steps.size(), Median(steps), Worst(steps));
    const double tMedC = Median(taken.topicsComplete), rMedC = Median(rowComplete);
    std::printf("| Enter released to the next topic complete (the top rows then unchanged for "
                "30 ms), median | %.1f ms | %.1f ms (20 rows), %.1f ms (one label) | %.2f | |\n",
                tMedC, rMedC, Median(labelComplete), Ratio(tMedC, rMedC));
    std::printf("| the same, worst step | %.1f ms | %.1f ms (20 rows) | %.2f | |\n",
                Worst(taken.topicsComplete), Worst(rowComplete),
                Ratio(Worst(taken.topicsComplete), Worst(rowComplete)));
    std::printf("| Enter released to the next page complete, all %zu steps: median, worst | %.1f "
                "ms, %.1f ms | | | |\n",
                taken.allComplete.size(), Median(taken.allComplete), Worst(taken.allComplete));
    std::printf("| Enter on the subject's details to the first instruction page complete, "
                "median, worst of %zu | %.1f ms, %.1f ms | | | |\n",
                signIn.size(), Median(signIn), Worst(signIn));
    std::printf("| F1 on the first instruction page to the first topic complete, median, worst "
                "of %zu | %.1f ms, %.1f ms | | | |\n",
                firstTopic.size(), Median(firstTopic), Worst(firstTopic));
    PrintTimes("Start times (ms), viderur.exe", pStart);
    PrintTimes("Start times (ms), minimal window", fStart);
    PrintTimes("Step times (ms), viderur.exe", steps);
    PrintTimes("Step times (ms), one-label floor", labelSteps);
    PrintTimes("Step times (ms), 20-row floor", rowSteps);
    PrintTimes("Step times to complete (ms), viderur.exe", taken.allComplete);
    PrintTimes("Step times to complete (ms), 20-row floor", rowComplete);
    std::printf("\n");
    const auto full = static_cast<std::size_t>(50 * rounds);
    const auto all = static_cast<std::size_t>(starts);
    return pStart.size() != all || fStart.size() != all || steps.size() != full ||
                   labelSteps.size() != full || rowSteps.size() != full
               ? 1
               : 0;
}

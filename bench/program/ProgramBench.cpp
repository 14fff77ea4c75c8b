// Measures the built program from outside, the way its user meets it, side by side with the
// floor program (a minimal Qt Widgets window):
//   - start to first painted frame, median of cold starts, for both, and the ratio;
//   - peak resident memory of both, and the ratio;
//   - Enter released to the next page painted, over all 50 steps of an examination, beside the
//     same taken on two floors of a page change (the floor program with VIDERUR_FLOOR_STEP):
//     one label's text changed, and 20 word-wrapped labels filled with the next topic;
//   - wake-ups (context switches of all threads) while idle on the topic page.
// The page changes are taken in rounds, each one examination and then the two floors, so that all
// three meet the same load on the machine and the same desktop.
// Prints a Markdown section on standard output.
//   viderur_program_bench --program PATH --floor PATH --out DIR [--starts N] [--idle SECONDS]
//                         [--rounds N]
#include "Viderur.h"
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
using bench::Median;
using bench::PrintTimes;
using bench::Ratio;
using bench::Worst;

namespace {

// Enter released to the next page painted, `count` times, on a page-change floor.
std::vector<double> FloorSteps(Desktop& desk, Report& r, const Options& o, int count) {
    Viderur v(desk, r, o);
    if (!v.Start())
        return {};
    const std::vector<double> steps = bench::EnterSteps(v, count);
    v.process().Signal(SIGTERM);
    v.WaitExit(5000);
    return steps;
}

struct StartRun {
    double ms = 0;
    long rssKiB = 0;
};

std::optional<StartRun> ColdStart(Desktop& desk, Report& r, Options o) {
    Viderur v(desk, r, o);
    if (!v.Start())
        return std::nullopt;
    StartRun s{v.msToPainted, 0};
    SleepMs(700); // let the start settle (the start cue's sink opens, fonts load) before reading
    s.rssKiB = PeakRssKiB(v.pid());
    v.process().Signal(SIGTERM);
    v.WaitExit(5000);
    return s;
}

bool ToTopicPage(Viderur& v) {
    const QRect c = v.Client();
    if (!v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2)) || !v.ChooseAbout() ||
        !WaitFor([&] { return v.AboutBox().has_value(); }, 5000) || !v.ClickAboutOk() ||
        !WaitFor([&] { return v.WhiteIn(v.CodeField()) > 4000; }, 5000))
        return false;
    v.desk.Click(v.CodeField().center().x(), v.CodeField().center().y());
    v.desk.Type(U"1");
    v.desk.Click(v.NameField().center().x(), v.NameField().center().y());
    v.desk.Type(U"Бенч");
    v.Enter();
    if (!WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000))
        return false;
    const QImage before = v.desk.Grab(v.Area(0, 0, 1024, 200));
    v.desk.Tap("F1");
    return v.WaitChange(v.Area(0, 0, 1024, 200), before, 5000);
}

} // namespace

int main(int argc, char** argv) {
    XInitThreads();
    std::string program, floorProgram, out = "/tmp/viderur-bench";
    int starts = 20, idleSeconds = 10, rounds = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--program")
            program = v;
        else if (k == "--floor")
            floorProgram = v;
        else if (k == "--out")
            out = v;
        else if (k == "--starts")
            starts = std::stoi(v);
        else if (k == "--idle")
            idleSeconds = std::stoi(v);
        else if (k == "--rounds")
            rounds = std::max(1, std::stoi(v));
    }
    if (program.empty() || floorProgram.empty()) {
        std::fprintf(stderr,
                     "usage: viderur_program_bench --program PATH --floor PATH [--out DIR]\n");
        return 2;
    }
    int qargc = 3;
    char arg0[] = "bench", arg1[] = "-platform", arg2[] = "offscreen";
    char* qargv[] = {arg0, arg1, arg2, nullptr};
    QGuiApplication app(qargc, qargv);
    Desktop desk;
    Report r;

    // Cold starts, alternating, so that neither profits from the other's warm caches more.
    Options po{program, out + "/program", {}, 10000, "DIVE - Тест DOD"};
    Options fo{floorProgram, out + "/floor", {}, 10000, "floor"};
    std::vector<double> pStart, fStart;
    long pRss = 0, fRss = 0;
    for (int i = 0; i < starts; ++i) {
        if (const auto s = ColdStart(desk, r, fo)) {
            fStart.push_back(s->ms);
            fRss = std::max(fRss, s->rssKiB);
        }
        if (const auto s = ColdStart(desk, r, po)) {
            pStart.push_back(s->ms);
            pRss = std::max(pRss, s->rssKiB);
        }
    }

    // Every Enter released to the next page painted: the examination's 50 steps (48 of them new
    // topics, 25 and 50 the instruction and thank-you pages) and as many on each floor.
    Options lo = fo, ro = fo;
    lo.env["VIDERUR_FLOOR_STEP"] = "label";
    ro.env["VIDERUR_FLOOR_STEP"] = "rows";
    std::vector<double> steps, topicSteps, labelSteps, rowSteps;
    long idleSwitches = -1, examRss = 0;
    std::vector<std::pair<std::string, long>> idleThreads;
    for (int round = 0; round < rounds; ++round) {
        Options eo = po;
        eo.outDir = out + "/examination-" + std::to_string(round + 1);
        Viderur v(desk, r, eo);
        if (v.Start() && ToTopicPage(v)) {
            SleepMs(3000); // past the start cue and its sink's linger
            if (round == 0) {
                const auto before = ThreadSwitches(v.pid());
                const long total0 = ContextSwitches(v.pid());
                SleepMs(idleSeconds * 1000);
                idleSwitches = ContextSwitches(v.pid()) - total0;
                const auto after = ThreadSwitches(v.pid());
                for (const auto& [name, count] : after) {
                    long was = 0;
                    for (const auto& [n0, c0] : before)
                        if (n0 == name)
                            was = c0;
                    if (count - was > 0)
                        idleThreads.emplace_back(name, count - was);
                }
            }
            bench::ExaminationSteps taken;
            bench::TakeExaminationSteps(v, taken, 30);
            steps.insert(steps.end(), taken.all.begin(), taken.all.end());
            topicSteps.insert(topicSteps.end(), taken.topics.begin(), taken.topics.end());
            examRss = std::max(examRss, PeakRssKiB(v.pid()));
            v.process().Signal(SIGTERM);
            v.WaitExit(5000);
        }

        // The floors after the examination, on the desktop as it left it, the one the
        // examination's own steps meet: its keyboard with the Russian layout added and locked.
        // Started before any examination had changed the keyboard, the floors measured 2 to 3 ms
        // longer a step on this X server.
        lo.outDir = out + "/floor-label-" + std::to_string(round + 1);
        const std::vector<double> label = FloorSteps(desk, r, lo, 50);
        labelSteps.insert(labelSteps.end(), label.begin(), label.end());
        ro.outDir = out + "/floor-rows-" + std::to_string(round + 1);
        const std::vector<double> rows = FloorSteps(desk, r, ro, 50);
        rowSteps.insert(rowSteps.end(), rows.begin(), rows.end());
    }

    const double pMed = Median(pStart), fMed = Median(fStart);
    const double lMed = Median(labelSteps), lWorst = Worst(labelSteps);
    std::printf("| measure | viderur | floor | ratio | target |\n|---|---|---|---|---|\n");
    std::printf(
        "| start to first painted frame, median of %zu / %zu cold starts | %.1f ms | %.1f ms "
        "| %.2f | within 1.2 x the floor |\n",
        pStart.size(), fStart.size(), pMed, fMed, Ratio(pMed, fMed));
    std::printf("| peak resident memory, 0.7 s after the first frame | %.1f MiB | %.1f MiB | %.2f "
                "| within 1.3 x the floor |\n",
                pRss / 1024.0, fRss / 1024.0, Ratio(static_cast<double>(pRss), fRss));
    std::printf("| peak resident memory after a whole examination | %.1f MiB | %.1f MiB | %.2f | "
                "|\n",
                examRss / 1024.0, fRss / 1024.0, Ratio(static_cast<double>(examRss), fRss));
    std::printf("| Enter released to the next topic painted, %zu steps: median | %.2f ms | %.2f ms "
                "(one label) | %.2f | within 1.3 x the one-label floor |\n",
                topicSteps.size(), Median(topicSteps), lMed, Ratio(Median(topicSteps), lMed));
    std::printf("| the same, worst step | %.2f ms | %.2f ms (one label) | %.2f | within 1.5 x the "
                "one-label floor |\n",
                Worst(topicSteps), lWorst, Ratio(Worst(topicSteps), lWorst));
    std::printf("| Enter released to the next page painted, all %zu steps: median | %.2f ms | "
                "%.2f ms (one label) | %.2f | under 3 ms |\n",
                steps.size(), Median(steps), lMed, Ratio(Median(steps), lMed));
    std::printf("| the same, worst step | %.2f ms | %.2f ms (one label) | %.2f | under 8 ms |\n",
                Worst(steps), lWorst, Ratio(Worst(steps), lWorst));
    std::printf("| floor: 20 word-wrapped labels placed by hand, %zu steps: median | | %.2f ms "
                "| %.2f | |\n",
                rowSteps.size(), Median(rowSteps), Ratio(Median(rowSteps), lMed));
    std::printf("| the same, worst step | | %.2f ms | %.2f | |\n", Worst(rowSteps),
                Ratio(Worst(rowSteps), lWorst));
    std::printf("| wake-ups idle on the topic page for %d s (context switches, all threads) | %ld "
                "| | | none |\n",
                idleSeconds, idleSwitches);
    PrintTimes("Start times (ms), viderur", pStart);
    PrintTimes("Start times (ms), floor", fStart);
    PrintTimes("Step times (ms), viderur", steps);
    PrintTimes("Step times (ms), one-label floor", labelSteps);
    PrintTimes("Step times (ms), 20-row floor", rowSteps);
    std::printf("\nThreads that woke while idle:");
    if (idleThreads.empty())
        std::printf(" none");
    for (const auto& [name, count] : idleThreads)
        std::printf(" %s %ld;", name.c_str(), count);
    std::printf("\n");
    return 0;
}

// Measures the built program from outside, the way its user meets it, side by side with the
// floor program (a minimal Qt Widgets window):
//   - start to first painted frame, median of cold starts, for both, and the ratio;
//   - peak resident memory of both, and the ratio;
//   - Enter released to the next page painted, over all 50 steps of an examination;
//   - wake-ups (context switches of all threads) while idle on the topic page.
// Prints a Markdown section on standard output.
//   viderur_program_bench --program PATH --floor PATH --out DIR [--starts N] [--idle SECONDS]
#include "Viderur.h"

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
    int starts = 20, idleSeconds = 10;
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

    // One examination: every Enter released to the next page painted.
    std::vector<double> steps;
    long idleSwitches = -1, examRss = 0;
    std::vector<std::pair<std::string, long>> idleThreads;
    {
        Options eo = po;
        eo.outDir = out + "/examination";
        Viderur v(desk, r, eo);
        if (v.Start() && ToTopicPage(v)) {
            SleepMs(3000); // past the start cue and its sink's linger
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
            for (int step = 1; step <= 50; ++step) {
                const int topic = step <= 25 ? step : step - 25;
                v.ClickBox(TopicRows(topic).front(), true);
                SleepMs(30);
                const QRect watch = v.Area(0, 0, 1024, 200);
                const QImage shown = desk.Grab(watch);
                const auto released = v.Enter();
                // Looked at every millisecond: a tighter loop only competes with the program
                // for the X server and makes the figures worse, not truer.
                if (v.WaitChange(watch, shown, 5000, 1))
                    steps.push_back(MsSince(released));
                SleepMs(30);
                if (step == 25) {
                    const QImage page = desk.Grab(watch);
                    desk.Tap("F1");
                    v.WaitChange(watch, page, 5000);
                    SleepMs(30);
                }
            }
            examRss = PeakRssKiB(v.pid());
            v.process().Signal(SIGTERM);
            v.WaitExit(5000);
        }
    }

    const double pMed = Median(pStart), fMed = Median(fStart);
    const double worst = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
    std::printf("| measure | viderur | floor | ratio | target |\n|---|---|---|---|---|\n");
    std::printf(
        "| start to first painted frame, median of %zu / %zu cold starts | %.1f ms | %.1f ms "
        "| %.2f | within 1.3 x the floor |\n",
        pStart.size(), fStart.size(), pMed, fMed, fMed > 0 ? pMed / fMed : 0);
    std::printf("| peak resident memory, 0.7 s after the first frame | %.1f MiB | %.1f MiB | %.2f "
                "| within 1.3 x the floor |\n",
                pRss / 1024.0, fRss / 1024.0, fRss > 0 ? static_cast<double>(pRss) / fRss : 0);
    std::printf("| peak resident memory after a whole examination | %.1f MiB | | %.2f | |\n",
                examRss / 1024.0, fRss > 0 ? static_cast<double>(examRss) / fRss : 0);
    std::printf("| Enter released to the next page painted, %zu steps: median | %.2f ms | | | "
                "under 3 ms |\n",
                steps.size(), Median(steps));
    std::printf("| the same, worst step | %.2f ms | | | under 8 ms |\n", worst);
    std::printf("| wake-ups idle on the topic page for %d s (context switches, all threads) | %ld "
                "| | | none |\n",
                idleSeconds, idleSwitches);
    std::printf("\nStart times (ms), viderur:");
    for (double v : pStart)
        std::printf(" %.0f", v);
    std::printf("\nStart times (ms), floor:");
    for (double v : fStart)
        std::printf(" %.0f", v);
    std::printf("\nStep times (ms):");
    for (double v : steps)
        std::printf(" %.1f", v);
    std::printf("\nThreads that woke while idle:");
    if (idleThreads.empty())
        std::printf(" none");
    for (const auto& [name, count] : idleThreads)
        std::printf(" %s %ld;", name.c_str(), count);
    std::printf("\n");
    return 0;
}

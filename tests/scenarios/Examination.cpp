// What the acceptance runs of both front ends share: the 50 steps as they are answered (Plan.h),
// with the checks that hold on the screen whichever front end draws the topic page, and the
// two cues in the capture of the sound output.
#include "Plan.h"
#include "Scenarios.h"

#include "../driver/Audio.h"

#include <cstdio>

namespace xdrive {

namespace {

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

std::optional<Clock::time_point> AnswerAllSteps(Viderur& v, StepWatch& watch) {
    Report& r = v.report;
    Desktop& desk = v.desk;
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

        // The laid-out rows: an empty box at every computed place, none below the last. A
        // window whose controls paint one by one may still be drawing the rows.
        std::string where;
        const RowBox below{rows.back().top + rows.back().height + 3, 22};
        const bool layoutOk = WaitFor(
            [&] {
                where.clear();
                for (int k = 0; k < n; ++k)
                    if (v.WhiteIn(v.Box(rows[static_cast<std::size_t>(k)])) < 40 ||
                        v.GreenIn(v.Box(rows[static_cast<std::size_t>(k)])) > 0)
                        where += " row " + std::to_string(k + 1);
                if (v.WhiteIn(v.Box(below)) > 0)
                    where += " a box below the last row";
                return where.empty();
            },
            3000, 10);
        r.Check(layoutOk, tag + ": an empty box at each laid-out row and none below" + where);
        r.Check(PageColourAt(v, QPoint(1015, 32 + 300)) && PageColourAt(v, QPoint(20, 32 + 650)) &&
                    PageColourAt(v, QPoint(8, 12)),
                tag + ": the topic page has the page colour");
        r.Check(rows.back().top + rows.back().height <= 656,
                tag + ": the rows end above the button");
        watch.Shown(step, topic, rows);

        const Plan plan = PlanFor(step);
        std::vector<char> ticked(static_cast<std::size_t>(n), 0);
        const auto toggle = [&](int s) {
            const int slot = Slot(s, n);
            auto& t = ticked[static_cast<std::size_t>(slot - 1)];
            t = t ? 0 : 1;
            return v.ClickBox(rows[static_cast<std::size_t>(slot - 1)], t != 0);
        };
        const auto tickedSlots = [&] {
            std::vector<int> picked;
            for (int k = 0; k < n; ++k)
                if (ticked[static_cast<std::size_t>(k)])
                    picked.push_back(k + 1);
            return picked;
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
            watch.Refused(step, topic, tickedSlots());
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
        watch.Ticked(step, topic, tickedSlots());

        const QRect watchArea = v.Area(0, 0, 1024, 200);
        const QImage before = desk.Grab(watchArea);
        const auto released = v.Enter();
        const bool next = v.WaitChange(watchArea, before, 5000);
        const double ms = MsSince(released);
        if (!r.Check(next, tag + ": Enter is accepted and the next page shows (" +
                               std::to_string(static_cast<int>(ms)) + " ms)"))
            return std::nullopt;
        SleepMs(20);
        if (step == 25) {
            r.Check(WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 3000),
                    "after step 25 the second instruction page shows");
            r.Check(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y()) == PageColour,
                    "the sample area is still there");
            v.Shot("instruction-2");
            watch.SecondInstruction();
        }
        if (step == 50)
            finishAt = released;
    }
    return finishAt;
}

void CheckCues(Report& r, const std::string& capture, double startSeconds, double finishSeconds,
               double startSlack) {
    const auto samples = ReadRawS16(capture);
    const auto bursts = FindBursts(samples, 22050);
    r.Note("captured " + std::to_string(samples.size() / 22050.0).substr(0, 5) + " s of sound");
    for (const auto& b : bursts) {
        char line[160];
        std::snprintf(line, sizeof line, "burst at %.2f s, %.2f s long, E5 %.4f, G5 %.4f",
                      b.startSeconds, b.lengthSeconds, b.e5, b.g5);
        r.Note(line);
    }
    r.Check(bursts.size() == 2,
            "the capture holds two cues (" + std::to_string(bursts.size()) + ")");
    if (bursts.size() == 2) {
        const Burst& a = bursts[0];
        const Burst& b = bursts[1];
        r.Check(a.lengthSeconds > 1.95 && a.lengthSeconds < 2.3 && a.e5 > a.g5,
                "the first is the start cue, about 2.12 s");
        r.Check(std::abs(a.startSeconds - startSeconds) < startSlack,
                "the start cue begins with the program");
        r.Check(b.lengthSeconds > 1.7 && b.lengthSeconds < 2.05 && b.g5 > b.e5,
                "the second is the finish cue, about 1.86 s");
        r.Check(std::abs(b.startSeconds - finishSeconds) < 1.0,
                "the finish cue begins when step 50 is accepted");
    }
}

} // namespace xdrive

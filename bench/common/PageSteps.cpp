#include "bench/PageSteps.h"

#include <optional>
#include <utility>

namespace bench {

using namespace xdrive;

namespace {

// The instruction page's memo is drawn: at least a third of it white.
bool MemoShown(Viderur& v) {
    return v.WhiteIn(v.Memo()) > 990 * 345 / 3;
}

// How long the watched rows stay the same before the page counts as complete: the 30 ms the
// steps have always left between a page and the next key, so that the program and the floors
// meet each key after the same pause as before the complete pages were timed too.
constexpr int QuietMs = 30;

} // namespace

QRect Watched(Viderur& v) {
    return v.Area(0, 0, 1024, 200);
}

// The first change of `watch` from `shown`, then each further change until it has stayed the
// same for QuietMs, looked at every millisecond.
std::optional<PageChange> TimeChange(Viderur& v, const QRect& watch, const QImage& shown,
                                     Clock::time_point released) {
    QImage current = shown;
    const bool changed = WaitFor(
        [&] {
            current = v.desk.Grab(watch);
            return current != shown;
        },
        5000, 1);
    if (!changed)
        return std::nullopt;
    PageChange seen{MsSince(released), 0};
    seen.complete = seen.firstChange;
    auto quietSince = Clock::now();
    while (MsSince(quietSince) < QuietMs && MsSince(released) < 5000) {
        SleepMs(1);
        QImage now = v.desk.Grab(watch);
        if (now != current) {
            current = std::move(now);
            seen.complete = MsSince(released);
            quietSince = Clock::now();
        }
    }
    return seen;
}

std::vector<double> EnterSteps(Viderur& v, int count, std::vector<double>* complete) {
    std::vector<double> steps;
    SleepMs(700); // the start settled
    for (int i = 0; i < count; ++i) {
        // The pause before each key is the last page's quiet time.
        const QRect watch = Watched(v);
        const QImage shown = v.desk.Grab(watch);
        const auto released = v.Enter();
        if (const auto seen = TimeChange(v, watch, shown, released)) {
            steps.push_back(seen->firstChange);
            if (complete != nullptr)
                complete->push_back(seen->complete);
        }
    }
    return steps;
}

void TakeExaminationSteps(Viderur& v, ExaminationSteps& into, int settleMs) {
    for (int step = 1; step <= 50; ++step) {
        const int topic = step <= 25 ? step : step - 25;
        v.ClickBox(TopicRows(topic).front(), true);
        SleepMs(30);
        const QRect watch = Watched(v);
        const QImage shown = v.desk.Grab(watch);
        const auto released = v.Enter();
        // Looked at every millisecond: a tighter loop only competes with the program for the X
        // server and makes the figures worse, not truer.
        if (const auto seen = TimeChange(v, watch, shown, released)) {
            into.all.push_back(seen->firstChange);
            into.allComplete.push_back(seen->complete);
            if (step != 25 && step != 50) {
                into.topics.push_back(seen->firstChange);
                into.topicsComplete.push_back(seen->complete);
            }
        }
        if (step == 25) {
            WaitFor([&] { return MemoShown(v); }, 5000);
            const QImage page = v.desk.Grab(watch);
            v.desk.Tap("F1");
            v.WaitChange(watch, page, 5000);
            SleepMs(settleMs);
        }
    }
}

} // namespace bench

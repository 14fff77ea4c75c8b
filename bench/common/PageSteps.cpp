#include "bench/PageSteps.h"

namespace bench {

using namespace xdrive;

namespace {

// The instruction page's memo is drawn: at least a third of it white.
bool MemoShown(Viderur& v) {
    return v.WhiteIn(v.Memo()) > 990 * 345 / 3;
}

} // namespace

QRect Watched(Viderur& v) {
    return v.Area(0, 0, 1024, 200);
}

std::vector<double> EnterSteps(Viderur& v, int count) {
    std::vector<double> steps;
    SleepMs(700); // the start settled
    for (int i = 0; i < count; ++i) {
        SleepMs(30);
        const QRect watch = Watched(v);
        const QImage shown = v.desk.Grab(watch);
        const auto released = v.Enter();
        if (v.WaitChange(watch, shown, 5000, 1))
            steps.push_back(MsSince(released));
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
        if (v.WaitChange(watch, shown, 5000, 1)) {
            into.all.push_back(MsSince(released));
            if (step != 25 && step != 50)
                into.topics.push_back(into.all.back());
        }
        SleepMs(30);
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

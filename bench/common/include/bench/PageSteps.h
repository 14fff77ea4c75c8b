// Page changes measured from outside, the same way for the Linux and the Windows program and
// for their floors: XTest release of Enter to the first change of the window's top 200 rows
// (on the topic page the caption and the first statements), looked at every millisecond; and to
// the last change before those rows stay as they are for 30 ms, the page complete. The two
// differ where the screen is handed part of a page first: Wine hands the drawing over mid-paint
// when a window whose last paint began more than 50 ms ago draws after another has drawn, so the
// first change can be a background just filled.
#pragma once

#include "Viderur.h"

#include <QRect>

#include <optional>
#include <vector>

namespace bench {

// The watched part of a window: its top 200 rows.
QRect Watched(xdrive::Viderur& v);

// One page change, from the release of its key: to the first change of the watched rows, and to
// the page complete. Nothing when the rows did not change within 5 s.
struct PageChange {
    double firstChange = 0;
    double complete = 0;
};
std::optional<PageChange> TimeChange(xdrive::Viderur& v, const QRect& watch, const QImage& shown,
                                     xdrive::Clock::time_point released);

// On a started floor: `count` releases of Enter, each 30 ms after the last page stood, as the
// examination's own steps are taken; the times of those that changed the watched rows, to the
// first change, and into `complete` (when given) to the page complete.
std::vector<double> EnterSteps(xdrive::Viderur& v, int count,
                               std::vector<double>* complete = nullptr);

// The 50 steps of an examination from its first topic, each with the first statement ticked:
// every step in `all`, the steps to a new topic (all but 25 and 50, the instruction and
// thank-you pages) also in `topics`. After step 25, F1 and `settleMs` before step 26.
// Each to the first change, and to the page complete.
struct ExaminationSteps {
    std::vector<double> all;
    std::vector<double> topics;
    std::vector<double> allComplete;
    std::vector<double> topicsComplete;
};
void TakeExaminationSteps(xdrive::Viderur& v, ExaminationSteps& into, int settleMs);

} // namespace bench

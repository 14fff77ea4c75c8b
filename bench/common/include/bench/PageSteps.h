// Page changes measured from outside, the same way for the Linux and the Windows program and
// for their floors: XTest release of Enter to the first change of the window's top 200 rows
// (on the topic page the caption and the first statements), looked at every millisecond.
#pragma once

#include "Viderur.h"

#include <QRect>

#include <vector>

namespace bench {

// The watched part of a window: its top 200 rows.
QRect Watched(xdrive::Viderur& v);

// On a started floor: `count` releases of Enter, each 30 ms after the last, as the
// examination's own steps are taken; the times of those that changed the watched rows.
std::vector<double> EnterSteps(xdrive::Viderur& v, int count);

// The 50 steps of an examination from its first topic, each with the first statement ticked:
// every step in `all`, the steps to a new topic (all but 25 and 50, the instruction and
// thank-you pages) also in `topics`. After step 25, F1 and `settleMs` before step 26.
struct ExaminationSteps {
    std::vector<double> all;
    std::vector<double> topics;
};
void TakeExaminationSteps(xdrive::Viderur& v, ExaminationSteps& into, int settleMs);

} // namespace bench

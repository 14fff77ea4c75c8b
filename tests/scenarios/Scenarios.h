// The end-to-end runs: each takes the desktop it is started on (see tools/xdesktop.sh) and the
// program's path, drives the program from outside and reports every check on standard output.
// A run returns non-zero when any check failed.
#pragma once

#include "../driver/Viderur.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xdrive {

struct RunArgs {
    Options options;
    std::uint32_t seed = 1;
    int count = 3000;
    std::string variant; // a scenario's own choice, e.g. the signal and stage of a fault run
    // The Windows program's run under Wine: the helper that reads its windows inside the
    // prefix, and the program that draws the same screens of the Qt window for comparison.
    std::string windowTree;
    std::string qtStages;
};

int Acceptance(Desktop& desk, Report& report, const RunArgs& args);
// The same examination of the Windows program under Wine, checked on the screen and through its
// window tree, its screens set beside the Qt window's (tools/wine-tests.sh runs it).
int AcceptanceWine(Desktop& desk, Report& report, const RunArgs& args);
int Storm(Desktop& desk, Report& report, const RunArgs& args);
int Paste(Desktop& desk, Report& report, const RunArgs& args);
// A short examination on a damaged desktop (no window manager, no panel, no audio, no fonts):
// the program comes up, the sign-in, a few topics and Close work, nothing stalls.
int Degraded(Desktop& desk, Report& report, const RunArgs& args);
// Process limits (ulimit -n, -v): too low a hard one ends the program at start in one line, a
// soft one is raised.
int Limits(Desktop& desk, Report& report, const RunArgs& args);
// SIGTERM or SIGINT at each stage: the close path runs and the status is 0.
int Signals(Desktop& desk, Report& report, const RunArgs& args);
// The desktop changing under the program (variant "changes": the screen resized, the panel
// mapped again; "late-window-manager": openbox and tint2 started after it): the takeover holds.
int Takeover(Desktop& desk, Report& report, const RunArgs& args);
// A second start beside a running program ends with status 2 and changes nothing; a killed one
// blocks no later start.
int SingleInstance(Desktop& desk, Report& report, const RunArgs& args);

// Shared steps: the way from the start to the first instruction page, and answering a topic.
bool SignInToInstructions(Viderur& v, const std::u32string& code, const std::u32string& name);
bool AnswerTopic(Viderur& v, int topic, const std::vector<int>& picks, bool save);
// The classic look, the same in both front ends: each field named has the sunken two-pixel edge.
void CheckSunkenEdges(Viderur& v, const std::vector<std::pair<std::string, QRect>>& fields);

// What a run looks at besides the screen while the 50 steps are answered; each is called once
// the screen shows what it names. Slots count from 1, the statement numbered 0 being slot n.
struct StepWatch {
    virtual ~StepWatch() = default;
    // The step's topic is shown, nothing ticked yet.
    virtual void Shown(int /*step*/, int /*topic*/, const std::vector<RowBox>& /*rows*/) {}
    // Enter was refused with these slots ticked; the refusal is on the status line.
    virtual void Refused(int /*step*/, int /*topic*/, const std::vector<int>& /*ticked*/) {}
    // The slots that the accepted Enter will take are ticked.
    virtual void Ticked(int /*step*/, int /*topic*/, const std::vector<int>& /*ticked*/) {}
    // The second instruction page shows after step 25.
    virtual void SecondInstruction() {}
};

// From the first instruction page: F1, the 50 steps with their refused attempts (Plan.h), and
// the checks of the topic page at each; the time the 50th Enter was released, or nothing when a
// step was not accepted.
std::optional<Clock::time_point> AnswerAllSteps(Viderur& v, StepWatch& watch);

// The capture (raw 16-bit mono at 22050 Hz) holds the start cue, begun within startSlack
// seconds of startSeconds, then the finish cue, begun within a second of finishSeconds (both
// from the start of the capture); each told by its length and its first tone.
void CheckCues(Report& r, const std::string& capture, double startSeconds, double finishSeconds,
               double startSlack);

} // namespace xdrive

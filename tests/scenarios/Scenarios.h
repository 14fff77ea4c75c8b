// The end-to-end runs: each takes the desktop it is started on (see tools/xdesktop.sh) and the
// program's path, drives the program from outside and reports every check on standard output.
// A run returns non-zero when any check failed.
#pragma once

#include "../driver/Viderur.h"

#include <cstdint>

namespace xdrive {

struct RunArgs {
    Options options;
    std::uint32_t seed = 1;
    int count = 3000;
    std::string variant; // a scenario's own choice, e.g. the signal and stage of a fault run
};

int Acceptance(Desktop& desk, Report& report, const RunArgs& args);
int Storm(Desktop& desk, Report& report, const RunArgs& args);
int Paste(Desktop& desk, Report& report, const RunArgs& args);
// A short examination on a damaged desktop (no window manager, no panel, no audio, no fonts):
// the program comes up, the sign-in, a few topics and Close work, nothing stalls.
int Degraded(Desktop& desk, Report& report, const RunArgs& args);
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

} // namespace xdrive

#include "workstation/Signals.h"
#include "Desktop.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(Signals, TerminationSignalsCloseFromTheEventLoop) {
    int closes = 0;
    ASSERT_TRUE(workstation::CloseOnTerminationSignals([&] { ++closes; }));
    for (const int signal : {SIGTERM, SIGINT}) {
        const int before = closes;
        std::raise(signal);
        // Nothing happens inside the handler itself; the loop does the closing.
        EXPECT_EQ(closes, before);
        EXPECT_TRUE(desktop::WaitUntil([&] { return closes == before + 1; }, 2000));
    }
}

} // namespace

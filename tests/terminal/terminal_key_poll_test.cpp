#include <gtest/gtest.h>

#include "terminal/terminal_key_poll.h"

namespace {

// Calls that come quickly are let pass in growing numbers, up to the most;
// calls that come slowly in as many as fit in a poll interval, so a key typed
// while each call takes long still waits about a poll interval.
TEST(TerminalKeyPoll, TheCallsBetweenClockReadingsFollowTheirPace) {
    struct Case {
        int Calls;
        double Seconds;
        int Next;
    };
    const Case cases[] = {
        {InputPollCallsAtFirst, 0.000001, 2 * InputPollCallsAtFirst},  // lines of a run: doubled
        {InputPollCallsAtMost, 0.00002, InputPollCallsAtMost},          // and no more than the most
        {InputPollCallsAtFirst, 0, 2 * InputPollCallsAtFirst},          // a clock that did not move
        {64, 0.0128, 20},                                               // 0.2 ms a call: 20 in 4 ms
        {1024, 0.2, 20},                                                // at once, however many came
        {64, 0.004, 64},                                                // just a poll interval: as they were
        {1, 1.0, 1},                                                    // a second a call: every call looks
        {20, 0.002, 40},                                                // faster again: twice as many at most
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextInputPollCalls(c.Calls, c.Seconds), c.Next) << c.Calls << " calls in " << c.Seconds << " s";
}

TEST(TerminalKeyPoll, TheNextReadingComesWithinAPollIntervalAtThePaceSeen) {
    for (int calls : {1, 7, 64, 300, 1024}) {
        for (double seconds : {1e-7, 1e-5, 1e-3, 0.004, 0.01, 0.3, 5.0}) {
            int next = NextInputPollCalls(calls, seconds);
            EXPECT_GE(next, 1);
            EXPECT_LE(next, InputPollCallsAtMost);
            if (next > 1) {
                EXPECT_LE(next * (seconds / calls), InputPollInterval * 1.000001) << calls << " " << seconds;
            }
        }
    }
}

}  // namespace

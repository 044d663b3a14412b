/*
 * Runs the month, day and year questions of DateEntry on scripted answers and checks either the
 * prompt left on row 3 or the date returned. A test may set the clock, scripts the answers and
 * then calls Ask, whose three numbers are the defaults offered in brackets. When the script runs
 * out, the routine stops at a prompt waiting for a key, so a short script is the way to look at a
 * later question.
 */
#include <gtest/gtest.h>

#include "automessage_fixture.h"
#include "automsg/date_entry.h"

namespace {

class DateEntryTest : public AutoMessageTest {
protected:
    RunOutcome Ask(int month, int day, int year) {
        return RunRoutine([this, month, day, year] { Answer = DateEntry(TheConsole, month, day, year); });
    }
    // Assigned only once DateEntry returns. A run that stops at a prompt leaves the value of an
    // earlier run here, so check the outcome before reading it.
    std::optional<DateAnswers> Answer;
};

TEST_F(DateEntryTest, TheDayPromptShowsTheMonthsLength) {
    struct Case {
        const char* Month;
        std::string Prompt;
    };
    // February offers 29 days in 2026 as in 2028: the year is still to be asked when the day is. A
    // two-character answer such as 12 needs no Enter, a single character does.
    const std::vector<Case> cases = {
        {"2\r", "Enter Day 1-29 [22]:"}, {"4\r", "Enter Day 1-30 [22]:"}, {"12", "Enter Day 1-31 [22]:"}};
    for (int year : {2026, 2028}) {
        for (const Case& c : cases) {
            UseDate(year, 12, 22);
            Answers({c.Month});
            RunOutcome outcome = Ask(12, 22, year);
            EXPECT_TRUE(outcome.WaitingForKey);
            EXPECT_EQ(TrimmedRow(3), c.Prompt) << year << " " << c.Month;
        }
    }
}

TEST_F(DateEntryTest, ADefaultDayBeyondTheMonthIsLowered) {
    UseDate(2026, 3, 31);
    Answers({"4\r"});
    Ask(3, 31, 2026);
    EXPECT_EQ(TrimmedRow(3), "Enter Day 1-30 [30]:");
    UseDate(2026, 3, 31);
    Answers({"2\r", "\r", "\r"});
    RunOutcome outcome = Ask(3, 31, 2026);
    EXPECT_TRUE(outcome.Returned);
    EXPECT_EQ(JoinedDate(Answer.value()), "02-29-2026");
}

TEST_F(DateEntryTest, OutOfRangeAnswersAreAskedAgain) {
    // The month takes 4 after 13, 0 and x are refused. The day takes 30 after 31 and 0, since
    // April has 30 days, and the year takes 2025 after 2029 and 2024.
    Answers({"13", "0\r", "x\r", "4\r", "31", "0\r", "30", "2029", "2024", "2025"});
    RunOutcome outcome = Ask(12, 22, 2026);
    EXPECT_TRUE(outcome.Returned);
    EXPECT_EQ(JoinedDate(Answer.value()), "04-30-2025");
}

TEST_F(DateEntryTest, TheYearRangeFollowsTheSystemDate) {
    UseDate(1995, 3, 7);
    Answers({"\r", "\r"});
    Ask(3, 7, 1995);
    EXPECT_EQ(TrimmedRow(3), "Enter Year 1994-1997 [1995]:");
    for (const char* refused : {"1993", "1998"}) {
        UseDate(1995, 3, 7);
        Answers({"\r", "\r", refused});
        RunOutcome outcome = Ask(3, 7, 1995);
        EXPECT_TRUE(outcome.WaitingForKey) << refused;
        EXPECT_EQ(TrimmedRow(3), "Enter Year 1994-1997 [1995]:") << refused;
    }
    for (const char* accepted : {"1994", "1997"}) {
        UseDate(1995, 3, 7);
        Answers({"\r", "\r", accepted});
        EXPECT_TRUE(Ask(3, 7, 1995).Returned) << accepted;
        ASSERT_TRUE(Answer.has_value());
        EXPECT_EQ(Answer->Year, accepted);
    }
}

TEST_F(DateEntryTest, TheYearRangeIsReadAgainAtEveryAsk) {
    // The clock starts five seconds before midnight, and the ten-second wait carries it into 2027.
    // The first 2029 is judged against 2025-2028 and refused; the prompt then offers 2026-2029,
    // while the default stays 2026.
    UseDate(2026, 12, 31, 86400 - 5);
    Answers({"\r", "\r"});
    ScriptWait(10);  // midnight passes while the year prompt waits
    Answers({"2029"});
    Ask(12, 31, 2026);
    EXPECT_EQ(TrimmedRow(3), "Enter Year 2026-2029 [2026]:") << "2029 was out of the range first shown";

    UseDate(2026, 12, 31, 86400 - 5);
    Answers({"\r", "\r"});
    ScriptWait(10);
    Answers({"2029", "2029"});
    EXPECT_TRUE(Ask(12, 31, 2026).Returned);
    EXPECT_EQ(JoinedDate(Answer.value()), "12-31-2029");
}

TEST_F(DateEntryTest, AnswersAreKeptAsTyped) {
    Answers({"3\r", "7\r", "2026"});
    Ask(12, 22, 2026);
    EXPECT_EQ(JoinedDate(Answer.value()), "03-07-2026");
    Answers({"1.", "+7", "2026"});
    Ask(12, 22, 2026);
    EXPECT_EQ(JoinedDate(Answer.value()), "1.-+7-2026") << "two characters pass as they stand";
}

}  // namespace

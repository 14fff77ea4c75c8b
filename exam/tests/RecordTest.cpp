// What an accepted topic leaves in the examination record, what a refused one leaves alone, and
// how a step's seconds are measured.
#include "Driver.h"

#include "content/Resource.h"

#include <gtest/gtest.h>

using namespace exam;
using namespace exam::testing;

namespace {

std::array<std::int32_t, 3> Choices(const Examination& exam, int step) {
    return {exam.answer(step, 1), exam.answer(step, 2), exam.answer(step, 3)};
}

struct ChoiceCase {
    const char* name;
    int topic;
    std::vector<int> ticks; // rows clicked, in click order; n(t) stands for "the last row"
    std::array<std::int32_t, 3> recorded;
};

constexpr int LastRow = -1;

class Choices_ : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choices_, RecordedInAscendingRowOrderWithTheZeroStatementLast) {
    const ChoiceCase& c = GetParam();
    Rig rig;
    rig.ToTopic();
    rig.AnswerSteps(c.topic - 1);
    ASSERT_EQ(rig.desk.topic, c.topic);
    const int n = Resource::FilledSlots(c.topic);
    for (int row : c.ticks)
        rig.Apply(Tick(row == LastRow ? n : row));
    rig.Apply(EnterKey);
    EXPECT_EQ(Choices(rig.exam, c.topic), c.recorded);
    EXPECT_EQ(rig.exam.stepNo(), c.topic + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Choices_,
    ::testing::Values(ChoiceCase{"only_zero", 1, {LastRow}, {0, -1, -1}},
                      ChoiceCase{"two_five_zero_in_13_rows", 2, {LastRow, 5, 2}, {2, 5, 0}},
                      ChoiceCase{"three_in_click_order_reversed", 3, {9, 4, 1}, {1, 4, 9}},
                      ChoiceCase{"topic5_row19", 5, {19}, {19, -1, -1}},
                      ChoiceCase{"topic5_row20_is_zero", 5, {20}, {0, -1, -1}},
                      ChoiceCase{"ticked_twice_is_untick", 4, {3, 6, 3}, {6, -1, -1}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Refusal, ChangesOnlyTheStatusLineAndKeepsTheClockRunning) {
    Rig rig;
    rig.ToTopic();
    const TimeOfDay started = rig.exam.stepClock();
    rig.Apply({Wait(2000), Tick(1), Tick(2), Tick(3), Tick(4)});
    rig.desk.log.clear();
    rig.Apply(EnterKey);
    EXPECT_EQ(rig.desk.shortInstruction, RefusalTooMany);
    EXPECT_EQ(rig.exam.stepClock(), started);
    EXPECT_EQ(Choices(rig.exam, 1), (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_TRUE(rig.desk.ticked[0] && rig.desk.ticked[3]);
    EXPECT_EQ(rig.exam.stepNo(), 1);

    // After unticking one the step goes through, counting the time before the refusal.
    rig.Apply({Wait(1500), Tick(4), EnterKey});
    EXPECT_EQ(Choices(rig.exam, 1), (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(rig.exam.stepSeconds(1), 3.5);

    rig.Apply({Wait(300), EnterKey});
    EXPECT_EQ(rig.desk.shortInstruction, RefusalNone);
    EXPECT_EQ(rig.exam.stepNo(), 2);
}

TEST(Refusal, HiddenRowsKeepTheirTicksButAreNotRead) {
    Rig rig;
    rig.ToTopic();
    rig.AnswerSteps(4); // topic 5, twenty rows
    rig.Apply({Tick(20), Tick(19), Tick(18), Tick(1), EnterKey});
    ASSERT_EQ(rig.desk.shortInstruction, RefusalTooMany);
    rig.Apply({Tick(18), Tick(19), EnterKey}); // rows 1 and 20 remain
    ASSERT_EQ(rig.desk.topic, 6);
    // Topic 6 has fewer rows; row 20 was never shown again, so it still carries nothing read.
    rig.Apply(EnterKey);
    EXPECT_EQ(rig.desk.shortInstruction, RefusalNone);
}

TEST(Record, FullExaminationLeavesExactlyTheScriptedAnswersAndSeconds) {
    Rig rig;
    rig.ToInstruction();
    for (int s = 1; s <= StepCount; ++s)
        for (int c = 1; c <= 3; ++c)
            ASSERT_EQ(rig.exam.answer(s, c), -1);
    rig.Apply(Wait(60'000)); // time on the instruction page counts toward no step
    rig.Apply(F1Key);

    std::array<std::array<std::int32_t, 3>, StepCount> expected{};
    std::array<double, StepCount> seconds{};
    for (int step = 1; step <= StepCount; ++step) {
        if (step == 26) {
            rig.Apply({Wait(45'000), F1Key});
            ASSERT_EQ(rig.desk.prompt, Resource::PromptLeast);
        }
        const int topic = Examination::TopicOfStep(step);
        ASSERT_EQ(rig.desk.topic, topic);
        const int n = Resource::FilledSlots(topic);
        // One, two or three ticks by step, the zero statement now and then.
        std::vector<int> rows;
        switch (step % 4) {
        case 0:
            rows = {n};
            break;
        case 1:
            rows = {step % (n - 1) + 1};
            break;
        case 2:
            rows = {1, n - 1};
            break;
        default:
            rows = {2, 3, n};
            break;
        }
        auto& e = expected[static_cast<std::size_t>(step - 1)];
        e = {-1, -1, -1};
        for (std::size_t i = 0; i < rows.size(); ++i)
            e[i] = rows[i] == n ? 0 : rows[i];
        const int ms = 1000 + 37 * step;
        seconds[static_cast<std::size_t>(step - 1)] = ms / 1000.0;
        for (auto r = rows.rbegin(); r != rows.rend(); ++r)
            rig.Apply(Tick(*r));
        rig.Apply({Wait(ms), EnterKey});
    }
    EXPECT_EQ(rig.exam.stage(), Stage::Finished);
    EXPECT_EQ(rig.exam.stepNo(), 50);
    for (int step = 1; step <= StepCount; ++step) {
        EXPECT_EQ(Choices(rig.exam, step), expected[static_cast<std::size_t>(step - 1)]) << step;
        EXPECT_DOUBLE_EQ(rig.exam.stepSeconds(step), seconds[static_cast<std::size_t>(step - 1)])
            << step;
    }
}

TEST(Record, AboutOkAfterConfirmationResetsAnswersButKeepsStepsAndSeconds) {
    Rig rig;
    rig.ToTopic();
    rig.AnswerSteps(25);
    ASSERT_EQ(rig.exam.stage(), Stage::Instruction);
    rig.Apply(AboutOk);
    EXPECT_EQ(rig.exam.stage(), Stage::Instruction);
    EXPECT_EQ(rig.desk.instructionBlock, 1);
    EXPECT_EQ(rig.exam.answer(3, 1), -1);
    EXPECT_DOUBLE_EQ(rig.exam.stepSeconds(3), 1.0);
    EXPECT_EQ(rig.exam.stepNo(), 25);
    rig.Apply(F1Key); // StepNo 25 still: pass 2 begins
    EXPECT_EQ(rig.exam.stepNo(), 26);
}

TEST(Record, PassOneBegunAgainFromPassTwoAsksForTheMostFittingAndRecordsAsPassOne) {
    Rig rig;
    rig.ToTopic();
    rig.AnswerSteps(25);
    rig.Apply(F1Key);
    rig.AnswerSteps(3); // steps 26 to 28 recorded; step 29 on screen
    ASSERT_EQ(rig.desk.prompt, Resource::PromptLeast);
    rig.Apply({AboutOk, F1Key});
    EXPECT_EQ(rig.desk.prompt, Resource::PromptMost);
    EXPECT_EQ(rig.exam.stepNo(), 1);
    EXPECT_EQ(rig.desk.topic, 1);

    rig.Apply({Tick(2), Tick(3), Wait(2500), EnterKey});
    EXPECT_EQ(Choices(rig.exam, 1), (std::array<std::int32_t, 3>{2, 3, -1}));
    EXPECT_DOUBLE_EQ(rig.exam.stepSeconds(1), 2.5);
    for (int step = 26; step <= 29; ++step)
        EXPECT_EQ(Choices(rig.exam, step), (std::array<std::int32_t, 3>{-1, -1, -1})) << step;
    EXPECT_EQ(rig.exam.stepNo(), 2);
    EXPECT_EQ(rig.desk.prompt, Resource::PromptMost);
}

TEST(Record, SampleButtonOnBlockTwoRecordsStepTwentyFiveAgain) {
    Rig rig;
    rig.ToTopic();
    rig.AnswerSteps(24);
    rig.Apply({Tick(2), Tick(5), Wait(4000), EnterKey});
    ASSERT_EQ(rig.exam.stage(), Stage::Instruction);
    rig.Apply({Wait(7250), ContinueButton});
    EXPECT_EQ(Choices(rig.exam, 25), (std::array<std::int32_t, 3>{2, 5, -1}));
    EXPECT_DOUBLE_EQ(rig.exam.stepSeconds(25), 7.25);
    EXPECT_EQ(rig.desk.instructionBlock, 2);
    EXPECT_EQ(rig.exam.stage(), Stage::Instruction);
}

TEST(Record, AStepAcceptedAgainWithoutAResetKeepsNothingOfTheEarlierChoices) {
    // The operator's OK during a topic shows the first instruction page while the topic page
    // still holds its ticks; the sample button accepts that step, and F1 then begins pass 1
    // again, so the step comes round a second time with the record not reset in between.
    Rig rig;
    rig.ToTopic();
    rig.AnswerSteps(1);
    rig.Apply({Tick(4), Tick(7), Tick(Resource::FilledSlots(2)), AboutOk, ContinueButton});
    ASSERT_EQ(Choices(rig.exam, 2), (std::array<std::int32_t, 3>{4, 7, 0}));
    rig.Apply({F1Key, Tick(1), EnterKey, Tick(9), EnterKey});
    EXPECT_EQ(Choices(rig.exam, 2), (std::array<std::int32_t, 3>{9, -1, -1}));
}

struct DurationCase {
    const char* name;
    TimeOfDay start;
    TimeOfDay end;
    std::int64_t elapsedMs; // what the monotonic clock saw
    double seconds;
};

class Duration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Duration, MeasuredOnTheMonotonicClock) {
    const auto& c = GetParam();
    EXPECT_EQ(StepDuration(c.start, 5000, c.end, 5000 + c.elapsedMs), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Duration,
    ::testing::Values(
        DurationCase{"plain", {9, 0, 0, 0}, {9, 0, 12, 345}, 12345, 12 + 345 / 1000.0},
        DurationCase{
            "millisecond_borrow", {9, 0, 0, 700}, {9, 0, 5, 500}, 4800, 5 + (-200) / 1000.0},
        DurationCase{"across_hours", {9, 59, 58, 0}, {10, 0, 1, 250}, 3250, 3 + 250 / 1000.0},
        DurationCase{"across_midnight", {23, 59, 59, 500}, {0, 0, 1, 0}, 1500, 1.5},
        DurationCase{"clock_set_back_an_hour", {3, 0, 0, 0}, {2, 0, 10, 0}, 10000, 10.0},
        DurationCase{"clock_set_forward", {12, 0, 0, 0}, {13, 0, 2, 125}, 2125, 2.125}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Duration, StepAcrossMidnightThroughTheEngine) {
    Rig rig;
    rig.desk.SetTime({23, 59, 59, 500}, 86'000'000);
    rig.ToTopic();
    rig.Apply({Tick(1), Wait(1500), EnterKey});
    EXPECT_EQ(rig.exam.stepSeconds(1), 1.5);
    EXPECT_EQ(rig.exam.stepClock(), (TimeOfDay{0, 0, 1, 0}));
}

} // namespace

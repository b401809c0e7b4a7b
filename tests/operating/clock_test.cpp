#include "operating/clock.h"

#include <gtest/gtest.h>

#include "operating/main_loop.h"
#include "operating/main_screen.h"
#include "support/harness.h"
#include "ui/entry.h"
#include "ui/screen.h"

namespace kelp::testing {
namespace {

using platform::DateTime;

TEST(ClockTick, DrawsTheTimeAndAsksForANewPeriodAtTheFirstTickOfAnEmptyLog) {
    TestProgram t;
    t.fake.clock.Set(DateTime{2026, 12, 22, 9, 7, 5});
    t.keys().Type("N");
    operating::ClockTick(t.p());
    EXPECT_EQ(t.keys().Pending(), 0u) << "the NEW PERIOD question read the key";
    EXPECT_EQ(t.p().console.CycleEnd, 3);  // unchanged
    EXPECT_EQ(t.Text(11, 21, 8), "09 07 05");
    EXPECT_EQ(t.p().time.HourText, "09");
    EXPECT_EQ(t.p().time.MinuteSlot, 8);
    EXPECT_EQ(t.p().time.LastHour, 9);
    EXPECT_EQ(t.p().scoring.BandChanges, -1);
    // The next tick in the same hour asks nothing.
    t.fake.clock.AdvanceMs(1000);
    operating::ClockTick(t.p());
    EXPECT_EQ(t.Text(17, 21, 2), "06");
}

TEST(ClockTick, MidnightAsksAndThenReadsTheDateWhateverTheAnswer) {
    for (const char* answer : {"Y", "N"}) {
        TestProgram t;
        t.fake.clock.Set(DateTime{2027, 3, 1, 23, 59, 59});
        t.p().time.LastHour = 23;
        operating::ClockTick(t.p());
        t.p().console.CycleEnd = 0;
        t.fake.clock.AdvanceMs(1000);
        t.keys().Type(answer);
        operating::ClockTick(t.p());
        EXPECT_EQ(t.p().time.DateText, "MAR.02") << answer;
        EXPECT_EQ(t.p().time.YearText, "2027");
        EXPECT_EQ(t.p().console.CycleEnd, answer[0] == 'Y' ? 2 : 0);
    }
}

// On the main screen: Y to the midnight question starts the new period, and the key typed right
// after it is the first of the next call, not lost with the old entry line.
TEST(ClockTick, TheKeyAfterTheMidnightAnswerGoesIntoTheEntryLine) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3DX";
    t.fake.clock.Set(DateTime{2027, 3, 1, 23, 59, 58});
    auto& k = t.keys();
    // The setup of a first start in SB, then N to the question of the first tick.
    k.Key(keys::kEnter).Type("Y").Key(keys::kEnter).Type("Y").Key(keys::kEnter).Key(keys::kEnter);
    k.Type("Ann").Key(keys::kEnter).Key(keys::kEnter).Type("X").Key(keys::kEnter);
    k.Key(keys::kEnter).Key(keys::kEnter).Key(keys::kEnter).Key(keys::kEnter).Type("N");
    k.After(3000).Type("Y").Type("RK3AA");
    EXPECT_EQ(RunScenario(t), -1) << t.Dump();
    EXPECT_EQ(t.p().time.DateText, "MAR.02");
    EXPECT_EQ(t.p().entry.CallField.View(), "RK3AA") << t.Dump();
    EXPECT_EQ(t.Text(20, 21, 6), "RK3AA ");
}

TEST(ClockTick, MinuteRolloverMovesTheSlot) {
    TestProgram t;
    t.fake.clock.Set(DateTime{2026, 12, 22, 10, 19, 59});
    t.p().time.LastHour = 10;
    operating::ClockTick(t.p());
    EXPECT_EQ(t.p().time.MinuteSlot, 10);
    t.fake.clock.AdvanceMs(1000);
    operating::ClockTick(t.p());
    EXPECT_EQ(t.p().time.MinuteText, "20");
    EXPECT_EQ(t.p().time.MinuteSlot, 1);
}

TEST(DateFromClock, MonthTextAndCenturyOfANineteenYear) {
    TestProgram t;
    t.fake.clock.Set(DateTime{1998, 7, 4, 0, 0, 0});
    operating::DateFromClock(t.p());
    EXPECT_EQ(t.p().time.DateText, "JUL.04");
    EXPECT_EQ(t.p().time.YearText, "2098");
}

// The hand-entered time of WRITELOG mode.
struct TimeEntry : ::testing::Test {
    TimeEntry() {
        t.p().setup.LoggingMode = ui::kWritelog;
        t.p().console.CycleEnd = 0;
    }
    void Edit(const char* lastHour, const char* lastMinute, std::string_view keysTyped) {
        t.p().console.LastLogHour = lastHour;
        t.p().time.LastLogMinute = lastMinute;
        t.p().time.MinuteText.Clear();
        t.keys().Type(keysTyped);
        operating::EditTime(t.p());
    }
    TestProgram t;
};

TEST_F(TimeEntry, MinutesThatGoBackCarryTheHourWithTheAlarm) {
    Edit("13", "50", "05");
    EXPECT_EQ(t.p().time.HourText, "14");
    EXPECT_EQ(t.p().time.MinuteText, "05");
    EXPECT_EQ(t.p().console.LastLogHour, "14");
    EXPECT_EQ(t.fake.speaker.events.at(0).hz, 540);
    EXPECT_EQ(t.Text(11, 21, 2), "14");
}

// The minute field sits between the clock's two colons; editing it leaves both in place.
TEST_F(TimeEntry, TheMinuteEditorKeepsTheClockColons) {
    operating::DrawStatusLine(t.p());
    for (const char* typed : {"05", "5\r",
                              "\x1b"
                              "5\t"}) {
        Edit("13", "50", typed);
        EXPECT_EQ(t.Text(13, 21, 4), ":05:") << typed;
    }
}

TEST_F(TimeEntry, PastMidnightAsksTheDateAndThenTheNewPeriod) {
    // 23:50, then 05: hour 00; the date editor (Enter accepts) and the question (Y).
    Edit("23", "50", "05\rY");
    EXPECT_EQ(t.p().time.HourText, "00");
    EXPECT_EQ(t.keys().Pending(), 0u);
    EXPECT_EQ(t.p().scoring.BandChanges, -1);
}

TEST_F(TimeEntry, HourFieldRules) {
    struct Case {
        const char* typed;
        const char* hour;
    };
    // Backspace leaves the minutes for the hour field; the hour is retyped, then the minutes.
    const Case cases[] = {
        // From 12 into the morning: the NEW PERIOD question follows (answered N).
        {"\b\b\b3\t20N", "03"},  // one digit and Tab
        {"\b\b\b30"
         "20N",
         "06"},  // 30 taken modulo 24 on leaving the field
        {"\b\b\b15"
         "20",
         "15"},  // '4'..'9' after a '1'
        {"\b\b\b29"
         "0"
         "20",
         "20"},  // '9' after '2' is refused
    };
    for (const Case& c : cases) {
        TestProgram u;
        u.p().setup.LoggingMode = ui::kWritelog;
        u.p().console.CycleEnd = 0;
        u.p().console.LastLogHour = "12";
        u.p().time.LastLogMinute = "10";
        u.keys().Type(c.typed);
        operating::EditTime(u.p());
        EXPECT_EQ(u.p().time.HourText, c.hour) << c.typed;
    }
}

TEST_F(TimeEntry, LettersBeepAndChangeNothing) {
    Edit("12", "00", "A15");
    EXPECT_EQ(t.p().time.MinuteText, "15");
    EXPECT_EQ(t.fake.speaker.events.at(0).hz, 770);
}

TEST(EditDate, ColumnRulesAndAcceptance) {
    TestProgram t;
    t.p().time.DateText = "FEB.02";
    t.p().time.YearText = "2002";
    // Erase the year and the day (the dots stay), then a letter in the day (refused), the new
    // day and year, a letter in the year (refused), and a digit in the month (refused).
    t.keys()
        .Type("\b\b\b\b\b\b\b")
        .Type(
            "A17."
            "2026"
            "X")
        .Extended(keys::kHome)
        .Type("5");
    t.keys().Key(13);
    operating::EditDate(t.p());
    EXPECT_EQ(t.p().time.DateText, "FEB.17");
    EXPECT_EQ(t.p().time.YearText, "2026");
}

TEST(EditDate, AnIncompleteDateIsNotAccepted) {
    TestProgram t;
    t.keys().Type("\b").Key(27).Type("3").Key(27);
    operating::EditDate(t.p());
    EXPECT_EQ(t.p().time.DateText, "FEB.02");
    EXPECT_EQ(t.p().time.YearText, "2003");
}

}  // namespace
}  // namespace kelp::testing

namespace kelp::testing {
namespace {

TEST(ClockTick, TheNewPeriodQuestionWaitsWhileTheTransmitterIsKeyed) {
    TestProgram t;
    t.fake.clock.Set(platform::DateTime{2027, 3, 1, 23, 59, 59});
    t.p().time.LastHour = 23;
    operating::ClockTick(t.p());
    t.fake.clock.AdvanceMs(1000);  // midnight, in the middle of a message
    t.p().keyer.PttHeld = true;
    operating::ClockTick(t.p());
    EXPECT_EQ(t.p().time.LastHour, 23) << "no question while PTT is held";
    t.p().keyer.PttHeld = false;
    t.keys().Type("N");
    operating::ClockTick(t.p());
    EXPECT_EQ(t.keys().Pending(), 0u) << "asked at the first tick after the message";
    EXPECT_EQ(t.p().time.LastHour, 0);
    EXPECT_EQ(t.p().time.DateText, "MAR.02");
}

}  // namespace
}  // namespace kelp::testing

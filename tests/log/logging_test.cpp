// Logging one QSO: the received-number rule, the logged forms, the counters, the file line and
// the QSO list record, and a failed write that is shown and made good.
#include "log/logging.h"

#include <gtest/gtest.h>

#include "log/log_file.h"
#include "support/harness.h"

namespace kelp::log {
namespace {

using testing::TestProgram;

TEST(NormaliseNumber, ByLength) {
    struct Case {
        std::string_view typed, logged;
    } cases[] = {{"5", "1005"},    {"0", "1000"},     {"35", "3005"},     {"312", "3012"},
                 {"3123", "3123"}, {"30123", "3123"}, {"31234", "31234"}, {"30023", "3023"},
                 {"", ""},         {"A12", "A12"},    {"?", "?"},         {"T05", "T05"},
                 {"3", "1003"},    {"7A", "700A"}};
    for (const Case& c : cases) EXPECT_EQ(c.logged, NormaliseNumber(c.typed)) << c.typed;
}

// A program with a log file holding its header, at 12:34 on FEB.02.2002, 14 MHz CW.
struct LoggingTest : ::testing::Test {
    TestProgram t;
    Program& p = t.p();
    LoggingTest() {
        p.setup.OwnCall = "UA3ABC";
        p.setup.Mode = ui::kModeCw;
        p.setup.Band = 4;
        p.time.HourText = "12";
        p.time.MinuteText = "34";
        p.time.MinuteSlot = 5;
        t.fake.WriteFile("UA3ABC.log", LogHeaderText(p));
    }
    void Log(std::string_view call, std::string_view number, std::string_view sent = "2001") {
        p.entry.CallField = call;
        p.entry.NumberField = number;
        p.setup.SentExchange = sent;
        LogQso(p);
    }
    std::string Body() { return t.fake.ReadFile("UA3ABC.log").substr(LogHeaderText(p).size()); }
};

TEST_F(LoggingTest, ForeignStationIsLoggedWithZeroAndCounted) {
    Log("DL1ABC", "35");
    EXPECT_EQ("FEB.02.2002  14   CW  12:34  DL1ABC     2001   3005       0            \r\n",
              Body());
    ASSERT_EQ(1u, p.log.QsoCount());
    EXPECT_EQ("FEB.0214  CW 12:34 DL1ABC     2001  3005   0         ", p.log.QsoList[0]);
    EXPECT_EQ("DL1ABC    ", p.entry.CallField);
    EXPECT_EQ("3005 ", p.entry.NumberField);
    EXPECT_EQ("2001 ", p.setup.SentExchange);
    EXPECT_EQ(0, p.console.IsDupe);
    EXPECT_EQ(1, p.scoring.BandTotals[4].Qsos);
    EXPECT_EQ(1, p.scoring.Total.Qsos);
    EXPECT_EQ(0, p.scoring.Total.QsoPoints + p.scoring.Total.QraPoints);
    EXPECT_EQ(1, p.scoring.MinuteCounters[5]);
    // Foreign stations are never dupes.
    Log("DL1ABC", "35");
    EXPECT_EQ(0, p.console.IsDupe);
    EXPECT_EQ(2, p.scoring.BandTotals[4].Qsos);
    EXPECT_EQ(2, p.scoring.MinuteCounters[5]);
}

TEST_F(LoggingTest, WritelogKeepsNoRate) {
    p.setup.LoggingMode = ui::kWritelog;
    Log("K1AR", "5");
    EXPECT_EQ(1, p.scoring.Total.Qsos);
    for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(0, p.scoring.MinuteCounters[slot]);
}

TEST_F(LoggingTest, BandChangesCountSwitchesWithinTheHour) {
    EXPECT_EQ(-1, p.scoring.BandChanges);
    Log("DL1ABC", "35");
    EXPECT_EQ(0, p.scoring.BandChanges);
    Log("DL2ABC", "35");
    EXPECT_EQ(0, p.scoring.BandChanges);
    p.setup.Band = 3;
    Log("DL3ABC", "35");
    EXPECT_EQ(1, p.scoring.BandChanges);
    EXPECT_EQ(3, p.log.LastBand);
    EXPECT_EQ(1, p.scoring.BandTotals[3].Qsos);
    EXPECT_EQ(3, p.scoring.Total.Qsos);
    EXPECT_EQ("7  ", p.log.QsoList[2].substr(6, 3));
}

TEST_F(LoggingTest, FailedAppendIsShownAndTheQsoIsNotLost) {
    Log("DL1ABC", "35");
    t.fake.files->Fail("AppendSync", 28);
    t.keys().Type("X");
    t.fake.speaker.events.clear();
    Log("OK1XYZ", "5", "2002");
    // Told at once: the alarm and a message on the prompt row, acknowledged by a key.
    EXPECT_FALSE(t.fake.speaker.events.empty());
    EXPECT_EQ(0u, t.keys().Pending());
    ASSERT_EQ(2u, p.log.QsoCount());
    EXPECT_EQ(2, p.scoring.Total.Qsos);
    EXPECT_TRUE(p.log.AppendFailed);
    // The message row is restored after the key; the message itself was on the screen.
    EXPECT_EQ(std::string::npos, t.Row(22).find("LOG NOT WRITTEN"));

    // The next logging writes the whole log, the missed QSO included, and appends again after.
    t.fake.files->Heal();
    Log("SP5ABC", "312", "2003");
    EXPECT_FALSE(p.log.AppendFailed);
    Log("F5ABC", "31234", "2004");
    EXPECT_EQ(
        "FEB.02.2002  14   CW  12:34  DL1ABC     2001   3005       0            \r\n"
        "FEB.02.2002  14   CW  12:34  OK1XYZ     2002   1005       0            \r\n"
        "FEB.02.2002  14   CW  12:34  SP5ABC     2003   3012       0            \r\n"
        "FEB.02.2002  14   CW  12:34  F5ABC      2004   31234      0            \r\n",
        Body());
}

TEST_F(LoggingTest, LogRemovedDuringTheRunIsWrittenWholeAgain) {
    Log("DL1ABC", "35");
    ASSERT_EQ(0, p.files().Erase("UA3ABC.log"));
    Log("OK1XYZ", "5", "2002");
    EXPECT_EQ(LogHeaderText(p) +
                  "FEB.02.2002  14   CW  12:34  DL1ABC     2001   3005       0            \r\n"
                  "FEB.02.2002  14   CW  12:34  OK1XYZ     2002   1005       0            \r\n",
              t.fake.ReadFile("UA3ABC.log"));
}

TEST_F(LoggingTest, FailureMessageIsOnThePromptRowUntilAKey) {
    t.fake.files->Fail("AppendSync", 5);
    // No key: reading the acknowledgement ends the script, with the message still shown.
    EXPECT_THROW(Log("DL1ABC", "35"), testing::ScriptEnded);
    EXPECT_NE(std::string::npos, t.Row(22).find("LOG NOT WRITTEN")) << t.Dump();
    EXPECT_EQ(4, t.Bg(10, 22));
    EXPECT_EQ(1u, p.log.QsoCount());
}

TEST_F(LoggingTest, FailedRecoveryKeepsTryingWithTheWholeLog) {
    t.fake.files->Fail("AppendSync");
    t.keys().Type("XX");
    Log("DL1ABC", "35");
    t.fake.files->Fail("ReplaceAtomic");
    Log("DL2ABC", "35");
    EXPECT_TRUE(p.log.AppendFailed);
    t.fake.files->Heal();
    Log("DL3ABC", "35");
    EXPECT_FALSE(p.log.AppendFailed);
    EXPECT_EQ(3u, platform::SplitLines(Body()).size());
}

}  // namespace
}  // namespace kelp::log

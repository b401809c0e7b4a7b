// Logging one QSO: the received-number rule, the logged forms, the counters, the file line and
// the QSO list record, and a failed write that is shown and made good.
#include "log/logging.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "log/log_behind.h"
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
struct LoggingBench {
    TestProgram t;
    Program& p = t.p();
    LoggingBench() {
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

struct LoggingTest : ::testing::Test, LoggingBench {};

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

constexpr std::string_view kDl1 =
    "FEB.02.2002  14   CW  12:34  DL1ABC     2001   3005       0            \r\n";
constexpr std::string_view kOk1 =
    "FEB.02.2002  14   CW  12:34  OK1XYZ     2002   1005       0            \r\n";

TEST_F(LoggingTest, FailedAppendIsShownMarkedAndMadeGoodByTheNextQso) {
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
    EXPECT_EQ(1u, p.log.Behind);
    EXPECT_EQ(std::string::npos, t.Row(22).find("LOG NOT WRITTEN"));
    // The marker stays after the key, white on red, until the file holds the QSO.
    EXPECT_EQ(" LOG BEHIND: 1 QSO ", t.Text(34, 12, 19)) << t.Dump();
    EXPECT_EQ(15, t.Fg(34, 12));
    EXPECT_EQ(4, t.Bg(52, 12));
    EXPECT_EQ(std::string(kDl1), Body());

    // The next QSO writes the missing one with it, and appending goes on after.
    t.fake.files->Heal();
    Log("SP5ABC", "312", "2003");
    EXPECT_EQ(0u, p.log.Behind);
    EXPECT_EQ(std::string(19, '\xCD'), t.Text(34, 12, 19)) << t.Dump();
    EXPECT_EQ(1, t.Bg(34, 12));
    Log("F5ABC", "31234", "2004");
    EXPECT_EQ(std::string(kDl1) + std::string(kOk1) +
                  "FEB.02.2002  14   CW  12:34  SP5ABC     2003   3012       0            \r\n"
                  "FEB.02.2002  14   CW  12:34  F5ABC      2004   31234      0            \r\n",
              Body());
}

// The disk fills after k more bytes: the append adds the whole line or leaves the file as it
// was; once there is room again the next second's attempt writes every missing QSO.
TEST_F(LoggingTest, ShortWritesLeaveTheFileWholeAndItCatchesUp) {
    const std::size_t line = kOk1.size();
    for (std::int64_t room : {0, 1, 40, 53, 60, 72, 73, 100}) {
        LoggingBench f;
        f.Log("DL1ABC", "35");
        const std::string before = f.t.fake.ReadFile("UA3ABC.log");
        f.t.fake.disk->room = room;
        f.t.keys().Type("XX");
        f.Log("OK1XYZ", "5", "2002");
        const bool fits = static_cast<std::size_t>(room) >= line;
        const std::string after = f.t.fake.ReadFile("UA3ABC.log");
        EXPECT_EQ(fits ? before + std::string(kOk1) : before, after) << room;
        EXPECT_EQ(fits ? 0u : 1u, f.p.log.Behind) << room;
        // A second QSO while behind: both lines go in one append, whole or not at all.
        f.Log("SP5ABC", "312", "2003");
        const std::string later = f.t.fake.ReadFile("UA3ABC.log");
        EXPECT_TRUE(later == after || later.size() == after.size() + 2 * line - (fits ? line : 0))
            << room;
        EXPECT_EQ('\n', later.back()) << room;

        f.t.fake.disk->room = -1;
        f.t.fake.clock.AdvanceMs(1000);
        RetryEachSecond(f.p);
        EXPECT_EQ(0u, f.p.log.Behind) << room;
        EXPECT_EQ(3u, platform::SplitLines(f.Body()).size()) << room;
        EXPECT_EQ(std::string(kDl1) + std::string(kOk1), f.Body().substr(0, 2 * line)) << room;
    }
}

TEST_F(LoggingTest, BehindTheFileIsTriedOncePerSecond) {
    t.fake.files->Fail("AppendSync", 28);
    t.keys().Type("X");
    Log("DL1ABC", "35");
    const auto attempts = [&] {
        return std::count(t.fake.files->log.begin(), t.fake.files->log.end(),
                          "AppendSync UA3ABC.log");
    };
    EXPECT_EQ(1, attempts());
    RetryEachSecond(p);
    t.fake.clock.AdvanceMs(100);
    RetryEachSecond(p);
    EXPECT_EQ(1, attempts());
    t.fake.clock.AdvanceMs(1000);
    RetryEachSecond(p);
    EXPECT_EQ(2, attempts());
    EXPECT_EQ(1u, p.log.Behind);
    t.fake.files->Heal();
    t.fake.clock.AdvanceMs(1000);
    RetryEachSecond(p);
    EXPECT_EQ(std::string(kDl1), Body());
    t.fake.clock.AdvanceMs(1000);
    RetryEachSecond(p);
    EXPECT_EQ(3, attempts());  // nothing more to write
}

TEST_F(LoggingTest, LogRemovedDuringTheRunIsWrittenWholeAgain) {
    Log("DL1ABC", "35");
    ASSERT_EQ(0, p.files().Erase("UA3ABC.log"));
    Log("OK1XYZ", "5", "2002");
    EXPECT_EQ(LogHeaderText(p) + std::string(kDl1) + std::string(kOk1),
              t.fake.ReadFile("UA3ABC.log"));
}

// The whole message fits the log frame's bottom line (columns 7..54), in CW and SB alike: the
// CW sender label from column 55 on neither covers it nor is covered.
TEST_F(LoggingTest, FailureMessageFitsItsRowUntilAKey) {
    for (int mode : {ui::kModeCw, ui::kModeSb}) {
        LoggingBench f;
        f.p.setup.Mode = static_cast<std::uint8_t>(mode);
        f.t.screen().Window(55, 22, 80, 22);
        f.t.screen().Write(" FuncKeys sender: 20 WpM");
        f.t.fake.files->Fail("AppendSync", 28 /* ENOSPC */);
        // No key: reading the acknowledgement ends the script, with the message still shown.
        EXPECT_THROW(f.Log("DL1ABC", "35"), testing::ScriptEnded);
        EXPECT_EQ(" LOG NOT WRITTEN: No space left on device KEY.. ", f.t.Text(7, 22, 48))
            << f.t.Dump();
        EXPECT_EQ(" FuncKeys sender: 20 WpM", f.t.Text(55, 22, 24)) << mode;
        EXPECT_EQ(4, f.t.Bg(7, 22));
        EXPECT_EQ(15, f.t.Fg(10, 22));
        EXPECT_EQ(1u, f.p.log.QsoCount());
        EXPECT_EQ(1u, f.p.log.Behind);
    }
}

TEST_F(LoggingTest, AWholeLogWriteThatFailedIsTriedWholeAgain) {
    ASSERT_EQ(0, p.files().Erase("UA3ABC.log"));
    t.fake.files->Fail("ReplaceAtomic");
    t.keys().Type("XX");
    Log("DL1ABC", "35");
    Log("DL2ABC", "35");
    // No file under the name: no QSO is surely in it.
    EXPECT_EQ(2u, p.log.Behind);
    EXPECT_TRUE(p.log.WholeLogDue);
    t.fake.WriteFile("UA3ABC.log", "put back by hand\r\n");
    t.fake.files->Heal();
    Log("DL3ABC", "35");
    EXPECT_EQ(0u, p.log.Behind);
    EXPECT_FALSE(p.log.WholeLogDue);
    EXPECT_EQ(3u, platform::SplitLines(Body()).size());
}

}  // namespace
}  // namespace kelp::log

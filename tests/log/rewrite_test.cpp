// Rewriting the log from the QSO list: the new file, the records' points, the period and band
// state, the ".old" copy, failures and crashes at every file operation.
#include "log/rewrite.h"

#include <gtest/gtest.h>

#include "log/log_file.h"
#include "support/harness.h"
#include "ui/screen.h"

namespace kelp::log {
namespace {

using platform::fake::SimulatedCrash;
using testing::CatchExit;
using testing::TestProgram;

struct RewriteTest : ::testing::Test {
    TestProgram t;
    Program& p = t.p();
    // The own call names the file, UA3ABC.log. The records hold a month and a day but no year, so
    // a log line takes its year from YearText.
    RewriteTest() {
        p.setup.OwnCall = "UA3ABC";
        p.time.YearText = "2003";
    }
    // What the callers do first: the lower log area cleared in blue and left as the window.
    void Rewrite() {
        // Columns 3 to 53 and rows 14 to 20, colour 7 on blue 1. The tests read absolute screen
        // positions, so the progress text at column 17, row 16 lies inside this box.
        ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
        RewriteLog(p);
    }
    std::string Log() { return t.fake.ReadFile("UA3ABC.log"); }
};

TEST_F(RewriteTest, EmptyListGivesTheHeaderOnly) {
    t.fake.WriteFile("UA3ABC.log", "previous log\r\n");
    // A leftover hour must not survive an empty list: LastHour ends at 25, which no clock hour
    // equals.
    p.time.LastHour = 7;
    Rewrite();
    EXPECT_EQ(LogHeaderText(p), Log());
    EXPECT_EQ("previous log\r\n", t.fake.ReadFile("UA3ABC.old"));
    EXPECT_EQ(25, p.time.LastHour);
    EXPECT_EQ(2, p.console.CycleEnd);
}

TEST_F(RewriteTest, RecordsAreWrittenWithTheirOwnTextsAndTheCurrentYear) {
    t.fake.WriteFile("UA3ABC.log", "previous log\r\n");
    // The band follows the day: "DEC.3120" is day 31 on band 20, which the log writes as 14, while
    // 7 and 28 go out unchanged. The old points are full texts, "-" and "0", and all three come
    // out as 0.
    p.log.QsoList = {"DEC.3120  CW 23:58 DL1ABC     2001  3005  12 10 50 MA",
                     "JAN.017   SB 00:01 K1AR       2002  1005   -         ",
                     "JAN.0128  RT 00:02 OK1XYZ     2003  ?      0         "};
    // Both start set, so the checks at the end show that a successful rewrite clears them.
    p.log.Behind = 2;
    p.log.WholeLogDue = true;
    Rewrite();
    // All three lines get 2003, even the December one that precedes January, because one current
    // year serves the whole list.
    EXPECT_EQ(LogHeaderText(p) +
                  "DEC.31.2003  14   CW  23:58  DL1ABC     2001   3005       0            \r\n"
                  "JAN.01.2003  7    SB  00:01  K1AR       2002   1005       0            \r\n"
                  "JAN.01.2003  28   RT  00:02  OK1XYZ     2003   ?          0            \r\n",
              Log());
    // The points are written back; band, mode and the rest of the record stay as they were.
    EXPECT_EQ("DEC.3120  CW 23:58 DL1ABC     2001  3005   0         ", p.log.QsoList[0]);
    EXPECT_EQ("JAN.017   SB 00:01 K1AR       2002  1005   0         ", p.log.QsoList[1]);
    EXPECT_EQ("JAN.0128  RT 00:02 OK1XYZ     2003  ?      0         ", p.log.QsoList[2]);
    // Each band has its own slot: 14 counts in 4, 7 in 3 and 28 in 6.
    EXPECT_EQ(1, p.scoring.BandTotals[4].Qsos);
    EXPECT_EQ(1, p.scoring.BandTotals[3].Qsos);
    EXPECT_EQ(1, p.scoring.BandTotals[6].Qsos);
    EXPECT_EQ(3, p.scoring.Total.Qsos);
    EXPECT_EQ(0, p.scoring.Total.QsoPoints);
    // Hour 23, then 0: the hour of the last record, two band changes within hour 0.
    EXPECT_EQ(0, p.time.LastHour);
    EXPECT_EQ(6, p.log.LastBand);
    EXPECT_EQ(1, p.scoring.BandChanges);
    EXPECT_EQ(0u, p.log.Behind);
    EXPECT_FALSE(p.log.WholeLogDue);
    EXPECT_EQ(2, p.console.CycleEnd);
    // A rewrite that succeeds blanks the progress text; the next test can see it only by stopping
    // the rewrite earlier.
    EXPECT_EQ(std::string(26, ' '), t.Text(17, 16, 26)) << t.Dump();
}

TEST_F(RewriteTest, ProgressCountsTheRecordsUnderTheLogFrame) {
    p.log.QsoList = {"FEB.0214  CW 12:34 DL1ABC     2001  3005   0         ",
                     "FEB.0214  CW 12:35 DL2ABC     2002  3006   0         "};
    // Stopped at the write, the progress text is still on the screen.
    t.fake.files->FailOn("ReplaceAtomic", "UA3ABC.log");
    EXPECT_TRUE(CatchExit([&] { Rewrite(); }).exited);
    EXPECT_EQ("Rewriting Log:    2 QSOs", t.Text(17, 16, 24)) << t.Dump();
    EXPECT_EQ(7, t.Fg(17, 16));
    EXPECT_EQ(1, t.Bg(17, 16));
}

TEST_F(RewriteTest, TotalsStartFromZero) {
    // The totals start non-zero, so adding to the old values would give 51 QSOs instead of 1.
    p.scoring.BandTotals[4] = {50, 500, 100, 100, 100};
    p.scoring.Total = {50, 500, 100, 100, 100};
    p.log.QsoList = {"FEB.0214  CW 12:34 DL1ABC     2001  3005   0         "};
    Rewrite();
    EXPECT_EQ(1, p.scoring.Total.Qsos);
    EXPECT_EQ(1, p.scoring.BandTotals[4].Qsos);
    EXPECT_EQ(0, p.scoring.Total.QraPoints);
    EXPECT_EQ(0, p.scoring.BandTotals[4].OblastPoints);
}

TEST_F(RewriteTest, NoLogFileIsWrittenFromMemoryWithoutOld) {
    p.log.QsoList = {"FEB.0214  CW 12:34 DL1ABC     2001  3005   0         "};
    Rewrite();
    EXPECT_EQ(LogHeaderText(p) +
                  "FEB.02.2003  14   CW  12:34  DL1ABC     2001   3005       0            \r\n",
              Log());
    EXPECT_FALSE(t.fake.FileExists("UA3ABC.old"));
}

TEST_F(RewriteTest, FailuresEndTheProgramAndLeaveTheLogAsItWas) {
    for (std::string_view operation : {"LinkBackup", "ReplaceAtomic"}) {
        // Each operation gets a program of its own, so the failure injected for the first cannot
        // affect the second run.
        TestProgram u;
        Program& q = u.p();
        q.setup.OwnCall = "UA3ABC";
        q.log.QsoList = {"FEB.0214  CW 12:34 DL1ABC     2001  3005   0         "};
        u.fake.WriteFile("UA3ABC.log", "previous log\r\n");
        u.fake.files->Fail(std::string(operation), 13);
        const auto result = CatchExit([&] { RewriteLog(q); });
        ASSERT_TRUE(result.exited) << operation;
        EXPECT_NE(0, result.code);
        // The name is matched only up to its dot, so the report may name the .log or the .old
        // file.
        EXPECT_NE(std::string::npos, result.report.find("UA3ABC."));
        EXPECT_NE(std::string::npos, result.report.find(platform::ErrorText(13))) << operation;
        EXPECT_EQ("previous log\r\n", u.fake.ReadFile("UA3ABC.log")) << operation;
    }
}

TEST_F(RewriteTest, CrashAtEveryFileOperationLeavesACompleteLog) {
    const std::string before = "previous log\r\n";
    const std::vector<std::string> list = {"FEB.0214  CW 12:34 DL1ABC     2001  3005   0         ",
                                           "FEB.0214  CW 12:35 DL2ABC     2002  3006   0         "};
    // Count the operations of one whole rewrite first.
    int operations = 0;
    {
        TestProgram u;
        u.p().setup.OwnCall = "UA3ABC";
        u.p().log.QsoList = list;
        u.fake.WriteFile("UA3ABC.log", before);
        RewriteLog(u.p());
        operations = u.fake.files->ChangingOperations();
    }
    // A count of 0 would let the loop below pass without a single crash.
    ASSERT_GE(operations, 2);
    for (int n = 0; n < operations; ++n) {
        TestProgram u;
        u.p().setup.OwnCall = "UA3ABC";
        u.p().log.QsoList = list;
        u.fake.WriteFile("UA3ABC.log", before);
        // This program does not go through the fixture's constructor, so its year is 2002, not the
        // 2003 of the other tests.
        const std::string after = LogHeaderText(u.p()) +
                                  "FEB.02.2002  14   CW  12:34  DL1ABC     2001   3005       0  "
                                  "          \r\n"
                                  "FEB.02.2002  14   CW  12:35  DL2ABC     2002   3006       0  "
                                  "          \r\n";
        // CrashAfter(n) lets n operations through and crashes at the next. With two operations n
        // is 0 and then 1: before the first, and between the two. With n equal to the count the
        // rewrite would finish and nothing would be thrown.
        u.fake.files->CrashAfter(n);
        EXPECT_THROW(RewriteLog(u.p()), SimulatedCrash) << n;
        const std::string log = u.fake.ReadFile("UA3ABC.log");
        // Only the whole old text or the whole new text passes; an empty or half-written log
        // fails.
        EXPECT_TRUE(log == before || log == after) << n << ":\n" << log;
    }
}

}  // namespace
}  // namespace kelp::log

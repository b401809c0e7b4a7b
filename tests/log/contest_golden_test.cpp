// A short scripted contest logged QSO by QSO, and rewrites of it after edits, compared byte for
// byte with hand-made log files.
#include <gtest/gtest.h>

#include "log/log_file.h"
#include "log/logging.h"
#include "log/rewrite.h"
#include "scoring/analysis.h"
#include "scoring/points.h"
#include "support/harness.h"
#include "ui/screen.h"

namespace kelp::log {
namespace {

using testing::TestData;
using testing::TestProgram;

std::string Golden(const std::string& name) {
    return TestData(name);
}

struct Qso {
    int band;
    std::string_view time, call, number, sent;
};

// Twelve QSOs on 14 and 7 MHz: Russian and foreign stations, dupes, a portable call taught
// and then worked as its short form on another band, a zone worth one digit of points, a
// received number of every normalising length and one beginning with a letter.
constexpr Qso kContest[] = {
    {4, "12:00", "UA3DX", "35", "2001"},    {4, "12:01", "DL1ABC", "312", "2002"},
    {4, "12:02", "RA1AB", "5", "2003"},     {4, "12:03", "UA3DX", "3123", "2004"},
    {3, "12:05", "UA3DX", "30123", "2005"}, {3, "12:06", "UA9AA", "51234", "2006"},
    {3, "12:07", "UA1AB/3S", "2", "2007"},  {4, "12:08", "UA1AB/3", "213", "2008"},
    {4, "12:10", "UA3XX", "T05", "2009"},   {4, "12:11", "UA0KAA", "75", "2010"},
    {4, "12:13", "UT5UDX", "1234", "2011"}, {4, "12:14", "RA1AB", "1010", "2012"},
};

struct ContestTest : ::testing::Test {
    TestProgram t;
    Program& p = t.p();
    ContestTest() {
        auto& s = p.setup;
        s.OwnCall = "UA3ABC";
        s.Mode = ui::kModeCw;
        s.CategoryText = "SOAB";
        s.PowerText = "LOW POWER";
        s.OperatorName = "Ivan";
        s.Email = "ua3abc@example.org";
        s.AddressLines[0] = "Lenina 1";
        s.AddressLines[2] = "Moscow";
        p.time.DateText = "FEB.02";
        p.time.YearText = "2002";
        scoring::BuildOblastTables(p);
        // A Points.lst whose zone 2 row makes zone 5 worth 5 points.
        t.fake.WriteFile("Points.lst", "12 11 12 13 16 19 23\r\n12 11 12 13 5 19 23\r\n");
        p.setup.OwnZone = 2;
        scoring::LoadPoints(p);
        t.fake.WriteFile("UA3ABC.log", LogHeaderText(p));
    }
    void LogContest() {
        for (const Qso& q : kContest) {
            p.setup.Band = static_cast<std::uint8_t>(q.band);
            p.time.HourText = q.time.substr(0, 2);
            p.time.MinuteText = q.time.substr(3, 2);
            p.entry.CallField = q.call;
            p.entry.NumberField = q.number;
            p.setup.SentExchange = q.sent;
            LogQso(p);
        }
    }
    void Rewrite() {
        ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
        RewriteLog(p);
    }
    std::string Log() { return t.fake.ReadFile("UA3ABC.log"); }
    // The contest's log as it stands before the trailer.
    std::string ContestWithoutTrailer() {
        const std::string golden = Golden("log-contest.log");
        return golden.substr(0, golden.find("<END-OF-LOG>"));
    }
};

TEST_F(ContestTest, LoggedQsosAndTheTrailerMakeTheLog) {
    LogContest();
    EXPECT_EQ(2, p.scoring.BandChanges);
    EXPECT_EQ(4, p.log.LastBand);
    EXPECT_EQ(12u, p.log.QsoCount());
    EXPECT_EQ("FEB.027   CW 12:06 UA9AA      2006  51234 5 10 50 9A", p.log.QsoList[5]);
    WriteScoreTable(p);
    EXPECT_EQ(Golden("log-contest.log"), Log());
}

TEST_F(ContestTest, DeletingTheFirstOfTwoQsosGivesTheSecondItsPoints) {
    LogContest();
    const std::vector<std::string> before = p.log.QsoList;
    // The first record goes, and with it its line of what the portable rule learned.
    p.log.QsoList.erase(p.log.QsoList.begin());
    p.log.Portable.lines.erase(p.log.Portable.lines.begin());
    Rewrite();
    EXPECT_EQ(Golden("log-rewrite-deleted.log"), Log());
    EXPECT_EQ(ContestWithoutTrailer(), t.fake.ReadFile("UA3ABC.old"));
    EXPECT_EQ("FEB.0214  CW 12:03 UA3DX      2004  3123  12 10 50 3D", p.log.QsoList[2]);
    for (std::size_t i = 3; i < p.log.QsoList.size(); ++i) {
        EXPECT_EQ(before[i + 1], p.log.QsoList[i]) << i;
    }
    EXPECT_EQ(8, p.scoring.BandTotals[4].Qsos);
    EXPECT_EQ(58, p.scoring.BandTotals[4].QsoPoints);
    EXPECT_EQ(11, p.scoring.Total.Qsos);
    EXPECT_EQ(87, p.scoring.Total.QsoPoints);
    EXPECT_EQ(60, p.scoring.Total.QraPoints);
    EXPECT_EQ(350, p.scoring.Total.ZonePoints);
    EXPECT_EQ(300, p.scoring.Total.OblastPoints);
}

TEST_F(ContestTest, BandEditedToTwentyIsReadAsFourteen) {
    LogContest();
    p.log.QsoList[4].replace(6, 3, "20 ");
    Rewrite();
    EXPECT_EQ(Golden("log-rewrite-band20.log"), Log());
    EXPECT_EQ("FEB.0220  CW 12:05 UA3DX      2005  3123   -         ", p.log.QsoList[4]);
    EXPECT_EQ(10, p.scoring.BandTotals[4].Qsos);
    EXPECT_EQ(2, p.scoring.BandTotals[3].Qsos);
    EXPECT_EQ(17, p.scoring.BandTotals[3].QsoPoints);
    EXPECT_EQ(100, p.scoring.BandTotals[3].ZonePoints);
    EXPECT_EQ(300, p.scoring.Total.ZonePoints);
    EXPECT_EQ(2, p.scoring.BandChanges);
    EXPECT_EQ(12, p.time.LastHour);
}

TEST_F(ContestTest, HoursTwentyThreeThenZeroStartANewPeriod) {
    // Stale points in the records: the rewrite recomputes them all.
    p.log.QsoList = {"FEB.0214  CW 23:58 UA3DX      2001  3005   -         ",
                     "FEB.0314  CW 00:01 UA3DX      2002  3006   -         ",
                     "FEB.0314  CW 00:02 UA3DX      2003  3007  12 10 50 3D",
                     "FEB.0328  CW 00:03 RA1AB      2004  1005   -         "};
    Rewrite();
    EXPECT_EQ(Golden("log-rewrite-hours.log"), Log());
    EXPECT_EQ(0, p.time.LastHour);
    EXPECT_EQ(6, p.log.LastBand);
    EXPECT_EQ(1, p.scoring.BandChanges);
    EXPECT_EQ(3, p.scoring.BandTotals[4].Qsos);
    EXPECT_EQ(24, p.scoring.BandTotals[4].QsoPoints);
    EXPECT_EQ(100, p.scoring.BandTotals[4].ZonePoints);
    EXPECT_EQ(10, p.scoring.BandTotals[4].QraPoints);
    EXPECT_EQ("FEB.0314  CW 00:02 UA3DX      2003  3007   -         ", p.log.QsoList[2]);
}

}  // namespace
}  // namespace kelp::log

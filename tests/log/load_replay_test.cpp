// Replaying the stored QSO lines: fields, bands, hours and periods, the rescoring, and the
// rebuilt log compared with golden files.
#include <string>
#include <vector>

#include "log/load_fixtures.h"
#include "log/load_log.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

using namespace load_fixtures;

// Bands are counted by number, 7 MHz being 3 and 14 MHz being 4, so the line with 40 metres lands
// in BandTotals[3]. Apart from the mode, the values left in setup, time and entry are those of the
// second line, the last one read. Its call is already down to ten characters in the file, as Pad
// cuts it.
TEST(LoadLog, TakesTheFieldsOfEachLine) {
    TestProgram t;
    auto& p = t.p();
    p.setup.Mode = 1;
    t.fake.WriteFile(
        LogName(),
        Lines(WithHeader({
            Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "2001", "3005"),
            // blanks before the date, metre band, SB, a long call cut at 10
            "  " + Stored("FEB.03.2002", "40", "13:07", "RA9ABCDEFGHI", "2002", "5", "SB"),
        })));
    StartSession(p);

    ASSERT_EQ(p.log.QsoCount(), 2u);
    EXPECT_EQ(p.setup.Band, 3);
    EXPECT_EQ(p.setup.Mode, 1) << "loading does not change the current mode";
    EXPECT_EQ(p.time.HourText.Str(), "13");
    EXPECT_EQ(p.time.MinuteText.Str(), "07");
    EXPECT_EQ(p.time.DateText.Str(), "FEB.03");
    EXPECT_EQ(p.entry.CallField.Str(), "RA9ABCDEFG");
    EXPECT_EQ(p.console.LastLoggedCall.Str(), "RA9ABCDEFG");
    EXPECT_EQ(p.scoring.BandTotals[4].Qsos, 1);
    EXPECT_EQ(p.scoring.BandTotals[3].Qsos, 1);
    EXPECT_EQ(p.scoring.Total.Qsos, 2);
}

// Three band changes are stored but one is counted. Hour 0 sets the counter back, and the 00:05
// line on 14 opens that hour, so the move from 7 does not count; the step to 21 at 00:06 makes it
// 1. LastBand 5 is 21 MHz.
TEST(LoadLog, HoursRestartTheBandChangesAndKeepTheLastHour) {
    TestProgram t;
    auto& p = t.p();
    t.fake.WriteFile(LogName(), Lines(WithHeader({
                                    Stored("FEB.02.2002", "14", "23:10", "UA3DQW", "2001", "3005"),
                                    Stored("FEB.02.2002", "7", "23:20", "UA3DQX", "2002", "3006"),
                                    Stored("FEB.03.2002", "14", "00:05", "UA3DQY", "2003", "3007"),
                                    Stored("FEB.03.2002", "21", "00:06", "UA3DQZ", "2004", "3008"),
                                })));
    StartSession(p);
    EXPECT_EQ(p.time.LastHour, 0);
    EXPECT_EQ(p.log.LastBand, 5);
    EXPECT_EQ(p.scoring.BandChanges, 1) << "two bands in hour 0";
}

TEST(LoadLog, ALaterHourIsNoNewPeriod) {
    TestProgram t;
    auto& p = t.p();
    t.fake.WriteFile(LogName(), Lines(WithHeader({
                                    Stored("FEB.02.2002", "14", "12:10", "UA3DQW", "2001", "3005"),
                                    Stored("FEB.02.2002", "7", "12:20", "UA3DQX", "2002", "3006"),
                                    Stored("FEB.02.2002", "14", "13:05", "UA3DQW", "2003", "3007"),
                                })));
    StartSession(p);
    ASSERT_EQ(p.log.QsoCount(), 3u);
    // Offset 42 is the points column of the list line, where a dupe has a dash. The repeat of
    // UA3DQW on 14 still counts as a QSO, giving 2, but adds no points, so the 12 come from the
    // first contact alone.
    EXPECT_EQ(p.log.QsoList[2].substr(42, 2), " -") << "still a dupe at 13";
    EXPECT_EQ(p.scoring.BandTotals[4].Qsos, 2);
    EXPECT_EQ(p.scoring.BandTotals[4].QsoPoints, 12);
    EXPECT_EQ(p.scoring.BandChanges, 0) << "the counter restarts with hour 13";
}

TEST(LoadLog, RebuildsTheLogFromTheBackupAndRescoresIt) {
    TestProgram t;
    auto& p = t.p();
    const std::string old = TestData("log-load-old.log");
    t.fake.WriteFile(LogName(), old);
    // Category and power go into the Entry line of the rebuilt header and so have to match the
    // golden file.
    p.setup.CategoryText = "SOAB";
    p.setup.PowerText = "LOW";
    p.setup.OwnZone = 3;
    p.setup.OwnZoneText = "3";
    p.setup.SentExchange = "3044";
    StartSession(p);

    EXPECT_EQ(t.fake.ReadFile(LogName()), TestData("log-load-new.log"));
    EXPECT_EQ(t.fake.ReadFile(BakName()), old);

    struct Row {
        int band, qsos, qso, qra, zone, oblast;
    };
    // The rows add up to the totals checked below: 1 + 1 + 3 + 2 = 7 QSOs and 23 + 24 + 16 = 63
    // QSO points. Band 3 shows that a QSO can count without bringing points.
    for (const Row& r :
         {Row{1, 0, 0, 0, 0, 0}, Row{2, 1, 23, 10, 50, 50}, Row{3, 1, 0, 0, 0, 0},
          Row{4, 3, 24, 10, 100, 50}, Row{5, 2, 16, 10, 50, 50}, Row{6, 0, 0, 0, 0, 0}}) {
        const auto& b = p.scoring.BandTotals[r.band];
        EXPECT_EQ(b.Qsos, r.qsos) << "band " << r.band;
        EXPECT_EQ(b.QsoPoints, r.qso) << "band " << r.band;
        EXPECT_EQ(b.QraPoints, r.qra) << "band " << r.band;
        EXPECT_EQ(b.ZonePoints, r.zone) << "band " << r.band;
        EXPECT_EQ(b.OblastPoints, r.oblast) << "band " << r.band;
    }
    EXPECT_EQ(p.scoring.Total.Qsos, 7);
    EXPECT_EQ(p.scoring.Total.QsoPoints, 63);
    EXPECT_EQ(p.scoring.Total.QraPoints, 30);
    EXPECT_EQ(p.scoring.Total.ZonePoints, 200);
    EXPECT_EQ(p.scoring.Total.OblastPoints, 150);

    ASSERT_EQ(p.log.QsoCount(), 7u);
    EXPECT_EQ(p.log.QsoList[1], "FEB.0214  CW 23:10 UA3DQW     2001  3005   -         ");
    // This QSO makes up the whole of band 2's row: 23, 10 and 50 appear in the line, and the
    // oblast 0K brought the other 50. Its sent 15 stays as stored in the list.
    EXPECT_EQ(p.log.QsoList[6], "FEB.033.5 CW 00:08 UA0KAA     15    7001  23 10 50 0K");
    EXPECT_EQ(p.setup.Band, 2);
    EXPECT_EQ(p.time.DateText.Str(), "FEB.03");
    EXPECT_EQ(p.time.LastHour, 0);
    EXPECT_EQ(p.log.LastBand, 2);
    EXPECT_EQ(p.scoring.BandChanges, 2);
    EXPECT_EQ(p.console.LastLoggedCall.Str(), "UA0KAA");

    // The last line sent "15": zone 1, serial 5.
    EXPECT_EQ(p.console.LastSentExchange.Str(), "1005");
    EXPECT_EQ(p.setup.OwnZone, 1);
}

}  // namespace
}  // namespace kelp::testing

// Positions of a multi-operator station on the test engine, in virtual time: each position's
// changes go out as events, every position folds the stream into the same merged log, and the
// worked table and the totals come from that log.
#include "operating/station_follow.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "link/station_event.h"
#include "log/commit_row.h"
#include "log/log_behind.h"
#include "log/log_changes.h"
#include "log/log_fixtures.h"
#include "log/undelete.h"
#include "operating/log_followers.h"
#include "operating/station_fixture.h"
#include "platform/fake/fake_station.h"
#include "rules/log_score.h"
#include "rules/qso_line.h"
#include "scoring/partial_check.h"
#include "scoring/station_score.h"
#include "scoring/worked.h"

namespace kelp::testing {
namespace {

TEST_F(Station, AQsoAtOnePositionIsADupeAtTheOtherAndBothShowTheStationsTotals) {
    Run(200);
    EXPECT_EQ(At(1).Mark(), "NET 2/2");
    At(1).LogLive("RA3DA", "3005");
    EXPECT_FALSE(At(2).Dupe("RA3DA"));
    Run(100);
    EXPECT_TRUE(At(2).Dupe("RA3DA"));
    At(2).LogLive("RA1AA", "1002");
    At(2).LogLive("RA3DA", "3005");  // logged all the same, as a dupe
    EXPECT_NE(At(2).p().log.QsoList.back().find(" -   "), std::string::npos)
        << At(2).p().log.QsoList.back();
    Run();
    ASSERT_EQ(engine.stream.size(), 3u);
    ExpectTotals(At(1).Total(), 3, 24, 20, 100, 100);
    ExpectSameTotals(At(1).Total(), At(2).Total());
    ExpectSameTotals(At(2).Total(), MergedTotals(At(2)));
    // The band table shows the station's QSOs.
    EXPECT_NE(At(1).t.Row(14).find("3"), std::string::npos) << At(1).t.Dump();
    ExpectNumbersNeverReused();
}

TEST_F(Station, ACallBeingTypedBecomesADupeWhenAnotherPositionLogsIt) {
    At(2).p().entry.CallField = "RA3DA";
    At(2).p().entry.ActiveField = 1;
    scoring::ShowDupeInfo(At(2).p());
    EXPECT_EQ(At(2).t.Text(43, 21, 6), "      ");
    At(1).LogLive("RA3DA", "3005");
    Run(100);
    EXPECT_EQ(At(2).t.Text(43, 21, 6), " DUPE ") << At(2).t.Dump();
    // The previous QSO under the heading is position 1's.
    EXPECT_EQ(At(2).t.Text(55, 20, 25), " 14  CW 12:00 2001  3005 ");
}

TEST_F(Station, ThePartialCheckShowsCallsWorkedOnlyElsewhereInTheirOwnColour) {
    At(1).LogLive("RA3DA", "3005");
    At(1).p().setup.Band = 5;
    At(1).LogLive("RA3DB", "3005");
    Run();
    At(2).p().setup.Band = 5;
    At(2).LogLive("RA3DC", "3005");
    Run();
    At(1).p().setup.Band = 6;
    const struct {
        int at;
        const char* call;
        std::uint8_t colour;
    } cases[] = {{2, "RA3DA", ui::colour::kLightMagenta},  // position 1's, on another band
                 {2, "RA3DB", ui::colour::kLightRed},      // a dupe is a dupe
                 {2, "RA3DC", ui::colour::kLightRed},
                 {1, "RA3DA", ui::colour::kLightGreen},  // its own, on another band
                 {1, "RA3DC", ui::colour::kLightMagenta}};
    for (const auto& c : cases) {
        const auto listed = scoring::PartialCheckList(At(c.at).p(), "RA3D", 10);
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&](const auto& l) { return l.call == Pad(c.call, 10); });
        ASSERT_NE(found, listed.end()) << c.call;
        EXPECT_EQ(found->colour, c.colour) << c.at << " " << c.call;
    }
}

TEST_F(Station, AnotherPositionsRecentQsosCountInTheRate) {
    auto& counters = At(2).p().scoring.MinuteCounters;
    At(2).p().time.MinuteText = "05";
    At(1).LogLive("RA3DA", "3005");  // 12:00: five minutes ago at position 2
    At(1).p().time.HourText = "11";
    At(1).p().time.MinuteText = "50";
    At(1).LogLive("RA1AA", "1002");  // 11:50: fifteen minutes ago
    Run();
    EXPECT_EQ(counters[1], 1);
    EXPECT_EQ(std::accumulate(counters.begin(), counters.end(), 0), 1);
    // A QSO read again from the stream's start is not counted again once it is past.
    At(2).p().time.HourText = "13";
    At(2).Restart();
    Run();
    EXPECT_EQ(std::accumulate(counters.begin(), counters.end(), 0), 1);
}

TEST_F(Station, TheRateCountedAgainAfterADeleteHoldsEveryPositionsQsos) {
    for (int n = 1; n <= 2; ++n) At(n).t.fake.clock.Set({2002, 2, 2, 12, 5, 0});
    At(1).LogLive("RA3DA", "3005");
    At(1).LogLive("RA3DB", "3005");
    At(2).LogLive("RA1AA", "1002");
    At(2).LogLive("RA1AB", "1002");
    Run();
    const auto& counters = At(2).p().scoring.MinuteCounters;
    const auto sum = [&] { return std::accumulate(counters.begin(), counters.end(), 0); };
    ASSERT_EQ(sum(), 4);
    log::DeleteLastQso(At(2).p());
    EXPECT_EQ(counters[1], 3) << "12:00: position 1's two and the one left here";
    EXPECT_EQ(sum(), 3);
    log::UndeleteLastQso(At(2).p());
    EXPECT_EQ(sum(), 4);
    // A QSO deleted at position 1 is gone from the station's rate too.
    log::DeleteLastQso(At(1).p());
    Run();
    log::DeleteLastQso(At(2).p());
    EXPECT_EQ(sum(), 2);
}

TEST_F(Station, AnotherPositionsQsoTellsTheSerialsHowFarTheSequenceIsTaken) {
    At(1).LogLive("RA3DA", "3005");
    At(1).LogLive("RA3DB", "3005");
    const std::uint16_t sent = At(1).p().setup.SentSerial - 1;
    ASSERT_GT(sent, 1);
    Run();
    EXPECT_EQ(At(2).p().serials.Highest, sent);
}

TEST_F(Station, CheckCallListsTheQsosOfEveryPositionWithItsNumber) {
    At(1).LogLive("RA3DA", "3005");
    Run();
    At(2).p().setup.Band = 5;
    At(2).LogLive("RA3DA", "3006");
    Run();
    At(1).p().console.RightPane = 0;
    scoring::SetFullPane(At(1).p());
    At(1).p().entry.CallField = "RA3DA";
    scoring::CheckCall(At(1).p());
    const struct {
        int row;
        const char* text;
    } rows[] = {{3, "P Mc  MD  UT   Sent  Rcvd"},
                {4, "1 14  CW 12:00 2001  3005"},
                {5, "2 21  CW 12:00 2001  3006"}};
    for (const auto& r : rows) EXPECT_EQ(At(1).t.Text(55, r.row, 25), r.text) << At(1).t.Dump();
}

TEST_F(Station, TheNewOblastGoesToTheQsoTheStreamHoldsFirst) {
    // Both log a first QSO with oblast 3D before either hears of the other's.
    At(2).LogLive("RA3DB", "3005");
    At(1).LogLive("RA3DA", "3005");
    EXPECT_EQ(At(1).Total().OblastPoints, 50);
    EXPECT_EQ(At(2).Total().OblastPoints, 50);
    At(2).Turn();  // position 2 publishes first
    At(1).Turn();
    Run();
    ExpectTotals(At(1).Total(), 2, 24, 20, 50, 50);
    ExpectSameTotals(At(1).Total(), At(2).Total());
    EXPECT_EQ(At(1).p().station.Scored.front().key.front(), '2');
}

TEST_F(Station, AnEditAndADeleteAtOnePositionAreSeenAtTheOther) {
    At(1).LogLive("RA3DA", "3005");
    At(1).LogLive("RA1AA", "1002");
    Run();
    ExpectTotals(At(2).Total(), 2, 24, 20, 100, 100);
    // The editor: RA1AA was RA1AB.
    auto& log = At(1).p().log;
    std::string row = log.QsoList[1].substr(6);
    row.replace(row.find("RA1AA"), 5, "RA1AB");
    log::CommitRow(At(1).p(), row, 2);
    Run();
    EXPECT_TRUE(At(2).Dupe("RA1AB"));
    EXPECT_FALSE(At(2).Dupe("RA1AA"));
    log::DeleteLastQso(At(1).p());
    Run();
    EXPECT_FALSE(At(2).Dupe("RA1AB"));
    ExpectTotals(At(2).Total(), 1, 12, 10, 50, 50);
    ExpectSameTotals(At(1).Total(), At(2).Total());
    log::UndeleteLastQso(At(1).p());
    Run();
    EXPECT_TRUE(At(2).Dupe("RA1AB"));
    ExpectSameTotals(At(1).Total(), At(2).Total());
    ExpectSameTotals(At(2).Total(), MergedTotals(At(2)));
    ExpectNumbersNeverReused();
}

TEST_F(Station, ARestartSendsWhatTheStreamLacksAndNeverReusesANumber) {
    At(1).LogLive("RA3DA", "3005");
    Run();
    // Cut off, two more QSOs wait in the log; they count at the end of the merged log.
    At(1).link->Cut(true);
    At(1).LogLive("RA1AA", "1002");
    At(1).LogLive("RA4FA", "3010");
    Run(500);
    EXPECT_EQ(At(1).Mark(), "NET?   ");
    EXPECT_EQ(At(1).t.Fg(60, 1), ui::colour::kYellow);
    EXPECT_EQ(At(1).t.Bg(60, 1), ui::colour::kRed);
    EXPECT_EQ(At(1).Total().Qsos, 3);
    EXPECT_EQ(At(2).Total().Qsos, 1);
    // Then the position dies with its events unsent (a publish that timed out may still be
    // stored later: its number is spent). The engine forgets its ids, so a number used again
    // would be stored as a new event.
    std::set<std::string> spent;
    for (const auto& [id, key] : At(1).p().station.InFlight) spent.insert(id);
    ASSERT_EQ(spent.size(), 2u);
    engine.ForgetIds();
    At(1).Restart();
    Run();
    ASSERT_EQ(engine.stream.size(), 3u);
    for (const auto& event : engine.stream) EXPECT_FALSE(spent.contains(event.id)) << event.id;
    ExpectTotals(At(2).Total(), 3, 36, 30, 100, 150);
    ExpectSameTotals(At(1).Total(), At(2).Total());
    ExpectNumbersNeverReused();
    // A restart with everything in the stream sends nothing.
    At(1).Restart();
    Run();
    EXPECT_EQ(engine.stream.size(), 3u);
}

TEST_F(Station, AFullDiskAtAPositionKeepsItsQsosAsTodayAndTheStationGetsThemOnce) {
    At(1).LogLive("RA3DA", "3005");
    Run();
    At(1).t.fake.files->Fail("AppendSync", 28 /* ENOSPC */);
    At(1).t.keys().Key(27);  // the operator's key that ends "LOG NOT WRITTEN"
    At(1).LogLive("RA1AA", "1002");
    Run(500);
    // As without a station: counted, listed, the file behind by one and tried again.
    EXPECT_EQ(At(1).p().log.Behind, 1u);
    EXPECT_EQ(At(1).Total().Qsos, 2);
    // The others know of it at once (a dupe there too), as of every QSO the screen counts.
    EXPECT_EQ(engine.stream.size(), 2u);
    EXPECT_TRUE(At(2).Dupe("RA1AA"));
    At(1).t.fake.files->Heal();
    At(1).p().clock().Delay(1000);
    log::RetryEachSecond(At(1).p());  // as the clock's next second does
    Run();
    EXPECT_EQ(At(1).p().log.Behind, 0u);
    EXPECT_EQ(engine.stream.size(), 2u);
    EXPECT_EQ(At(2).Total().Qsos, 2);
    ExpectSameTotals(At(1).Total(), At(2).Total());
    ExpectNumbersNeverReused();
}

TEST_F(Station, APortableQsoHasTheOblastItGotWhereItWasLoggedAtEveryPosition) {
    // UA9ABC working in 3S, logged at position 2 as UA9ABC/3: read from the call alone it would
    // be in 3A.
    At(2).LogLive("UA9ABC/3S", "3015");
    Run();
    ASSERT_EQ(engine.stream.size(), 1u);
    EXPECT_TRUE(engine.stream[0].payload.ends_with("|UA9ABC/3 22")) << engine.stream[0].payload;
    const auto expectOblast = [&](const char* when) {
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(At(n).p().scoring.OblastWorked[22], 1) << when << ", position " << n;
            EXPECT_EQ(At(n).p().scoring.OblastWorked[11], 0) << when << ", position " << n;
        }
        ExpectSameTotals(At(1).Total(), At(2).Total());
    };
    expectOblast("as it arrived");
    // The whole merged log scored again (an edit does that), and a restart reading the stream.
    scoring::ScoreWholeLogNext(At(1).p());
    At(1).LogLive("RA3DA", "3005");
    Run();
    expectOblast("scored again");
    At(1).Restart();
    Run();
    expectOblast("after a restart");
}

TEST_F(Station, AHistoryTheServersSettleOnAfterAPositionReadAnotherIsReadAgain) {
    At(1).LogLive("RA3DA", "3005");
    At(2).LogLive("RA1AA", "1002");
    Run();
    // Position 1's RA4FA waits while it is cut off; meanwhile position 2's RA9AA is read as the
    // third event by both.
    At(1).link->Cut(true);
    At(1).LogLive("RA4FA", "3010");
    Run(500);
    At(2).LogLive("RA9AA", "4001");
    Run(500);
    ASSERT_EQ(engine.stream.size(), 3u);
    ASSERT_EQ(At(1).p().station.InFlight.size(), 1u);
    // The servers settle on a history in which RA4FA had been stored third (a replica that
    // lagged had served the other one): RA9AA comes fourth. Position 1's publish of RA4FA is then
    // acknowledged as held already.
    const std::string id = At(1).p().station.InFlight.begin()->first;
    link::QsoEvent e;
    e.station = "UA3DX";
    e.position = 1;
    e.number = std::stoull(id.substr(2));
    e.qsoId = At(1).p().log.Ids.lines.back();
    e.record = At(1).p().log.QsoList.back();
    engine.Diverge(3, id, link::EncodeQsoEvent(e));
    At(1).link->Cut(false);
    Run();
    ASSERT_EQ(engine.stream.size(), 4u);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(At(n).Total().Qsos, 4) << n;
        EXPECT_TRUE(At(n).Dupe("RA4FA")) << n;
    }
    ExpectSameTotals(At(1).Total(), At(2).Total());
}

TEST_F(Station, AnEngineThatLostItsLastEventsGetsThemAgain) {
    At(1).LogLive("RA3DA", "3005");
    At(2).LogLive("RA1AA", "1002");
    Run();
    At(1).LogLive("RA4FA", "3010");
    Run();
    ASSERT_EQ(engine.stream.size(), 3u);
    engine.LoseTail(2);  // every server's power cut
    Run();
    EXPECT_EQ(engine.stream.size(), 3u);  // both sent again
    ExpectTotals(At(2).Total(), 3, 36, 30, 100, 150);
    ExpectSameTotals(At(1).Total(), At(2).Total());
    ExpectNumbersNeverReused();
}

TEST_F(Station, RepeatedPlantedAndForeignEventsChangeNothingAndAreNamedOnce) {
    At(1).LogLive("RA3DA", "3005");
    Run();
    const auto first = engine.stream.front();
    engine.Append(first.id, first.payload);  // the duplicate window long gone
    engine.Append("7-1", "no event at all");
    std::string foreign = first.payload;
    foreign.replace(foreign.find("UA3DX"), 5, "UA9XX");
    engine.Append("1-99", foreign);
    Run();
    ExpectTotals(At(2).Total(), 1, 12, 10, 50, 50);
    EXPECT_EQ(At(2).t.Text(55, 21, 26), " NET: 1-99 of another sta ");
    EXPECT_EQ(At(2).p().station.Refused, (std::vector<std::string>{"7-1", "1-99"}));
}

TEST_F(Station, TheMarkCountsThePositionsAndMissesOneAfterFifteenSeconds) {
    Run(200);
    EXPECT_EQ(At(1).Mark(), "NET 2/2");
    EXPECT_EQ(At(1).t.Fg(60, 1), ui::colour::kLightCyan);
    At(2).link->Cut(true);
    Run(platform::kStationPresenceMs - 1000);
    EXPECT_EQ(At(1).Mark(), "NET 2/2");
    Run(2000);
    EXPECT_EQ(At(1).Mark(), "NET 1/2");
    engine.SetDown(true, At(1).p().clock().MonotonicMs());
    Run(200);
    EXPECT_EQ(At(1).Mark(), "NET?   ");
}

// While the cluster runs its mark stands just before the help hint: the station's goes left of it.
TEST_F(Station, WithTheClusterRunningTheMarkStandsLeftOfTheClustersMark) {
    At(1).p().cluster.Active = true;
    Run(200);
    EXPECT_EQ(At(1).t.Text(ui::kClusterMarkColumn - 8, 1, 7), "NET 2/2");
    EXPECT_EQ(At(1).t.Text(ui::kClusterMarkColumn, 1, 4), "    ");
    EXPECT_EQ(At(2).Mark(), "NET 2/2");
}

TEST_F(Station, AnEngineThatRefusesThePositionIsNamedOnce) {
    engine.token = "another";
    Run(200);
    EXPECT_EQ(At(1).Mark(), "NET?   ");
    EXPECT_EQ(At(1).t.Text(55, 21, 25), " NET: token refused      ");
    EXPECT_EQ(At(1).p().station.Refused, std::vector<std::string>{"engine"});
}

TEST(StationOff, WithoutTheSectionNothingFollowsTheLog) {
    Contest c({}, 1);
    c.t.p().platform.station = nullptr;
    operating::PrepareStation(c.t.p());
    operating::StartStation(c.t.p());
    c.LogLive("RA3DA", "3005");
    operating::FollowLog(c.t.p());
    operating::StationTick(c.t.p());
    EXPECT_FALSE(c.t.p().log.FollowChanges);
    EXPECT_FALSE(c.t.p().station.Active);
    EXPECT_FALSE(c.t.fake.FileExists("UA3DX.qev"));
    EXPECT_EQ(c.t.Text(60, 1, 8), std::string(8, ' '));
}

}  // namespace
}  // namespace kelp::testing

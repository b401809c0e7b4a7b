// The contest periods at a multi-operator station: a new period started at one position (Alt+P,
// Y to the NEW PERIOD question) is an event of the stream and starts at every position, at its
// place in the stream; the hours alone start none, and a restart gives the same totals.
#include <gtest/gtest.h>

#include "operating/help.h"
#include "operating/station_fixture.h"
#include "scoring/station_score.h"

namespace kelp::testing {
namespace {

void StartNewPeriod(Position& at) {
    at.t.keys().Type("Y");
    ASSERT_TRUE(operating::OfferNewPeriod(at.p()));
}

std::size_t PeriodEvents(const FakeStationEngine& engine) {
    std::size_t n = 0;
    for (const auto& event : engine.stream)
        if (event.payload.find("|period|") != std::string::npos) ++n;
    return n;
}

TEST_F(Station, ANewPeriodAtOnePositionStartsAtEveryPositionAndStaysAfterARestart) {
    At(1).LogLive("RA3DA", "3005");
    Run();
    ASSERT_TRUE(At(2).Dupe("RA3DA"));
    StartNewPeriod(At(1));
    EXPECT_FALSE(At(1).Dupe("RA3DA"));
    // Logged at once, before the period came back from the stream: in the new period.
    At(1).LogLive("RA1AA", "1002");
    Run();
    EXPECT_EQ(PeriodEvents(engine), 1u);
    EXPECT_FALSE(At(2).Dupe("RA3DA")) << "the new period starts at position 2 too";
    EXPECT_TRUE(At(2).Dupe("RA1AA"));
    At(2).LogLive("RA3DA", "3005");
    Run();
    EXPECT_TRUE(At(1).Dupe("RA3DA"));
    const rules::Totals live = At(1).Total();
    ExpectTotals(live, 3, 36, 20, 150, 100);
    ExpectSameTotals(At(2).Total(), live);
    ExpectSameTotals(MergedTotals(At(2)), live);
    // The whole merged log scored again keeps the period where the stream has it.
    for (int n = 1; n <= 2; ++n) scoring::ScoreWholeLogNext(At(n).p());
    Run();
    for (int n = 1; n <= 2; ++n) ExpectSameTotals(At(n).Total(), live);
    for (int n = 1; n <= 2; ++n) At(n).Restart();
    Run();
    for (int n = 1; n <= 2; ++n) {
        ExpectSameTotals(At(n).Total(), live);
        EXPECT_TRUE(At(n).Dupe("RA3DA")) << n;
    }
    EXPECT_EQ(PeriodEvents(engine), 1u) << "nothing sent again";
    ExpectNumbersNeverReused();
}

TEST_F(Station, ANewPeriodWithNoQsoAfterItResetsTheOthersAtOnce) {
    At(2).LogLive("RA3DA", "3005");
    Run();
    StartNewPeriod(At(1));
    Run();
    EXPECT_FALSE(At(2).Dupe("RA3DA"));
    // Position 2 logs in the new period; both agree, and so does a rescore.
    At(2).LogLive("RA3DA", "3005");
    Run();
    ExpectTotals(At(1).Total(), 2, 24, 10, 100, 50);
    ExpectSameTotals(At(2).Total(), At(1).Total());
    ExpectSameTotals(MergedTotals(At(1)), At(1).Total());
}

TEST_F(Station, ANewPeriodTheStreamNeverGotIsSentAgainBeforeItsQsoAfterARestart) {
    At(1).link->Cut(true);
    At(1).LogLive("RA3DA", "3005");
    StartNewPeriod(At(1));
    At(1).LogLive("RA3DA", "3005");
    Run(500);
    const rules::Totals live = At(1).Total();
    ExpectTotals(live, 2, 24, 10, 100, 50);
    // The program ends before the engine got any of it; started again, it sends it all.
    At(1).Restart();
    Run();
    EXPECT_EQ(PeriodEvents(engine), 1u);
    for (int n = 1; n <= 2; ++n) ExpectSameTotals(At(n).Total(), live);
    ExpectSameTotals(MergedTotals(At(2)), live);
    // Once more: the stream holds it now, nothing goes out again.
    const std::size_t events = engine.stream.size();
    At(1).Restart();
    Run();
    EXPECT_EQ(engine.stream.size(), events);
    ExpectSameTotals(At(1).Total(), live);
}

// Positions' QSOs interleave in the stream: an hour lower than the QSO before, even across
// midnight, starts no period unless a position started one.
TEST_F(Station, TheHoursAloneStartNoPeriodInTheMergedLog) {
    const struct {
        const char* first;
        const char* second;
    } cases[] = {{"12", "11"}, {"23", "00"}};
    for (const auto& c : cases) {
        At(1).p().time.HourText = c.first;
        At(1).LogLive(c.first[0] == '1' ? "RA3DA" : "RA3DB", "3005");
        Run();
        At(2).p().time.HourText = c.second;
        At(2).LogLive(c.first[0] == '1' ? "RA3DA" : "RA3DB", "3005");
        Run();
        for (int n = 1; n <= 2; ++n) {
            scoring::ScoreWholeLogNext(At(n).p());
            At(n).Turn();
        }
        EXPECT_EQ(At(1).p().log.QsoList.back().find(" -  "), std::string::npos);
        EXPECT_NE(At(2).p().log.QsoList.back().find(" -   "), std::string::npos)
            << c.first << " then " << c.second << ": a dupe";
        ExpectSameTotals(At(1).Total(), At(2).Total());
        ExpectSameTotals(MergedTotals(At(1)), At(1).Total());
    }
    ExpectTotals(At(1).Total(), 4, 24, 20, 50, 50);
}

}  // namespace
}  // namespace kelp::testing

// The rate after a delete, an undelete or a change in the log editor is the rate of the log as
// it now stands: the QSOs logged in this minute stay counted, a deleted one leaves the count,
// and the clock's next redraw within the minute does not move the rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/editor.h"
#include "log/log_fixtures.h"
#include "log/undelete.h"
#include "operating/clock.h"
#include "scoring/rate.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// At 12:05:30 on FEB.02.2002: four QSOs at 12:00 and eight in this minute, counted as live
// logging counts them; the display shows 24, the rate of 11:55 to 12:04.
struct RateContest {
    RateContest() : c(Qsos(), 13) {
        auto& p = c.t.p();
        p.setup.LoggingMode = ui::kOperating;
        c.t.fake.clock.Set(platform::DateTime{2002, 2, 2, 12, 5, 30});
        p.time.LastHour = 12;
        p.time.LastMinute = 5;
        p.time.MinuteSlot = 6;
        p.scoring.MinuteCounters.fill(0);
        p.scoring.MinuteCounters[1] = 4;
        p.scoring.MinuteCounters[6] = 8;
        p.scoring.Rate = 24;
        p.console.ForceClockRedraw = 0;
    }
    static std::vector<std::string> Qsos() {
        std::vector<std::string> qsos;
        for (int i = 1; i <= 12; ++i)
            qsos.push_back(Record(Numbered(i), "3005", "14",
                                  "20" + std::string(i < 10 ? "0" : "") + std::to_string(i),
                                  i <= 4 ? "12:00" : "12:05"));
        return qsos;
    }
    Program& p() { return c.t.p(); }
    int Shown() { return std::stoi(c.t.Text(20, 2, 5)); }
    // The clock's tick now, then at the next minute.
    std::pair<int, int> RatesNowAndNextMinute() {
        operating::ClockTick(p());
        const int now = p().scoring.Rate;
        c.t.fake.clock.Set(platform::DateTime{2002, 2, 2, 12, 6, 0});
        operating::ClockTick(p());
        return {now, p().scoring.Rate};
    }
    Contest c;
};

TEST(RateAfterEdit, DeleteAndUndeleteCountTheLogAsItNowStands) {
    RateContest r;
    log::DeleteLastQso(r.p());
    EXPECT_EQ(r.p().scoring.MinuteCounters[6], 7);
    EXPECT_EQ(r.p().scoring.MinuteCounters[1], 4);
    EXPECT_EQ(r.Shown(), 24);
    // The redraw within the minute keeps the rate; at 12:06 the seven QSOs of 12:05 count.
    EXPECT_EQ(r.RatesNowAndNextMinute(), (std::pair<int, int>{24, 66}));

    RateContest again;
    log::DeleteLastQso(again.p());
    log::UndeleteLastQso(again.p());
    EXPECT_EQ(again.p().scoring.MinuteCounters[6], 8);
    EXPECT_EQ(again.RatesNowAndNextMinute(), (std::pair<int, int>{24, 72}));
}

// A QSO of this minute moved to 11:58 in the editor: it leaves this minute's count and joins
// the rate shown now; one of another day counts nowhere.
TEST(RateAfterEdit, AnEditedTimeMovesTheQsoToItsMinute) {
    RateContest r;
    r.p().log.QsoList[11] = Record("Q12", "3005", "14", "2012", "11:58");
    r.p().log.QsoList[10] = "FEB.01" + r.p().log.QsoList[10].substr(6);
    scoring::RecountRate(r.p());
    EXPECT_EQ(r.p().scoring.MinuteCounters[6], 6);
    EXPECT_EQ(r.p().scoring.MinuteCounters[9], 1);
    EXPECT_EQ(r.Shown(), 30);
    EXPECT_EQ(r.RatesNowAndNextMinute(), (std::pair<int, int>{30, 66}));
}

}  // namespace
}  // namespace kelp::testing

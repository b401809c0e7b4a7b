// A contest logged live reads back from its log with the same awards, line for line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/load_log.h"
#include "log/log_file.h"
#include "log/logging.h"
#include "platform/platform.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/worked.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::TestProgram;

// The live program and the replaying one both start from this state, so a difference in awards can
// only come from the path the contacts take, not from the setup.
struct Station : TestProgram {
    Station() {
        BuildOblastTables(p());
        LoadExceptions(p());
        p().setup.OwnCall = "RA3AA";
        p().setup.Mode = ui::kModeCw;
        p().time.DateText = "FEB.02";
        p().time.YearText = "2002";
    }
};

struct LiveQso {
    const char* time;  // HH:MM
    int band;
    const char* call;
    const char* number;
};

TEST(LiveAgainstReplay, LoggedContestReadsBackWithTheSameAwards) {
    const LiveQso qsos[] = {
        {"10:00", 4, "UA3DX", "2001"},     {"10:01", 4, "UA1ABC/3A", "2002"},
        {"10:02", 4, "UA1ABC/3A", "2003"},  // the portable station again: a dupe
        {"10:03", 5, "UA1ABC/3A", "2004"},  // on another band: no second QRA award
        {"10:04", 4, "DL1ABC", "5991"},    {"10:05", 4, "UA3DX", "2005"},  // dupe
        {"09:00", 4, "UA3DX", "2006"},  // a new period reopens it
        {"09:01", 4, "UA1ABC/3", "2007"},
    };
    Station live;
    Program& p = live.p();
    live.fake.WriteFile(log::LogFileName(p), "");  // the log as the session opened it
    // 73 is above every hour of the day and stands for "no contact yet". The first contact is also
    // below it, so the condition has to test for 73 as well.
    int lastHour = 73;
    for (const LiveQso& q : qsos) {
        const std::string time = q.time;
        const int hour = std::stoi(time.substr(0, 2));
        // An hour that goes backwards, here 09 after 10, starts a new period. The reset has to
        // come before LogQso, or UA3DX at 09:00 would still be a dupe.
        if (hour < lastHour && lastHour != 73) PeriodReset(p, false);  // the operator said yes
        lastHour = hour;
        p.time.HourText = time.substr(0, 2);
        p.time.MinuteText = time.substr(3, 2);
        p.setup.Band = static_cast<std::uint8_t>(q.band);
        p.setup.SentExchange = "2001";
        p.entry.CallField = q.call;
        p.entry.NumberField = q.number;
        log::LogQso(p);
    }
    const std::string written = live.fake.ReadFile(log::LogFileName(p));
    const std::vector<std::string> lines = platform::SplitLines(written);
    ASSERT_EQ(lines.size(), std::size(qsos));
    EXPECT_EQ(lines[2].substr(29, 10), "UA1ABC/3  ") << "the dupe is logged in the short form";
    EXPECT_EQ(lines[2].substr(57), " -            ");
    // UA3DX and the portable station earn 10 each, once. Their later contacts on another band or
    // in the new period add nothing.
    EXPECT_EQ(p.scoring.Total.QraPoints, 20);

    Station again;
    Program& r = again.p();
    // The state is carried from line to line. Nothing here calls PeriodReset, so ReplayLine has to
    // notice the step from 10 to 09 itself.
    log::ReplayState state;
    for (const std::string& line : lines) {
        ASSERT_TRUE(rules::IsQsoLine(line)) << line;
        log::ReplayLine(r, line, state);
    }
    EXPECT_EQ(platform::SplitLines(state.newLog), lines);
    // Comparing band by band also catches points credited to the wrong band, which equal grand
    // totals would hide.
    for (int band = 1; band <= 6; ++band) {
        SCOPED_TRACE(band);
        const Totals& a = p.scoring.BandTotals[band];
        const Totals& b = r.scoring.BandTotals[band];
        EXPECT_EQ(a.Qsos, b.Qsos);
        EXPECT_EQ(a.QsoPoints, b.QsoPoints);
        EXPECT_EQ(a.QraPoints, b.QraPoints);
        EXPECT_EQ(a.ZonePoints, b.ZonePoints);
        EXPECT_EQ(a.OblastPoints, b.OblastPoints);
    }
}

}  // namespace
}  // namespace kelp::scoring

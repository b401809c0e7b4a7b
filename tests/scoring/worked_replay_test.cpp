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
    int lastHour = 73;
    for (const LiveQso& q : qsos) {
        const std::string time = q.time;
        const int hour = std::stoi(time.substr(0, 2));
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
    EXPECT_EQ(p.scoring.Total.QraPoints, 20);

    Station again;
    Program& r = again.p();
    log::ReplayState state;
    for (const std::string& line : lines) {
        ASSERT_TRUE(rules::IsQsoLine(line)) << line;
        log::ReplayLine(r, line, state);
    }
    EXPECT_EQ(platform::SplitLines(state.newLog), lines);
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

// A replay between BeginReplay and EndReplay leaves the table, the marks and the totals just
// as scoring the QSOs one by one into the sorted table does: known calls (one of them twice),
// calls worked again on the same and on other bands, a new period in the middle.
TEST(BeginReplay, GivesTheTableOfInsertingOneByOne) {
    const char* known[] = {"RA3AB", "UA3DX", "UA3DX", "UA9AA"};
    struct Replayed {
        const char* call;
        int band;
        bool newPeriod;
    };
    const Replayed qsos[] = {{"UA9ZZ", 4, false}, {"UA3DX", 4, false}, {"RA1AA", 5, false},
                             {"UA9ZZ", 4, false}, {"UA9ZZ", 5, false}, {"RZ3AA", 4, true},
                             {"UA9ZZ", 4, false}, {"RA3AB", 2, false}, {"UA0AAA", 1, false}};
    auto run = [&](bool hashed) {
        Station s;
        Program& p = s.p();
        for (const char* call : known) {
            WorkedRecord r;
            r.fill(' ');
            std::copy_n(call, std::char_traits<char>::length(call), r.begin());
            r[17] = '*';
            p.scoring.WorkedTable.push_back(r);
        }
        if (hashed) rules::BeginReplay(p.scoring);
        for (const Replayed& q : qsos) {
            if (q.newPeriod) PeriodReset(p, false);
            ScoreReplayedQso(p, q.call, "2001 ", q.band);
        }
        if (hashed) rules::EndReplay(p.scoring);
        std::vector<std::string> texts;
        for (const WorkedRecord& r : p.scoring.WorkedTable) texts.emplace_back(r.begin(), r.end());
        texts.push_back(std::to_string(p.scoring.Total.QraPoints) + " " +
                        std::to_string(p.scoring.Total.ZonePoints));
        return texts;
    };
    EXPECT_EQ(run(true), run(false));
    // After the replay the table is searched as before.
    Station s;
    rules::BeginReplay(s.p().scoring);
    ScoreReplayedQso(s.p(), "UA9ZZ", "2001 ", 4);
    ScoreReplayedQso(s.p(), "RA1AA", "2001 ", 4);
    rules::EndReplay(s.p().scoring);
    std::size_t position = 9;
    EXPECT_TRUE(FindWorked(s.p(), "UA9ZZ     ", position));
    EXPECT_EQ(position, 1u);
    EXPECT_FALSE(FindWorked(s.p(), "UA3AA     ", position));
    EXPECT_EQ(position, 1u);
}

}  // namespace
}  // namespace kelp::scoring

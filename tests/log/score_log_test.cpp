// The rules' scorer of a log text against the program's own reading of the same log at
// start-up: the same awards on every QSO and the same totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/load_fixtures.h"
#include "rules/log_score.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/points.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

using namespace load_fixtures;

constexpr std::string_view kPoints = "12 11 12 13 16 19 23\r\n12 11 12 13 5 19 23\r\n";
constexpr std::string_view kExceptions = "UA1AB/3 22\r\nRA9 70\r\n";

std::string Awards(const rules::PointTexts& points) {
    std::string text;
    for (const auto& p : points) text += "[" + p.Str() + "]";
    return text;
}

void ExpectSameTotals(const rules::Totals& a, const rules::Totals& b, const std::string& what) {
    EXPECT_EQ(a.Qsos, b.Qsos) << what;
    EXPECT_EQ(a.QsoPoints, b.QsoPoints) << what;
    EXPECT_EQ(a.QraPoints, b.QraPoints) << what;
    EXPECT_EQ(a.ZonePoints, b.ZonePoints) << what;
    EXPECT_EQ(a.OblastPoints, b.OblastPoints) << what;
}

// Loads the log as the program does at start-up and scores its text with the rules alone.
void ExpectSameScore(const std::string& name, const std::string& log) {
    TestProgram t;
    auto& p = t.p();
    t.fake.WriteFile("Points.lst", std::string(kPoints));
    t.fake.WriteFile("Exceptions.lst", std::string(kExceptions));
    p.setup.OwnZone = 2;
    scoring::LoadPoints(p);
    scoring::LoadExceptions(p);
    // The header's station names the log the session opens; the stored logs are of two.
    t.fake.WriteFile(LogName(), log);
    t.fake.WriteFile("UA3ABC.log", log);
    try {
        StartSession(p);
    } catch (const ScriptEnded&) {
        FAIL() << name << ": the load waited for a key";
    } catch (const ProgramExit& e) {
        FAIL() << name << ": the load ended the program: " << e.report;
    }

    const rules::LogScore score = rules::ScoreLog(log, rules::QsoPointsOfZone(kPoints, 2),
                                                  rules::ParseExceptions(kExceptions));
    ASSERT_EQ(score.qsos.size(), p.log.QsoCount()) << name;
    for (std::size_t i = 0; i < score.qsos.size(); ++i) {
        const std::string& record = p.log.QsoList[i];
        EXPECT_EQ(Awards(score.qsos[i].points), Awards(rules::PointsOfRecord(record)))
            << name << " QSO " << i + 1 << ": " << record;
        EXPECT_EQ(score.qsos[i].call, record.substr(19, 10)) << name << " QSO " << i + 1;
    }
    for (int band = 1; band <= 6; ++band)
        ExpectSameTotals(score.bandTotals[band], p.scoring.BandTotals[band],
                         name + " band " + std::to_string(band));
    ExpectSameTotals(score.total, p.scoring.Total, name + " total");
}

TEST(ScoreLog, ScoresTheStoredLogsAsTheProgramReadsThem) {
    for (const char* name :
         {"log-contest.log", "log-load-new.log", "log-load-old.log", "log-rewrite-band20.log",
          "log-rewrite-deleted.log", "log-rewrite-hours.log"}) {
        ExpectSameScore(name, TestData(name));
    }
}

// Periods, dupes across them, the exceptions, a "?" in a number, hand-edited band names,
// foreign and short lines.
TEST(ScoreLog, ScoresAnAwkwardLogAsTheProgramReadsIt) {
    ExpectSameScore("awkward",
                    Lines(WithHeader({
                        Stored("FEB.02.2002", "14", "22:00", "UA3DQW", "2001", "3005"),
                        Stored("FEB.02.2002", "20", "22:01", "UA3DQW", "2002", "3006"),
                        Stored("FEB.02.2002", "7", "22:02", "UA1AB/3", "2003", "1005"),
                        Stored("FEB.02.2002", "40", "22:03", "RA9XYZ", "2004", "512?"),
                        Stored("FEB.02.2002", "14", "22:04", "DL1ABC", "2005", "599"),
                        std::string(30, ' ') + "FEB.03.2002  14   CW  01:30  UA3DQW  201",
                        Stored("FEB.03.2002", "14", "01:31", "UA3DQW", "2006", "3007"),
                        Stored("FEB.03.2002", "14", "01:32", "UA3DQW", "2007", "3008"),
                        Stored("FEB.03.2002", "28", "00:10", "UA0KAA", "2008", "7001", "SB"),
                        "<END-OF-LOG>",
                    })));
}

}  // namespace
}  // namespace kelp::testing

// What refuses an export (naming the file and line, writing nothing), what only warns, and the
// off-time limit.
#include <gtest/gtest.h>

#include "export/export_fixture.h"

namespace kelp::exports::testing {
namespace {

using kelp::testing::TestData;

// The base name ties the files together: the side files UA3AAA.frq and UA3AAA.prt, the three
// outputs and the start of the expected messages all use it, so they must change with it.
constexpr const char* kLog = "UA3AAA.log";

std::string Header(const std::string& station = "Station  : UA3AAA",
                   const std::string& name = "Ivan") {
    return "<START-OF-HEAD>\r\nContest  : THE GRAND KELP CUP CW CONTEST\r\n" + station +
           "\r\nEntry    : SOAB LOW POWER\r\nName     : " + name +
           "\r\nAddress  : Lenina 1\r\n<END-OF-HEAD>\r\n<START-OF-LOG>\r\n";
}

//          1         2         3         4         5         6         7
// 12345678901234567890123456789012345678901234567890123456789012345678901
const std::string kGood =
    "FEB.02.2002  14   CW  12:00  UA3DX      2001   3005      12  10  50  3D\r\n";

std::vector<ExportKind> AllKinds() {
    return {ExportKind::kCabrillo, ExportKind::kAdif, ExportKind::kSummary};
}

// All three kinds are asked for at once, so a problem that concerns one of them, such as the
// Cabrillo contest value, must also keep the others from being written.
TEST(ExportProblems, RefuseNamingTheLineAndWriteNothing) {
    struct Case {
        const char* what;
        std::string log, frequencies;
        link::CabrilloOptions options;
        const char* problem;
    };
    link::CabrilloOptions badContest;
    badContest.contest = "Kelp cup";
    const Case cases[] = {
        {"no such day",
         Header() + kGood +
             "FEB.30.2002  14   CW  12:01  UA3DX      2002   3005      12  10  50  3D\r\n",
         "",
         {},
         "UA3AAA.log line 10: no date"},
        {"no time",
         Header() + "FEB.02.2002  14   CW  1x:00  UA3DX      2001   3005      12  10  50  3D\r\n",
         "",
         {},
         "UA3AAA.log line 9: no time"},
        {"sent zone no zone",
         Header() + "FEB.02.2002  14   CW  12:00  UA3DX      8001   3005      12  10  50  3D\r\n",
         "",
         {},
         "UA3AAA.log line 9: the sent exchange \"8001\""},
        {"rig frequency wider than its column",
         Header() + kGood,
         "144300000\r\n",
         {},
         "UA3AAA.log line 9: frequency \"144300\" does not fit its 5 columns"},
        {"a call that is not plain ASCII",
         Header() +
             "FEB.02.2002  14   CW  12:00  UA3\xC4X      2001   3005      12  10  50  3D\r\n",
         "",
         {},
         "UA3AAA.log line 9: call"},
        {"no station", Header("Station  :") + kGood, "", {}, "UA3AAA.log: the header has no"},
        {"contest value", Header() + kGood, "", badContest, "UA3AAA.log: the contest \"Kelp cup\""},
    };
    // A new folder for each case, so that no side file or output of an earlier case can be found
    // in a later one.
    for (const Case& c : cases) {
        ExportFolder folder;
        folder.Put(kLog, c.log);
        if (!c.frequencies.empty()) folder.Put("UA3AAA.frq", c.frequencies);
        ExportRequest request = folder.Request(kLog, AllKinds());
        request.cabrillo = c.options;
        const ExportOutcome outcome = WriteExports(folder.files(), request);
        EXPECT_EQ(0u, outcome.problem.find(c.problem)) << c.what << ": " << outcome.problem;
        EXPECT_TRUE(outcome.written.empty()) << c.what;
        for (const char* name : {"UA3AAA.cbr", "UA3AAA.adi", "UA3AAA.sum"})
            EXPECT_FALSE(folder.Has(name)) << c.what << ": " << name;
    }
}

TEST(ExportProblems, AMissingLogIsNamed) {
    ExportFolder folder;
    const ExportOutcome outcome = WriteExports(folder.files(), folder.Request(kLog, AllKinds()));
    EXPECT_EQ("UA3AAA.log: cannot read: No such file or directory", outcome.problem);
}

TEST(ExportProblems, AFailedWriteIsNamed) {
    ExportFolder folder;
    folder.Put(kLog, Header() + kGood);
    // The failure is set for one operation on one file, before the export runs. The log itself can
    // still be read, so the problem reported is that of the write.
    folder.t.fake.files->FailOn("ReplaceAtomic", "UA3AAA.cbr", 28 /* ENOSPC */);
    const ExportOutcome outcome = WriteExports(folder.files(), folder.Request(kLog, AllKinds()));
    EXPECT_EQ(0u, outcome.problem.find("UA3AAA.cbr: cannot write: ")) << outcome.problem;
}

TEST(ExportProblems, ANameThatIsNotAsciiStaysOutOfTheAdifHeader) {
    ExportFolder folder;
    folder.Put(kLog, Header("Station  : UA3AAA", "\x88\xA2\xA0\xAD") + kGood);
    const ExportOutcome outcome = WriteExports(folder.files(), folder.Request(kLog, AllKinds()));
    EXPECT_EQ("", outcome.problem);
    EXPECT_EQ(std::vector<std::string>{"UA3AAA.log: ADIF: the Name is not plain ASCII and is left "
                                       "out of the header"},
              outcome.warnings);
    const std::string adif = folder.Read("UA3AAA.adi");
    // The search covers the whole file and looks for the label, so an empty Name line would fail
    // as well as one with the bytes in it.
    EXPECT_EQ(std::string::npos, adif.find("Name"));
    EXPECT_NE(std::string::npos, adif.find("Address: Lenina 1\r\n"));
    // Cabrillo takes the name's bytes as they are.
    EXPECT_NE(std::string::npos, folder.Read("UA3AAA.cbr").find("NAME: \x88\xA2\xA0\xAD\r\n"));
}

// The last line stops after 62 of the 71 characters of a whole QSO line and has no line end. Its
// call and both exchanges are complete, only the points are cut, yet it must not count. This warns
// and does not refuse: the QSO before it is still exported.
TEST(ExportProblems, ALastLineCutShortIsNoQso) {
    ExportFolder folder;
    folder.Put(kLog,
               Header() + kGood + "FEB.02.2002  14   CW  12:05  UA9AA      2002   51234     5  10");
    const ExportOutcome outcome = WriteExports(folder.files(), folder.Request(kLog, AllKinds()));
    EXPECT_EQ("", outcome.problem);
    ASSERT_EQ(1u, outcome.warnings.size());
    EXPECT_EQ(0u, outcome.warnings[0].find("UA3AAA.log: the last line was cut short"));
    const std::string cabrillo = folder.Read("UA3AAA.cbr");
    EXPECT_EQ(1u, CabrilloQsoTokens(cabrillo).size());
    // Only the whole QSO is scored: 12 + 10 + 50 + 50 with the built-in points of zone 2.
    EXPECT_NE(std::string::npos, cabrillo.find("CLAIMED-SCORE: 122\r\n"));
}

// The span is 2,921,176 * 24 + 11 = 70,108,235 hours, or about 4.2 thousand million minutes. That
// is more than a signed 32-bit number holds, so the minutes need a wider type.
TEST(OffTimes, CountAcrossTheYearsAsFarAsADateGoes) {
    ExportFolder folder;
    folder.Put(kLog,
               Header() + kGood +
                   "DEC.31.9999  14   CW  23:59  UA9AA      2002   5011       5      50    \r\n");
    ASSERT_EQ("", WriteExports(folder.files(), folder.Request(kLog, AllKinds())).problem);
    // 2002-02-02 1200 to 9999-12-31 2359: 2,921,176 days, 11 h 59 min.
    EXPECT_NE(
        std::string::npos,
        folder.Read("UA3AAA.sum").find("  2002-02-02 1200 to 9999-12-31 2359 (70108235 h 59 min)"));
}

TEST(ExportScoring, WhatThePortableRuleLearnedCountsFromItsQsoOn) {
    // The second QSO taught the portable call's oblast (22, 3S); the first had 3A.
    ExportFolder folder;
    // The first QSO scores 12 + 10 + 50 + 50 = 122. The second has no QRA points, but its zone
    // counts again on the other band and 3S is a new oblast: 12 + 50 + 50 = 112, together 234.
    // Were 3S applied to the first QSO too, the second would bring no new oblast and the total
    // would be lower.
    folder.Put(kLog,
               Header() +
                   "FEB.02.2002  14   CW  12:00  RA1AB/3    2001   3001      12  10  50  3A\r\n"
                   "FEB.02.2002  7    CW  12:01  RA1AB/3    2002   3002      12      50  3S\r\n");
    folder.Put("UA3AAA.prt", "\r\nRA1AB/3 22\r\n");
    ASSERT_EQ("", WriteExports(folder.files(), folder.Request(kLog, AllKinds())).problem);
    const std::string summary = folder.Read("UA3AAA.sum");
    EXPECT_NE(std::string::npos, summary.find("  oblasts: 2: 3A 3S\r\n")) << summary;
    EXPECT_NE(std::string::npos, folder.Read("UA3AAA.cbr").find("CLAIMED-SCORE: 234\r\n"));
}

TEST(ExportScoring, AHourGoingBackOnALineCutShortStillStartsAPeriod) {
    // The middle line is too short to be a QSO, but its hour counts, as it does when the
    // program reads the log back: the QSO after it is in the second period.
    const std::string text =
        Header() +
        "FEB.02.2002  14   CW  23:50  UA3DX      2001   3005      12  10  50  3D\r\n"
        "FEB.03.2002  14   CW  00:05" +
        std::string(30, ' ') + "\r\n" +
        "FEB.03.2002  14   CW  00:10  UA3DX      2002   3006      12  10  50  3D\r\n";
    std::string problem;
    // The log is read directly, since the period is checked on the QSOs themselves and not in an
    // exported file. The hours run 23, 00, 00: only one step goes back, so the last QSO is in
    // period 2 and not 3.
    const ExportLog log = ReadExportLog(text, "", ScoringTables{}, problem);
    ASSERT_EQ("", problem);
    // Two QSOs show that the short line is not listed, which makes index 1 the QSO of 00:10. It
    // must hold before the indexing below.
    ASSERT_EQ(2u, log.qsos.size());
    EXPECT_EQ(1, log.qsos[0].period);
    EXPECT_EQ(2, log.qsos[1].period);
}

// With a header and no QSO there is no first or last time to measure between; the exports must
// still succeed and give zeros.
TEST(ExportProblems, AnEmptyLogStillClaimsAScore) {
    ExportFolder folder;
    folder.Put(kLog, Header());
    const ExportOutcome outcome = WriteExports(folder.files(), folder.Request(kLog, AllKinds()));
    EXPECT_EQ("", outcome.problem);
    EXPECT_NE(std::string::npos, folder.Read("UA3AAA.cbr").find("CLAIMED-SCORE: 0\r\n"));
    EXPECT_NE(std::string::npos, folder.Read("UA3AAA.sum").find("Operating time: 0 h 0 min\r\n"));
}

TEST(OffTimes, AGapCountsFromTheLimitOn) {
    struct Case {
        int minMinutes;
        const char* line;
    };
    // The fixture's gaps are 36 minutes and 11 h 15 min.
    const Case cases[] = {{36, "Off-times of at least 36 minutes: 2"},
                          {37, "Off-times of at least 37 minutes: 1"},
                          {676, "Off-times of at least 676 minutes: 0"}};
    // A gap as long as the limit counts. The two gaps are 36 and 11 * 60 + 15 = 675 minutes: a
    // limit of 36 takes both, 37 only the long one, and 676 is one minute more than the longest.
    for (const Case& c : cases) {
        ExportFolder folder;
        folder.Put("UA3ABC-P.log", TestData("export-contest.log"));
        folder.Put("Points.lst", TestData("export-contest-points.lst"));
        ExportRequest request = folder.Request("UA3ABC-P.log", {ExportKind::kSummary});
        request.exports.minOffMinutes = c.minMinutes;
        EXPECT_EQ("", WriteExports(folder.files(), request).problem);
        EXPECT_NE(std::string::npos, folder.Read("UA3ABC-P.sum").find(c.line)) << c.line;
    }
}

}  // namespace
}  // namespace kelp::exports::testing

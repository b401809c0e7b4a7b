// The exports written by a confirmed quit, after the score table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "export/export_files.h"
#include "operating/quit.h"
#include "rules/points_table.h"
#include "support/harness.h"

namespace kelp {
namespace {

using testing::CatchExit;
using testing::ExitResult;
using testing::TestData;
using testing::TestProgram;

// Confirms a quit on the fake file system and checks what it leaves behind: the exit code, the
// text told at the exit, the three exports and the HTML report. The fixture lays out the contest's
// log, points and frequencies; a test may then change Options.ini or the frequency file before it
// calls Quit. That order matters, because the exports are made within that one call.
constexpr const char* kLog = "UA3ABC-P.log";
constexpr const char* kExports[] = {"UA3ABC-P.cbr", "UA3ABC-P.adi", "UA3ABC-P.sum"};

// The fixture contest as the log stands before the quit: no trailer yet.
struct QuitTest : ::testing::Test {
    TestProgram t;
    QuitTest() {
        t.p().setup.OwnCall = "UA3ABC/P";
        t.p().scoring.QsoPoints = rules::QsoPointsOfZone(TestData("export-contest-points.lst"), 2);
        const std::string log = TestData("export-contest.log");
        t.fake.WriteFile(kLog, log.substr(0, log.find("<END-OF-LOG>")));
        t.fake.WriteFile("UA3ABC-P.frq", TestData("export-contest.frq"));
    }
    ExitResult Quit() {
        // The answer has to be waiting in the keyboard before ConfirmQuit runs, as the call does
        // not return to the test in between.
        t.keys().Type("Y");
        return CatchExit([&] { operating::ConfirmQuit(t.p()); });
    }
};

TEST_F(QuitTest, TheThreeFilesFollowTheScoreTable) {
    const ExitResult r = Quit();
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(0, r.code);
    EXPECT_EQ("", r.report);
    const auto& ops = t.fake.files->log;
    const auto table = std::find(ops.begin(), ops.end(), std::string("AppendSync ") + kLog);
    for (const char* name : kExports) {
        const auto written =
            std::find(ops.begin(), ops.end(), std::string("ReplaceAtomic ") + name);
        // This also fails when the score table was never appended: table is then end(), and no
        // position in the log of operations lies beyond it.
        EXPECT_TRUE(table < written && written != ops.end()) << name;
    }
    std::string golden = TestData("export-contest-a.cbr");
    const std::string created = "CREATED-BY: KELP ";
    // The golden file holds a version of five characters here; the running program's own takes its
    // place, so a new version does not break the comparison.
    golden.replace(golden.find(created) + created.size(), 5, exports::ProgramVersion());
    EXPECT_EQ(golden, t.fake.ReadFile("UA3ABC-P.cbr"));
    EXPECT_EQ(TestData("export-contest.sum"), t.fake.ReadFile("UA3ABC-P.sum"));
}

TEST_F(QuitTest, TheReportComesWithThem) {
    const ExitResult r = Quit();
    EXPECT_EQ("", r.report);
    EXPECT_NE(std::string::npos, t.fake.ReadFile("UA3ABC-P.html").find("<svg"));
}

TEST_F(QuitTest, ReportNoLeavesOutOnlyTheReport) {
    t.fake.WriteFile("Options.ini", "[export]\nreport = no\n");
    const ExitResult r = Quit();
    EXPECT_EQ("", r.report);
    EXPECT_FALSE(t.fake.FileExists("UA3ABC-P.html"));
    for (const char* name : kExports) EXPECT_TRUE(t.fake.FileExists(name)) << name;
}

TEST_F(QuitTest, AtQuitNoWritesNone) {
    t.fake.WriteFile("Options.ini", "[export]\nat_quit = no\n");
    const ExitResult r = Quit();
    EXPECT_EQ(0, r.code);
    EXPECT_EQ("", r.report);
    for (const char* name : kExports) EXPECT_FALSE(t.fake.FileExists(name)) << name;
    EXPECT_FALSE(t.fake.FileExists("UA3ABC-P.html"));
}

TEST_F(QuitTest, OnlyTheExportsOptionsAreTold) {
    t.fake.WriteFile("Options.ini", "[cabrillo]\nlayout = C\n[rig]\npoll_ms = 1\n");
    const ExitResult r = Quit();
    EXPECT_EQ(0, r.code);
    EXPECT_EQ(0u, r.report.find("kelp: Options.ini line 2: [cabrillo] layout: ")) << r.report;
    EXPECT_EQ(std::string::npos, r.report.find("[rig]")) << r.report;
    EXPECT_TRUE(t.fake.FileExists("UA3ABC-P.cbr"));
}

TEST_F(QuitTest, AProblemOfTheLogIsToldAfterTheEndAndWritesNothing) {
    t.fake.files->Erase("UA3ABC-P.frq");
    t.fake.WriteFile("UA3ABC-P.frq", "144300000\r\n");
    const ExitResult r = Quit();
    EXPECT_EQ(0, r.code);
    EXPECT_EQ(0u, r.report.find("kelp: the exports were not written: UA3ABC-P.log line 19: "))
        << r.report;
    // The failed export does not hold up the quit: the log still gets its end mark and the exit
    // code stays 0.
    EXPECT_NE(std::string::npos, t.fake.ReadFile(kLog).find("<END-OF-FILE>"));
    for (const char* name : kExports) EXPECT_FALSE(t.fake.FileExists(name)) << name;
}

}  // namespace
}  // namespace kelp

// Whole-program runs: the QSOs logged in one run come back after a restart, and the contest
// goes on where it stopped.
#include <string>

#include "platform/platform.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

std::string QsoLines(const std::string& log) {
    const std::size_t start = log.find("<START-OF-LOG>\r\n");
    const std::size_t end = log.find("<END-OF-LOG>");
    return log.substr(start + 16, end == std::string::npos ? std::string::npos : end - start - 16);
}

TEST(Restart, LoggedQsosComeBackAndTheContestGoesOn) {
    TestProgram first;
    FirstStartInSb(first.keys());
    first.keys().Type("UA3DQW 005").Key(keys::kEnter).Type("RA9ABC 012").Key(keys::kEnter);
    first.keys().Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(first), 0) << first.Dump();
    const std::string log = first.fake.ReadFile("UA3DX.log");
    ASSERT_EQ(first.p().log.QsoCount(), 2u) << log;

    // The restart takes the previous setup over; the dupe check knows the old QSOs. Keys typed
    // while the log is read are dropped, so the next QSO is typed a second later.
    TestProgram t;
    t.fake.WriteFile("KELP.ini", first.fake.ReadFile("KELP.ini"));
    t.fake.WriteFile("UA3DX.log", log);
    t.keys().Key(keys::kCtrlEnter).Type("Y").After(1000).Type("UA3DQW 006").Key(keys::kEnter);
    EXPECT_EQ(RunScenario(t), -1) << t.Dump();

    EXPECT_EQ(t.fake.ReadFile("UA3DX.bak"), log);
    const std::string rebuilt = t.fake.ReadFile("UA3DX.log");
    EXPECT_EQ(rebuilt.find("<END-OF-LOG>"), std::string::npos) << rebuilt;
    const std::string before = QsoLines(log);
    ASSERT_EQ(QsoLines(rebuilt).substr(0, before.size()), before) << rebuilt;
    ASSERT_EQ(t.p().log.QsoCount(), 3u) << rebuilt;
    EXPECT_EQ(t.p().log.QsoList[2].substr(19, 10), "UA3DQW    ");
    EXPECT_EQ(t.p().log.QsoList[2].substr(30, 5), "2003 ") << "the serial goes on";
    EXPECT_EQ(t.p().log.QsoList[2].substr(42, 2), " -") << "a dupe of the first run's QSO";
}

// KELP.ini of the first start with another third line.
std::string WithExchangeLine(const std::string& ini, const std::string& line) {
    auto lines = platform::SplitLines(ini);
    lines.at(2) = line;
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

// The previous setup taken over with Ctrl+Enter skips the own-zone prompt, but not the points
// of the stored own zone: the replayed QSO and the new one both score from its row.
TEST(Restart, TheShortcutScoresWithThePointsRowOfTheStoredZone) {
    TestProgram first;
    FirstStartInSb(first.keys());
    first.keys().Type("UA3DQW 005").Key(keys::kEnter).Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(first), 0) << first.Dump();
    ASSERT_EQ(first.p().log.QsoList.at(0).substr(42, 2), "11");

    TestProgram t;
    t.fake.WriteFile("KELP.ini", WithExchangeLine(first.fake.ReadFile("KELP.ini"), "3010"));
    t.fake.WriteFile("UA3DX.log", first.fake.ReadFile("UA3DX.log"));
    t.fake.WriteFile("Points.lst", "1 1 1 1 1 1 1\r\n2 2 2 2 2 2 2\r\n5 5 5 5 5 5 5\r\n");
    t.keys().Key(keys::kCtrlEnter).After(1000).Type("RA3DAA 007").Key(keys::kEnter);
    EXPECT_EQ(RunScenario(t), -1) << t.Dump();
    ASSERT_EQ(t.p().log.QsoCount(), 2u);
    EXPECT_EQ(t.p().log.QsoList[0].substr(42, 2), "5 ") << "the replayed QSO";
    EXPECT_EQ(t.p().log.QsoList[1].substr(42, 2), "5 ") << "the new QSO";
    EXPECT_EQ(t.p().scoring.Total.QsoPoints, 10u);
}

// The same shortcut with Points.lst missing shows the missing-file box; N there ends the run.
TEST(Restart, TheShortcutWarnsOfAMissingPointsFile) {
    TestProgram first;
    FirstStartInSb(first.keys());
    first.keys().Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(first), 0) << first.Dump();

    TestProgram t;
    t.fake.WriteFile("KELP.ini", first.fake.ReadFile("KELP.ini"));
    t.fake.WriteFile("UA3DX.log", first.fake.ReadFile("UA3DX.log"));
    t.keys().Key(keys::kCtrlEnter).Type("N");
    EXPECT_EQ(RunScenario(t), 0) << t.Dump();
    EXPECT_FALSE(t.fake.FileExists("UA3DX.bak")) << "ended before the log was opened";
}

// With the prompt skipped, the stored exchange gives the serial as well as the zone.
TEST(Restart, TheShortcutSendsTheStoredSerial) {
    TestProgram first;
    FirstStartInSb(first.keys());
    first.keys().Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(first), 0) << first.Dump();

    struct Case {
        const char* stored;
        const char* sent;
    };
    for (const Case& c : {Case{"2057", "2057 "}, Case{"3123", "3123 "}, Case{"25", "2005 "},
                          Case{"22345", "22345"}}) {
        TestProgram t;
        t.fake.WriteFile("KELP.ini", WithExchangeLine(first.fake.ReadFile("KELP.ini"), c.stored));
        t.fake.WriteFile("UA3DX.log", first.fake.ReadFile("UA3DX.log"));
        t.keys().Key(keys::kCtrlEnter).Type("Y").After(1000).Type("RA3DAA 007");
        t.keys().Key(keys::kEnter).Extended(keys::kAltQ).Type("Y");
        EXPECT_EQ(RunScenario(t), 0) << c.stored << t.Dump();
        ASSERT_EQ(t.p().log.QsoCount(), 1u) << c.stored;
        EXPECT_EQ(t.p().log.QsoList[0].substr(30, 5), c.sent) << c.stored;
    }
}

}  // namespace
}  // namespace kelp::testing

// Whole-program runs with a portable QSO: what the portable rule learned live is kept beside
// the log, so the restart's replay and every rewrite give each line the points and the oblast
// code it got live.
#include <string>

#include "support/harness.h"

namespace kelp::testing {
namespace {

std::string LineOf(const std::string& log, const std::string& call) {
    const std::size_t at = log.find("  " + call + " ");
    if (at == std::string::npos) return "(no line of " + call + ")";
    const std::size_t start = log.rfind('\n', at) + 1;
    return log.substr(start, log.find('\r', at) - start);
}

struct ProgramRun {
    TestProgram t;
    explicit ProgramRun(const TestProgram* before) {
        if (before == nullptr) return;
        for (const char* name : {"KELP.ini", "UA3DX.log", "UA3DX.prt", "Points.lst"})
            if (before->fake.FileExists(name)) t.fake.WriteFile(name, before->fake.ReadFile(name));
    }
};

TEST(PortableRestart, TheTaughtOblastSurvivesRestartsAndRewrites) {
    // The first run: UA9ABC working in 3S is logged as UA9ABC/3 with the code 3S.
    ProgramRun first(nullptr);
    FirstStartInSb(first.t.keys());
    first.t.keys().Type("UA9ABC/3S 015").Key(keys::kEnter).Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(first.t), 0) << first.t.Dump();
    const std::string live = LineOf(first.t.fake.ReadFile("UA3DX.log"), "UA9ABC/3");
    ASSERT_EQ(live.substr(47), "2015      11  10  50  3S") << live;
    EXPECT_EQ(first.t.fake.ReadFile("UA3DX.prt"), "UA9ABC/3 22\r\n");

    // The restart replays the line as it was logged; the short form entered on 21 MHz gets the
    // taught oblast (worked already: no code); Alt+Y and Alt+U rewrite the log twice.
    ProgramRun second(&first.t);
    auto& k = second.t.keys();
    k.Key(keys::kCtrlEnter).Type("Y").After(1000).Extended(keys::kAltB);
    k.Type("UA9ABC/3 016").Key(keys::kEnter);
    k.Extended(keys::kAltY).Extended(keys::kAltU).Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(second.t), 0) << second.t.Dump();
    const std::string log = second.t.fake.ReadFile("UA3DX.log");
    EXPECT_EQ(LineOf(log, "UA9ABC/3"), live) << log;
    EXPECT_NE(log.find(" 21   SB  "), std::string::npos) << log;
    EXPECT_EQ(second.t.p().scoring.Total.OblastPoints, 50);
    EXPECT_EQ(second.t.p().scoring.OblastWorked[22], 1);
    EXPECT_EQ(second.t.p().scoring.OblastWorked[11], 0) << "3A was never worked";
    EXPECT_EQ(second.t.fake.ReadFile("UA3DX.prt"), "UA9ABC/3 22\r\n\r\n");
    EXPECT_EQ(second.t.fake.ReadFile("UA3DX.prt.bak"), "UA9ABC/3 22\r\n");

    // Once more: the totals of the score table stay.
    ProgramRun third(&second.t);
    third.t.keys().Key(keys::kCtrlEnter).Type("Y").After(1000).Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(third.t), 0) << third.t.Dump();
    const std::string again = third.t.fake.ReadFile("UA3DX.log");
    EXPECT_EQ(again.substr(again.find("<END-OF-LOG>")), log.substr(log.find("<END-OF-LOG>")));
}

}  // namespace
}  // namespace kelp::testing

// Whole-program runs with the operator's period decisions: Alt+P answered Y, and N to the NEW
// PERIOD question when the hour goes back. The restart, a rewrite and the exports give every
// line the points it got live.
#include <string>
#include <vector>

#include "export/export_files.h"
#include "platform/text.h"
#include "rules/log_score.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// The log line of the n-th (1-based) QSO of `call`.
std::string LineOf(const std::string& log, const std::string& call, int n = 1) {
    std::size_t at = std::string::npos;
    for (int i = 0; i < n; ++i) {
        at = log.find("  " + call + " ", at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) return "(no line of " + call + ")";
    }
    const std::size_t start = log.rfind('\n', at) + 1;
    return log.substr(start, log.find('\r', at) - start);
}

std::string Trailer(const std::string& log) {
    const std::size_t at = log.find("<END-OF-LOG>");
    return at == std::string::npos ? "(no score table)" : log.substr(at);
}

struct ProgramRun {
    TestProgram t;
    explicit ProgramRun(const TestProgram* before, const platform::DateTime& at) {
        t.fake.clock.Set(at);
        if (before == nullptr) return;
        for (const char* name : {"KELP.ini", "UA3DX.log", "UA3DX.prt", "UA3DX.per", "Points.lst"})
            if (before->fake.FileExists(name)) t.fake.WriteFile(name, before->fake.ReadFile(name));
    }
    std::string Log() const { return t.fake.ReadFile("UA3DX.log"); }
    // The claimed score of the Cabrillo export of the log as it stands.
    std::string ClaimedScore() {
        exports::ExportRequest request;
        request.logName = "UA3DX.log";
        request.kinds = {exports::ExportKind::kCabrillo};
        const exports::ExportOutcome out = exports::WriteExports(*t.fake.files, request);
        if (!out.problem.empty()) return out.problem;
        const std::string cabrillo = t.fake.ReadFile("UA3DX.cbr");
        const std::size_t at = cabrillo.find("CLAIMED-SCORE: ");
        if (at == std::string::npos) return "(no claimed score)";
        return cabrillo.substr(at + 15, cabrillo.find('\r', at) - at - 15);
    }
    std::string LiveScore() const {
        const auto& total = t.program.scoring.Total;
        return std::to_string(std::int64_t{total.QsoPoints} + total.QraPoints + total.ZonePoints +
                              total.OblastPoints);
    }
};

void Restart(ProgramRun& run, bool rewrite = false) {
    auto& k = run.t.keys();
    k.Key(keys::kCtrlEnter).Type("Y").After(1000);
    // Alt+Y deletes the last QSO and Alt+U brings it back: two rewrites.
    if (rewrite) k.Extended(keys::kAltY).Extended(keys::kAltU);
    k.Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(run.t), 0) << run.t.Dump();
}

TEST(PeriodMarks, ANewPeriodStartedWithAltPSurvivesRestartsRewritesAndExports) {
    ProgramRun first(nullptr, {2027, 2, 6, 14, 0, 0});
    FirstStartInSb(first.t.keys());
    auto& k = first.t.keys();
    k.Type("RA3AAA 015").Key(keys::kEnter).Type("RW9AB 015").Key(keys::kEnter);
    k.Extended(keys::kAltP).Type("Y");
    k.Type("RA3AAA 015").Key(keys::kEnter).Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(first.t), 0) << first.t.Dump();
    const std::string live = first.Log();
    const std::string again = LineOf(live, "RA3AAA", 2);
    ASSERT_EQ(again.substr(40, 4), "2003") << again;
    EXPECT_NE(again.substr(57, 2), " -") << "the new period allows it: " << again;
    EXPECT_EQ(first.t.fake.ReadFile("UA3DX.per"), "\r\n\r\nNEW\r\n");
    EXPECT_EQ(first.ClaimedScore(), first.LiveScore());

    // The restart and a rewrite read the decision back: the same lines, the same totals.
    for (bool rewrite : {false, true}) {
        ProgramRun next(&first.t, {2027, 2, 6, 14, 30, 0});
        Restart(next, rewrite);
        const std::string log = next.Log();
        EXPECT_EQ(LineOf(log, "RA3AAA", 2), again) << "rewrite " << rewrite;
        EXPECT_EQ(Trailer(log), Trailer(live)) << "rewrite " << rewrite;
        EXPECT_EQ(next.LiveScore(), first.LiveScore());
        EXPECT_EQ(next.ClaimedScore(), first.LiveScore());
        EXPECT_EQ(next.t.fake.ReadFile("UA3DX.per"), "\r\n\r\nNEW\r\n");
    }
}

TEST(PeriodMarks, NoToTheMidnightQuestionKeepsTheNextQsoADupe) {
    ProgramRun first(nullptr, {2027, 2, 6, 23, 58, 0});
    FirstStartInSb(first.t.keys());
    auto& k = first.t.keys();
    k.Type("RA3AAA 015").Key(keys::kEnter);
    // Past midnight: N to the question, then the same call again.
    k.After(150000).Type("N");
    k.Type("RA3AAA 015").Key(keys::kEnter).Extended(keys::kAltQ).Type("Y");
    ASSERT_EQ(RunScenario(first.t), 0) << first.t.Dump();
    const std::string live = first.Log();
    const std::string again = LineOf(live, "RA3AAA", 2);
    ASSERT_EQ(again.substr(22, 4), "00:0") << again;
    EXPECT_EQ(again.substr(57, 2), " -") << "still a dupe: " << again;
    EXPECT_EQ(first.t.fake.ReadFile("UA3DX.per"), "\r\nSAME\r\n");
    EXPECT_EQ(first.ClaimedScore(), first.LiveScore());

    ProgramRun next(&first.t, {2027, 2, 7, 0, 30, 0});
    Restart(next);
    EXPECT_EQ(LineOf(next.Log(), "RA3AAA", 2), again);
    EXPECT_EQ(next.LiveScore(), first.LiveScore());
    EXPECT_EQ(next.ClaimedScore(), first.LiveScore());
}

}  // namespace
}  // namespace kelp::testing

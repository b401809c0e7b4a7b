// The input as a log and its side files, split at NUL bytes: the log, then "<call>.prt",
// "<call>.frq" and "<call>.per". The log is opened and replayed as at start-up, rewritten as
// after an edit, and the rebuilt log is scored and read for the exports with the rebuilt side
// files.
#include <array>
#include <string>

#include "export/export_log.h"
#include "fuzz_support.h"
#include "log/open_log.h"
#include "log/rewrite.h"
#include "platform/platform.h"
#include "rules/log_score.h"
#include "scoring/analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kelp::platform::SplitLines;
    const std::string_view text = kelp::fuzz::AsText(data, size);
    std::array<std::string, 4> parts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts.size() && at <= text.size(); ++i) {
        const std::size_t end = i + 1 < parts.size() ? text.find('\0', at) : std::string::npos;
        parts[i] = std::string(text.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    kelp::fuzz::FuzzProgram f;
    kelp::Program& p = f.program;
    kelp::scoring::BuildOblastTables(p);
    p.setup.OwnCall = "UA3DX";
    p.setupScreens.LogExists = 1;
    f.fake.WriteFile("UA3DX.log", parts[0]);
    const char* sides[] = {"UA3DX.prt", "UA3DX.frq", "UA3DX.per"};
    for (std::size_t i = 0; i < 3; ++i)
        if (!parts[i + 1].empty()) f.fake.WriteFile(sides[i], parts[i + 1]);
    const auto read = [&] {
        const std::string log = f.fake.ReadFile("UA3DX.log");
        kelp::exports::ScoringTables tables;
        tables.points = p.scoring.QsoPoints;
        tables.portableNotes = SplitLines(f.fake.ReadFile("UA3DX.prt"));
        tables.periodMarks = SplitLines(f.fake.ReadFile("UA3DX.per"));
        kelp::rules::ScoreLog(log, tables.points, {}, tables.portableNotes, tables.periodMarks);
        std::string problem;
        kelp::exports::ReadExportLog(log, f.fake.ReadFile("UA3DX.frq"), tables, problem);
    };
    kelp::fuzz::RunGuarded([&] {
        kelp::log::OpenLogForSession(p);
        read();
        kelp::log::RewriteLog(p);
        read();
    });
    return 0;
}

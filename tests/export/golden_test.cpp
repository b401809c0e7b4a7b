// The exports of a small contest log against hand-made files, and each export read back and
// compared field by field with the log's own columns.
#include <gtest/gtest.h>

#include <cmath>

#include "export/export_fixture.h"

namespace kelp::exports::testing {
namespace {

using kelp::testing::TestData;

constexpr const char* kLog = "UA3ABC-P.log";

// The fixture: CW and SB, sent serials of three and four digits, portable calls (own and
// worked), a dupe, stations outside Russia, two lines typed out of time order, a received "T05"
// and a received "?", two off-times and a second period after midnight; the side file knows the
// frequency of three QSOs, the third of them only after the out-of-order pair. Points.lst makes
// zone 5 worth 5 points to zone 2.
struct ContestExport : ::testing::Test, ExportFolder {
    ContestExport() {
        Put(kLog, TestData("export-contest.log"));
        Put("UA3ABC-P.frq", TestData("export-contest.frq"));
        Put("Points.lst", TestData("export-contest-points.lst"));
    }
    std::string Export(ExportKind kind, const link::CabrilloOptions& cabrillo = {}) {
        ExportRequest request = Request(kLog, {kind});
        request.cabrillo = cabrillo;
        const ExportOutcome outcome = WriteExports(files(), request);
        EXPECT_EQ("", outcome.problem);
        EXPECT_EQ(std::vector<std::string>{ExportName(kLog, kind)}, outcome.written);
        return Read(ExportName(kLog, kind));
    }
};

link::CabrilloOptions LayoutB() {
    link::CabrilloOptions o;
    o.layout = 'B';
    o.contest = "KELP-CUP";
    o.operators = "UA3ABC/P UA3XYZ";
    o.club = "Other Club";
    o.soapbox = "Operated portable";
    o.location = "MOW";
    return o;
}

TEST_F(ContestExport, FilesMatchTheHandMadeOnes) {
    struct Case {
        ExportKind kind;
        link::CabrilloOptions options;
        const char* golden;
    };
    const Case cases[] = {
        {ExportKind::kCabrillo, {}, "export-contest-a.cbr"},
        {ExportKind::kCabrillo, LayoutB(), "export-contest-b.cbr"},
        {ExportKind::kAdif, {}, "export-contest.adi"},
        {ExportKind::kSummary, {}, "export-contest.sum"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestData(c.golden), Export(c.kind, c.options)) << c.golden;
}

// The frequency column: the rig's kHz where the side file has it (matched by the log's order),
// else the band's lower edge.
std::string KhzOf(const LogLine& q) {
    if (q.call == "UA3DX" && q.time == "12:00") return "14012";
    if (q.call == "UA3DX" && q.time == "12:05") return "7045";
    if (q.call == "UA0KAA") return "14025";
    return q.band == "7" ? "7000" : "14000";
}

TEST_F(ContestExport, CabrilloReadsBackAsTheLogInTimeOrder) {
    const auto log = InTimeOrder(LogLines(TestData("export-contest.log")));
    for (char layout : {'A', 'B'}) {
        link::CabrilloOptions options;
        options.layout = layout;
        const auto qsos = CabrilloQsoTokens(Export(ExportKind::kCabrillo, options));
        ASSERT_EQ(log.size(), qsos.size());
        for (std::size_t i = 0; i < log.size(); ++i) {
            const LogLine& q = log[i];
            std::vector<std::string> expected{"QSO:",
                                              KhzOf(q),
                                              q.mode == "SB" ? "PH" : "CW",
                                              Iso(q.date),
                                              q.time.substr(0, 2) + q.time.substr(3, 2),
                                              "UA3ABC/P"};
            const std::string received = q.received;
            if (layout == 'A') {
                expected.insert(expected.end(), {q.sent.substr(0, 1), q.sent.substr(1), q.call,
                                                 received.substr(0, 1),
                                                 received.size() > 1 ? received.substr(1) : "-"});
            } else {
                expected.insert(expected.end(), {q.sent, q.call, received});
            }
            EXPECT_EQ(expected, qsos[i]) << "layout " << layout << ", QSO " << i + 1;
        }
    }
}

TEST_F(ContestExport, CabrilloStartsEndsAndKeepsItsColumns) {
    const std::vector<std::string> lines = platform::SplitLines(Export(ExportKind::kCabrillo));
    EXPECT_EQ("START-OF-LOG: 3.0", lines.front());
    EXPECT_EQ("END-OF-LOG:", lines.back());
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty()) << "no blank lines";
        if (line.rfind("QSO:", 0) != 0) continue;
        // Frequency, mode, date and time at their columns; the calls at 31 and 52.
        EXPECT_TRUE(line[4] == ' ' && line[10] == ' ' && line[13] == ' ' && line[24] == ' ' &&
                    line[29] == ' ' && line[43] == ' ' && line[50] == ' ' && line[64] == ' ')
            << line;
        EXPECT_EQ("UA3ABC/P", line.substr(30, 8)) << line;
        EXPECT_NE(' ', line[51]) << line;
    }
}

TEST_F(ContestExport, AdifReadsBackAsTheLogInTimeOrder) {
    const auto log = InTimeOrder(LogLines(TestData("export-contest.log")));
    const std::string text = Export(ExportKind::kAdif);
    EXPECT_NE('<', text[0]);
    const auto records = AdifRecords(text);
    ASSERT_EQ(log.size(), records.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        const LogLine& q = log[i];
        auto r = records[i];
        SCOPED_TRACE("QSO " + std::to_string(i + 1));
        EXPECT_EQ(q.call, r["CALL"]);
        std::string date = Iso(q.date);
        date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
        EXPECT_EQ(date, r["QSO_DATE"]);
        EXPECT_EQ(q.time.substr(0, 2) + q.time.substr(3, 2), r["TIME_ON"]);
        EXPECT_EQ(q.band == "7" ? "40m" : "20m", r["BAND"]);
        EXPECT_EQ(q.mode == "SB" ? "SSB" : "CW", r["MODE"]);
        EXPECT_EQ("UA3ABC/P", r["STATION_CALLSIGN"]);
        EXPECT_EQ("THE-GRAND-KELP-CUP-CW-CONTEST", r["CONTEST_ID"]);
        EXPECT_EQ(std::to_string(std::stoi(q.sent.substr(1))), r["STX"]);
        EXPECT_EQ(q.sent.substr(0, 1) + " " + q.sent.substr(1), r["STX_STRING"]);
        // A frequency only where the rig gave one, in MHz.
        const std::string khz = KhzOf(q);
        const bool known = khz != "7000" && khz != "14000";
        EXPECT_EQ(known, r.count("FREQ") == 1);
        if (known) {
            EXPECT_EQ(khz, std::to_string(
                               static_cast<long>(std::floor(std::stod(r["FREQ"]) * 1000 + 1e-6))));
        }
    }
}

TEST_F(ContestExport, WarningsNameTheLinesAndTheOrder) {
    const ExportOutcome outcome = WriteExports(files(), Request(kLog, {ExportKind::kCabrillo}));
    ASSERT_EQ(3u, outcome.warnings.size());
    EXPECT_NE(std::string::npos, outcome.warnings[0].find("not in time order"));
    EXPECT_EQ(0u, outcome.warnings[1].find("UA3ABC-P.log line 28: "));
    EXPECT_EQ(0u, outcome.warnings[2].find("UA3ABC-P.log line 31: "));
}

TEST_F(ContestExport, WithoutTheSideFileEveryQsoHasItsBandEdge) {
    t.fake.files->Erase("UA3ABC-P.frq");
    for (const auto& tokens : CabrilloQsoTokens(Export(ExportKind::kCabrillo)))
        EXPECT_TRUE(tokens[1] == "7000" || tokens[1] == "14000") << tokens[1];
    for (auto& record : AdifRecords(Export(ExportKind::kAdif))) EXPECT_EQ(0u, record.count("FREQ"));
}

}  // namespace
}  // namespace kelp::exports::testing

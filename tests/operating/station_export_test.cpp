// `kelp export --station ...` at one position of a station on the test engine: the merged log
// written from the copy of the stream and the position's own log, scored as the live view
// scores it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_command.h"
#include "log/station_copy.h"
#include "operating/station_fixture.h"
#include "platform/text.h"

namespace kelp::testing {
namespace {

// Runs the export and report commands with --station on position 1's files and holds the merged
// result against the live totals and fixed numbers. LogAtBothPositions builds the usual scenario:
// four QSOs reach the stream through the test engine, and a fifth stays in position 1's own log
// because the link is cut. The commands work from the files Options.ini, UA3DX.stn and UA3DX.log,
// so logging and Run have to come before them. Some tests repeat the command without --station to
// show that the position's own output stays free of the other position.
constexpr const char* kOptions =
    "[station]\nservers = nats://127.0.0.1:4222\nposition = 1\ntoken = secret\n";

struct StationExport : Station {
    // Takes the arguments by value and wraps them: {"cabrillo"} becomes --station cabrillo
    // UA3DX.log. The time and version are fixed, so the output does not depend on when the test
    // runs.
    exports::CommandResult Export(std::vector<std::string> args) {
        args.insert(args.begin(), "--station");
        args.push_back("UA3DX.log");
        return exports::RunExportCommand(*At(1).t.fake.files, {2002, 2, 2, 13, 0, 0}, args,
                                         "1.2.3");
    }
    std::string Read(const std::string& name) { return At(1).t.fake.ReadFile(name); }
    // Position 1 and 2 log; position 1 logs one more while cut off, which the stream lacks.
    void LogAtBothPositions() {
        At(1).t.fake.WriteFile("Options.ini", kOptions);
        At(1).LogLive("RA3DA", "3005");
        At(2).LogLive("RA1AA", "1002");
        // Position 2 has to hear of RA3DA before it logs the same call below; this Run carries the
        // first two QSOs to both positions.
        Run();
        At(1).LogLive("RA4FA", "3010");
        At(2).LogLive("RA3DA", "3007");  // a dupe: position 1 worked it on the band
        Run();
        At(1).link->Cut(true);
        scoring::StepSerial(At(1).p(), +2);  // two numbers left unsent
        At(1).LogLive("RA9AA", "4001");
        Run(200);
    }
};

// The QSO lines' call (the 9th token) and transmitter (the last).
std::vector<std::string> CallsAndPositions(const std::string& cabrillo) {
    std::vector<std::string> out;
    for (const std::string& line : platform::SplitLines(cabrillo)) {
        // rfind with position 0 tests the start of the line alone, so header lines are skipped.
        if (line.rfind("QSO:", 0) != 0) continue;
        std::vector<std::string> tokens;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t start = line.find_first_not_of(' ', at);
            if (start == std::string::npos) break;
            // For the last token find gives npos, the largest size_t, and min turns it into the
            // end of the line. Runs of spaces make no empty tokens, since each start is searched
            // anew.
            const std::size_t end = std::min(line.find(' ', start), line.size());
            tokens.push_back(line.substr(start, end - start));
            at = end;
        }
        // The token count shows whether the line has a transmitter column. RA3DA@1/12 ends in
        // position 1; RA3DA@005/11 has no such column, so its last token is the end of the
        // received 3005. A QSO line needs at least nine tokens here.
        out.push_back(tokens[8] + "@" + tokens.back() + "/" + std::to_string(tokens.size()));
    }
    return out;
}

TEST_F(StationExport, TheCabrilloIsTheUnionOfThePositionsWithTheirNumbersAndTheLiveScore) {
    LogAtBothPositions();
    const std::string ownBefore = Read("UA3DX.log");
    const exports::CommandResult r = Export({"cabrillo"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "UA3DX-station.cbr\n");
    const std::string text = Read("UA3DX-station.cbr");
    // In the stream's order, the QSO the stream lacks last; 11 tokens: layout A and "t".
    EXPECT_EQ(CallsAndPositions(text),
              (std::vector<std::string>{"RA3DA@1/12", "RA1AA@2/12", "RA4FA@1/12", "RA3DA@2/12",
                                        "RA9AA@1/12"}));
    // Position 1's live view holds the stream's four QSOs, the dupe among them, and its own unsent
    // RA9AA. These are the same five QSOs as in the merged log, so the two scores can be compared
    // even with the link cut.
    const rules::Totals& live = At(1).Total();
    const long long score = live.QsoPoints + live.QraPoints + live.ZonePoints + live.OblastPoints;
    EXPECT_NE(text.find("CLAIMED-SCORE: " + std::to_string(score) + "\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(live.Qsos, 5);
    EXPECT_NE(text.find("CATEGORY-OPERATOR: MULTI-OP\r\n"), std::string::npos);
    EXPECT_NE(text.find("OPERATORS: UA3DX\r\n"), std::string::npos);
    // The position's own log and export are untouched.
    EXPECT_EQ(Read("UA3DX.log"), ownBefore);
    // This check has to stay ahead of the plain export below, which makes that very file.
    EXPECT_FALSE(At(1).t.fake.files->Exists("UA3DX.cbr"));
    ASSERT_EQ(exports::RunExportCommand(*At(1).t.fake.files, {2002, 2, 2, 13, 0, 0},
                                        {"cabrillo", "UA3DX.log"}, "1.2.3")
                  .code,
              0);
    EXPECT_EQ(CallsAndPositions(Read("UA3DX.cbr")),
              (std::vector<std::string>{"RA3DA@005/11", "RA4FA@010/11", "RA9AA@001/11"}));
    EXPECT_EQ(Read("UA3DX.cbr").find("MULTI-OP"), std::string::npos);
}

// Each record's call and the position it names ("-": none).
std::vector<std::string> AdifCallsAndPositions(const std::string& adif) {
    std::vector<std::string> out;
    const auto value = [](const std::string& record, const std::string& name) -> std::string {
        const std::size_t at = record.find("<" + name + ":");
        if (at == std::string::npos) return "-";
        // Despite its name, colon is the first digit after the colon. In <CALL:5>RA3DA it is 6
        // past the opening bracket; the text from there to the closing bracket gives the length 5,
        // and five characters after the bracket are the value.
        const std::size_t colon = at + name.size() + 2, close = record.find('>', colon);
        return record.substr(close + 1, std::stoul(record.substr(colon, close - colon)));
    };
    const std::size_t body = adif.find("<EOH>");
    // Starting at the header's end keeps header fields out of the first record. The step of 5 is
    // the length of <EOR>. Without <EOH> the search starts at npos, finds nothing and the list
    // stays empty.
    for (std::size_t at = body, end; (end = adif.find("<EOR>", at)) != std::string::npos;
         at = end + 5) {
        const std::string record = adif.substr(at, end - at);
        out.push_back(value(record, "CALL") + "@" + value(record, "APP_KELP_POSITION"));
    }
    return out;
}

TEST_F(StationExport, TheAdifNamesThePositionOfEachQsoOnlyInTheMergedLog) {
    LogAtBothPositions();
    const exports::CommandResult r = Export({"adif"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "UA3DX-station.adi\n");
    EXPECT_EQ(AdifCallsAndPositions(Read("UA3DX-station.adi")),
              (std::vector<std::string>{"RA3DA@1", "RA1AA@2", "RA4FA@1", "RA3DA@2", "RA9AA@1"}));
    ASSERT_EQ(exports::RunExportCommand(*At(1).t.fake.files, {2002, 2, 2, 13, 0, 0},
                                        {"adif", "UA3DX.log"}, "1.2.3")
                  .code,
              0);
    EXPECT_EQ(AdifCallsAndPositions(Read("UA3DX.adi")),
              (std::vector<std::string>{"RA3DA@-", "RA4FA@-", "RA9AA@-"}));
}

TEST_F(StationExport, APortableQsoOfAnotherPositionKeepsItsOblastInTheMergedLog) {
    At(1).t.fake.WriteFile("Options.ini", kOptions);
    At(2).LogLive("UA9ABC/3S", "3015");  // logged as UA9ABC/3 in 3S; the call alone says 3A
    At(1).LogLive("RA3DA", "3005");
    Run();
    ASSERT_EQ(Export({"summary"}).code, 0);
    const std::string text = Read("UA3DX-station.sum");
    // 3D comes from RA3DA and 3S from the portable station. Were the oblast worked out again from
    // the logged call, 3A would stand in place of 3S.
    EXPECT_NE(text.find("  oblasts: 2: 3D 3S\r\n"), std::string::npos) << text;
    const rules::Totals& live = At(1).Total();
    const long long score = live.QsoPoints + live.QraPoints + live.ZonePoints + live.OblastPoints;
    EXPECT_NE(text.find("Claimed score: " + std::to_string(score) + "\r\n"), std::string::npos)
        << text;
}

TEST_F(StationExport, TheSummaryCountsEachPositionAndTheSerialGaps) {
    LogAtBothPositions();
    const exports::CommandResult r = Export({"summary"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "UA3DX-station.sum\n");
    const std::string text = Read("UA3DX-station.sum");
    const std::size_t part = text.find("Station: QSOs and points per position\r\n");
    ASSERT_NE(part, std::string::npos) << text;
    // Sent 1, 2 and 4 at position 1 (3 left unsent), 1 and 2 at position 2.
    EXPECT_EQ(text.substr(part),
              "Station: QSOs and points per position\r\n"
              "Position       QSOs   QSO   QRA  ZONE   OBL  points\r\n"
              "1                 3    37    30   100   150     317\r\n"
              "2                 2    12    10    50    50     122\r\n"
              "Serial gaps: 1: 3\r\n");
    // The totals above it are the merged log's.
    EXPECT_NE(text.find("Total             5    49    40   150   200\r\n"), std::string::npos);
    // Both ways of adding agree: 317 + 122 by position and 49 + 40 + 150 + 200 by kind of points.
    EXPECT_NE(text.find("Claimed score: 439\r\n"), std::string::npos);
}

TEST_F(StationExport, TheReportOfTheMergedLogHasThePositions) {
    LogAtBothPositions();
    // The report command takes no format name, so the arguments are given here in full and not
    // through Export.
    const std::vector<std::string> args = {"--station", "UA3DX.log"};
    const exports::CommandResult r =
        exports::RunReportCommand(*At(1).t.fake.files, {2002, 2, 2, 13, 0, 0}, args, "1.2.3");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "UA3DX-station.html\n");
    EXPECT_NE(Read("UA3DX-station.html").find("positions-section"), std::string::npos);
    ASSERT_EQ(exports::RunReportCommand(*At(1).t.fake.files, {2002, 2, 2, 13, 0, 0}, {"UA3DX.log"},
                                        "1.2.3")
                  .code,
              0);
    EXPECT_EQ(Read("UA3DX.html").find("positions-section"), std::string::npos);
}

TEST_F(StationExport, WithoutTheStationSectionOrTheCopyNothingIsWritten) {
    LogAtBothPositions();
    struct Case {
        const char* options;
        bool copy;
        const char* err;
    };
    // The order counts: the second case erases the copy for good, while Options.ini is written
    // anew for each case. The first case keeps the copy, so that the missing section is the one
    // thing it lacks.
    const Case cases[] = {
        {"", true, "kelp: Options.ini has no [station] section"},
        {kOptions, false, "kelp: UA3DX.stn: no copy of the station's stream"},
    };
    for (const Case& c : cases) {
        At(1).t.fake.WriteFile("Options.ini", c.options);
        if (!c.copy) {
            ASSERT_EQ(At(1).t.fake.files->Erase("UA3DX.stn"), 0);
        }
        const exports::CommandResult r = Export({"cabrillo"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(At(1).t.fake.files->Exists("UA3DX-station.cbr"));
    }
}

}  // namespace
}  // namespace kelp::testing

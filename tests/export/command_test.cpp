// `kelp export ...` on the fake platform: the default log from KELP.ini, Options.ini, the exit
// codes and what is printed.
#include <gtest/gtest.h>

#include "export/export_command.h"
#include "export/export_fixture.h"

namespace kelp::exports::testing {
namespace {

using kelp::testing::TestData;

// Each test gets a fresh fake folder that holds only Points.lst until the test puts more into it,
// so a missing KELP.ini or log is simply one that was not put there. Run passes a fixed date and
// version, so no result depends on the clock.
struct ExportCommand : ::testing::Test, ExportFolder {
    ExportCommand() { Put("Points.lst", TestData("export-contest-points.lst")); }
    CommandResult Run(std::vector<std::string> args) {
        return RunExportCommand(files(), {2026, 2, 3, 4, 5, 6}, args, "1.2.3");
    }
};

TEST_F(ExportCommand, WithoutALogTheOwnCallsLogIsExported) {
    // The first line is the own call. Its slash cannot stand in a file name, so UA3ABC/P leads to
    // UA3ABC-P.log and UA3ABC-P.cbr.
    Put("KELP.ini", "UA3ABC/P\r\n42113 1\r\n21009\r\nT191625\r\n");
    Put("UA3ABC-P.log", TestData("export-contest.log"));
    const CommandResult r = Run({"cabrillo"});
    EXPECT_EQ(0, r.code) << r.err;
    EXPECT_EQ("UA3ABC-P.cbr\n", r.out);
    EXPECT_TRUE(Has("UA3ABC-P.cbr"));
    // The warnings of the log are printed.
    EXPECT_NE(std::string::npos, r.err.find("kelp: warning: UA3ABC-P.log line 28: "));
}

TEST_F(ExportCommand, OptionsIniChoosesTheLayout) {
    Put("Options.ini", "[cabrillo]\nlayout = B\ncontest = KELP-CUP\n");
    Put("my.log", TestData("export-contest.log"));
    const CommandResult r = Run({"cabrillo", "my.log"});
    EXPECT_EQ(0, r.code) << r.err;
    const std::string text = Read("my.cbr");
    EXPECT_NE(std::string::npos, text.find("CONTEST: KELP-CUP\r\n"));
    // Layout B keeps each exchange in one piece: QSO:, frequency, mode, date, time, own call,
    // sent, call, received make 9 tokens. Layout A splits both exchanges and would give 11.
    for (const auto& tokens : CabrilloQsoTokens(text)) EXPECT_EQ(9u, tokens.size());
}

TEST_F(ExportCommand, EachKindWritesItsOwnFile) {
    Put("UA3ABC-P.log", TestData("export-contest.log"));
    for (const char* kind : {"adif", "summary"}) {
        const CommandResult r = Run({kind, "UA3ABC-P.log"});
        EXPECT_EQ(0, r.code) << r.err;
        EXPECT_EQ(std::string(kind) == "adif" ? "UA3ABC-P.adi\n" : "UA3ABC-P.sum\n", r.out);
    }
    EXPECT_FALSE(Has("UA3ABC-P.cbr"));
}

TEST_F(ExportCommand, ProblemsExitWithOneAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    Put("bad.log",
        "<START-OF-HEAD>\r\nStation  : UA3AAA\r\n<START-OF-LOG>\r\n"
        "FEB.02.2002  14   CW  12:00  UA3DX      9001   3005      12  10  50  3D\r\n");
    const Case cases[] = {
        {{"cabrillo"}, "kelp: KELP.ini: cannot read: "},
        {{"adif", "bad.log"}, "kelp: bad.log line 4: the sent exchange \"9001\""},
        {{"cabrillo", "none.log"}, "kelp: none.log: cannot read: "},
    };
    for (const Case& c : cases) {
        const CommandResult r = Run(c.args);
        EXPECT_EQ(1, r.code);
        // Position 0 means the message starts with the text; what follows it is left open.
        EXPECT_EQ(0u, r.err.find(c.err)) << r.err;
        EXPECT_EQ("", r.out);
    }
    EXPECT_FALSE(Has("bad.adi"));
}

TEST_F(ExportCommand, AWrongCommandLineShowsTheUsage) {
    // A wrong command line exits with 2, which keeps it apart from the 1 of a failed export.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"pdf"}, {"cabrillo", "a.log", "b.log"}, {"--station"}, {"--station", "pdf"}}) {
        const CommandResult r = Run(args);
        EXPECT_EQ(2, r.code);
        EXPECT_NE(std::string::npos,
                  r.err.find("Usage: kelp export [--station] cabrillo|adif|summary [LOG]"));
    }
    // An unknown kind gets a line of its own before the usage; a missing kind gets the usage
    // alone.
    EXPECT_EQ(Run({"cabrilo"}).err,
              "kelp: \"cabrilo\" is no export; the exports are cabrillo, adif and summary\n"
              "Usage: kelp export [--station] cabrillo|adif|summary [LOG]\n");
    EXPECT_EQ(Run({}).err, "Usage: kelp export [--station] cabrillo|adif|summary [LOG]\n");
}

}  // namespace
}  // namespace kelp::exports::testing

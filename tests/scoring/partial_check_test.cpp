// The partial-check list over the worked table, the stations data and MASTER.SCP.
#include "scoring/partial_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/options.h"
#include "scoring/analysis.h"
#include "scoring/worked.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::CatchExit;
using testing::TestProgram;

constexpr std::uint8_t kDupe = 12, kWorked = 10, kStations = 7, kScp = 11, kOneEdit = 14;

// A record as the table holds it: call, band marks, QRA mark, known mark.
void AddRecord(Program& p, std::string call, std::string marks = "      ",
               std::string qraKnown = "  ") {
    call.resize(10, ' ');
    const std::string text = call + marks + qraKnown;
    WorkedRecord r;
    std::copy(text.begin(), text.end(), r.begin());
    auto& table = p.scoring.WorkedTable;
    table.insert(std::upper_bound(table.begin(), table.end(), r), r);
}

struct Listed {
    std::string call;
    int colour;
    bool operator==(const Listed&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Listed& l) {
    return out << "{" << l.call << ", " << l.colour << "}";
}

std::vector<Listed> ListFor(Program& p, std::string_view typed, std::size_t limit = 34) {
    std::vector<Listed> listed;
    for (const ListedCall& c : PartialCheckList(p, typed, limit)) {
        std::string call = c.call;
        while (!call.empty() && call.back() == ' ') call.pop_back();
        listed.push_back({call, c.colour});
    }
    return listed;
}

// The station on 14 MHz (band 4) with a log, the stations data and a MASTER.SCP that overlap.
struct Station : TestProgram {
    Station() {
        BuildOblastTables(p());
        p().setup.Band = 4;
        AddRecord(p(), "UA3DA", "   1  ", "+ ");  // worked on this band: a dupe
        AddRecord(p(), "RA3DB", " 1    ", "+ ");  // worked on another band
        AddRecord(p(), "UA3DW", "   1  ", "+*");  // in the stations data, and worked
        AddRecord(p(), "UA3DK", "      ", " *");  // in the stations data twice
        AddRecord(p(), "UA3DK", "      ", " *");
        AddRecord(p(), "RK9AA", "      ", " *");
        fake.WriteFile(
            "MASTER.SCP",
            "# Release 2026.08.14\n!!Order,1,1\nZZ3DZ\nua3ds\nUA3DK\nRA3DB\nDL1ABC\nDL1AD\n");
        LoadScpCalls(p());
    }
};

TEST(PartialCheckList, WorkedThenStationsDataThenScpEachInItsColour) {
    Station t;
    EXPECT_EQ(ListFor(t.p(), "3D"), (std::vector<Listed>{{"RA3DB", kWorked},
                                                         {"UA3DA", kDupe},
                                                         {"UA3DW", kDupe},
                                                         {"UA3DK", kStations},
                                                         {"UA3DK", kStations},
                                                         {"UA3DS", kScp},
                                                         {"ZZ3DZ", kScp}}));
    // Another band: the dupes are only worked calls there.
    t.p().setup.Band = 2;
    EXPECT_EQ(ListFor(t.p(), "DA"), (std::vector<Listed>{{"UA3DA", kWorked}}));
    EXPECT_EQ(ListFor(t.p(), "DB"), (std::vector<Listed>{{"RA3DB", kDupe}}));
    EXPECT_EQ(ListFor(t.p(), "3"), std::vector<Listed>{}) << "one character lists nothing";
}

TEST(PartialCheckList, TheListStopsAtTheLimit) {
    Station t;
    EXPECT_EQ(ListFor(t.p(), "3D", 4),
              (std::vector<Listed>{
                  {"RA3DB", kWorked}, {"UA3DA", kDupe}, {"UA3DW", kDupe}, {"UA3DK", kStations}}));
    EXPECT_EQ(ListFor(t.p(), "3D", 0), std::vector<Listed>{});
}

// A call in none of the sources: the calls containing it, then those one edit away.
TEST(PartialCheckList, OneEditAwayWhenTheCallIsInNoSource) {
    Station t;
    EXPECT_EQ(
        ListFor(t.p(), "UA3DY"),
        (std::vector<Listed>{
            {"UA3DA", kOneEdit}, {"UA3DK", kOneEdit}, {"UA3DS", kOneEdit}, {"UA3DW", kOneEdit}}));
    EXPECT_EQ(ListFor(t.p(), "UA3DY", 2),
              (std::vector<Listed>{{"UA3DA", kOneEdit}, {"UA3DK", kOneEdit}}));
    // The calls containing the text come first; one edit away, they are not listed again.
    EXPECT_EQ(ListFor(t.p(), "DL1AB"),
              (std::vector<Listed>{{"DL1ABC", kScp}, {"DL1AD", kOneEdit}}));
    EXPECT_EQ(ListFor(t.p(), "DL1AB", 1), (std::vector<Listed>{{"DL1ABC", kScp}}));
    // A call that is in one of them: no calls one edit away.
    for (const char* known : {"UA3DK", "UA3DS", "UA3DA"})
        EXPECT_EQ(ListFor(t.p(), known).size(), known == std::string("UA3DK") ? 2u : 1u) << known;
    EXPECT_EQ(ListFor(t.p(), "QQ"), std::vector<Listed>{}) << "too short for one edit";
}

// Without MASTER.SCP and with nothing worked, the list is the stations data alone, as it
// always was: no calls one edit away.
TEST(PartialCheckList, OnlyTheStationsDataListsAsBefore) {
    TestProgram t;
    t.p().setup.Band = 4;
    AddRecord(t.p(), "UA3DX", "      ", " *");
    AddRecord(t.p(), "UA3DX", "      ", " *");
    LoadScpCalls(t.p());
    EXPECT_EQ(ListFor(t.p(), "3D"),
              (std::vector<Listed>{{"UA3DX", kStations}, {"UA3DX", kStations}}));
    EXPECT_EQ(ListFor(t.p(), "UA3DY"), std::vector<Listed>{});
}

// The lists follow the table: a QSO logged live, a rewrite's full reset and replay.
TEST(PartialCheckList, FollowsTheTable) {
    Station t;
    Program& p = t.p();
    ASSERT_EQ(ListFor(p, "ZZ3D"), (std::vector<Listed>{{"ZZ3DZ", kScp}}));
    p.entry.CallField = "ZZ3DZ";
    p.entry.NumberField = "2001 ";
    ScoreQso(p);
    EXPECT_EQ(ListFor(p, "ZZ3D"), (std::vector<Listed>{{"ZZ3DZ", kDupe}}));
    p.entry.CallField = "UA3DK";
    ScoreQso(p);  // a known station worked
    EXPECT_EQ(ListFor(p, "DK"), (std::vector<Listed>{{"UA3DK", kDupe}}));

    FullReset(p);
    EXPECT_EQ(ListFor(p, "3D"), (std::vector<Listed>{{"UA3DK", kStations},
                                                     {"UA3DK", kStations},
                                                     {"UA3DW", kStations},
                                                     {"RA3DB", kScp},
                                                     {"UA3DS", kScp},
                                                     {"ZZ3DZ", kScp}}));
    rules::BeginReplay(p.scoring);
    ScoreReplayedQso(p, "RA3DB     ", "2001 ", 4);
    rules::EndReplay(p.scoring);
    EXPECT_EQ(ListFor(p, "DB"), (std::vector<Listed>{{"RA3DB", kDupe}}));
}

TEST(LoadScpCalls, ReadsTheFileOptionsNames) {
    struct Case {
        const char* name;
        const char* options;  // nullptr: no Options.ini
        const char* file;
        std::size_t calls;
    };
    const Case cases[] = {
        {"MASTER.SCP by default", nullptr, "MASTER.SCP", 2},
        {"another file", "[calls]\nscp = contest.scp\n", "contest.scp", 2},
        {"the named file is missing", "[calls]\nscp = none.scp\n", "MASTER.SCP", 0},
        {"no file at all", nullptr, "other.scp", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        if (c.options != nullptr) t.fake.WriteFile("Options.ini", c.options);
        t.fake.WriteFile(c.file, "K1AR\r\nW1AW\r\n");
        t.p().options = link::ReadOptions(t.p().files());
        LoadScpCalls(t.p());
        EXPECT_EQ(ListFor(t.p(), "1A").size(), c.calls);
    }
}

// Lines that are no call signs never reach the partial check, and the start-up says so once:
// how many, and where the first one is. A clean file asks for no key.
TEST(LoadScpCalls, LinesThatAreNoCallSignsAreLeftOutAndToldOnce) {
    TestProgram t;
    t.fake.WriteFile("MASTER.SCP",
                     "# Release\r\nRA1AAA PET\r\nRA1AAB\r\nHELLO WORLD\r\n"
                     "UA3DX,IVAN\r\n12345\r\nRA1\tAAC\r\n");
    t.p().options = link::ReadOptions(t.p().files());
    // No key: the notice stays, waiting for one.
    EXPECT_THROW(LoadScpCalls(t.p()), testing::ScriptEnded);
    EXPECT_NE(t.Row(10).find("MASTER.SCP: 5 LINES ARE NOT CALL SIGNS"), std::string::npos)
        << t.Dump();
    EXPECT_NE(t.Row(11).find("The first is line 2"), std::string::npos) << t.Dump();
    t.keys().Type("x");
    LoadScpCalls(t.p());
    EXPECT_EQ(t.keys().Pending(), 0u);
    const auto calls = ListFor(t.p(), "RA1");
    EXPECT_EQ(calls.size(), 1u);

    TestProgram clean;
    clean.fake.WriteFile("MASTER.SCP", "# Release\r\nRA1AAB\r\n\r\n");
    clean.p().options = link::ReadOptions(clean.p().files());
    clean.keys().Type("x");
    LoadScpCalls(clean.p());
    EXPECT_EQ(clean.keys().Pending(), 1u);
}

TEST(LoadScpCalls, AReadErrorEndsTheProgramWithAReport) {
    TestProgram t;
    t.fake.WriteFile("MASTER.SCP", "K1AR\n");
    t.fake.files->FailOn("ReadAll", "MASTER.SCP", 5);
    const auto result = CatchExit([&] { LoadScpCalls(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.report.find("MASTER.SCP"), std::string::npos) << result.report;
}

}  // namespace
}  // namespace kelp::scoring

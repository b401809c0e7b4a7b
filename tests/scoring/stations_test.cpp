/*
 * Feeds LoadStations a fake Stns.dta and compares the complete records it puts into WorkedTable.
 * The table must come out sorted, with repeated calls kept, because FindWorked and ShowDupeInfo
 * are then run on it. The remaining tests cover a missing file, a limit on free memory and a read
 * error.
 */
#include "scoring/stations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scoring/worked.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::CatchExit;
using testing::TestProgram;

// Copies the full record, marks included, so a comparison also catches a stray band or QRA mark.
std::vector<std::string> Table(const Program& p) {
    std::vector<std::string> texts;
    for (const auto& r : p.scoring.WorkedTable) texts.emplace_back(r.data(), r.size());
    return texts;
}

// A record is 18 characters: the call in 10, six band marks, the QRA mark and the known mark. A
// station that is merely known has the last one alone, hence seven blanks before the asterisk.
std::string Known(std::string_view call) {
    std::string s(call);
    s.resize(10, ' ');
    return s + "       *";
}

TEST(LoadStations, NoFileLeavesTheTableEmptyAndTheScreenAlone) {
    TestProgram t;
    // Fills the first six rows, so a loading message on row 5 would be noticed. Without a file
    // there must be none.
    t.screen().Write(std::string(80 * 6, '#'));
    LoadStations(t.p());
    EXPECT_TRUE(t.p().scoring.WorkedTable.empty());
    EXPECT_EQ(t.Text(1, 5, 80), std::string(80, '#'));
}

TEST(LoadStations, CallsSeparatedByBlanksBecomeSortedKnownRecords) {
    TestProgram t;
    t.fake.WriteFile("Stns.dta",
                     "UA3DX  RA1AA\r\n"       // two blanks: still two calls
                     "UA9ABCDEFGHIJ UA3DX\n"  // cut to 10; the same call twice
                     "\tTAB UA1A\tX \r"       // a field starting with a tab is skipped,
                     "\x80Z\r\n"              //   a tab inside a call is part of it
                     "\r\n"
                     "   RK0AA");
    // Typed ahead of the loading, even Alt+X is thrown away and does not end the program.
    t.keys().Type("DL1").Extended(testing::keys::kAltX);
    LoadStations(t.p());
    // The order is by unsigned byte value, which puts the call starting with 0x80 last and the tab
    // in UA1A before the 3 of UA3DX.
    EXPECT_EQ(Table(t.p()), (std::vector<std::string>{
                                Known("RA1AA"), Known("RK0AA"), Known("UA1A\tX"), Known("UA3DX"),
                                Known("UA3DX"), Known("UA9ABCDEFG"), Known("\x80Z")}));
    EXPECT_EQ(t.keys().Pending(), 0u) << "keys typed meanwhile are discarded";
    EXPECT_EQ(t.Text(16, 5, 35), std::string(35, ' ')) << "the message is cleared";

    std::size_t position = 0;
    // The lookup takes a call of exactly ten characters, blanks included, and returns a position
    // counted from 0.
    EXPECT_TRUE(FindWorked(t.p(), "UA9ABCDEFG", position));
    EXPECT_EQ(position, 5u);
    EXPECT_TRUE(FindWorked(t.p(), "\x80Z        ", position));
}

TEST(LoadStations, TheSameCallTwiceIsListedTwice) {
    TestProgram t;
    t.fake.WriteFile("Stns.dta", "UA3DX UA3DX RA3AA\r\n");
    LoadStations(t.p());
    t.p().entry.CallField = "3D";
    ShowDupeInfo(t.p());
    EXPECT_EQ(t.Text(56, 2, 10), "UA3DX     ");
    EXPECT_EQ(t.Text(56, 3, 10), "UA3DX     ");
    EXPECT_EQ(t.Text(56, 4, 10), std::string(10, ' '));
}

// Every call is kept while memory lasts; the free memory is asked for once, not per call.
TEST(LoadStations, CallsAreKeptWhileMemoryLasts) {
    struct Case {
        const char* name;
        int calls;
        std::uint64_t freeBytes;
        std::size_t kept;
    };
    // The limits fit 24 bytes per call with at least one byte to spare: 241 bytes admit ten calls,
    // 240 only nine, and 24 none.
    const Case cases[] = {{"50,003 calls", 50003, 64u << 20, 50003},
                          {"no memory left", 10, 24, 0},
                          {"room for nine records", 10, 240, 9},
                          {"just enough memory", 10, 241, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        std::string file;
        // Six-digit numbers in rising order make file order and sorted order the same, so the last
        // record tells which calls were kept.
        for (int i = 0; i < c.calls; ++i) file += "UA" + std::to_string(100000 + i) + "\r\n";
        t.fake.WriteFile("Stns.dta", file);
        t.fake.memory.freeBytes = c.freeBytes;
        // Set to zero so that the count covers LoadStations alone.
        t.fake.memory.asked = 0;
        LoadStations(t.p());
        ASSERT_EQ(t.p().scoring.WorkedTable.size(), c.kept);
        EXPECT_EQ(t.fake.memory.asked, 1);
        if (c.kept > 0) {
            EXPECT_EQ(Table(t.p()).back(), Known("UA" + std::to_string(100000 + c.kept - 1)));
        }
    }
}

TEST(LoadStations, ReadErrorEndsTheProgramWithAReport) {
    TestProgram t;
    t.fake.WriteFile("Stns.dta", "UA3DX\r\n");
    // The failure comes before any record is stored, so the table must still be empty after the
    // exit.
    t.fake.files->FailOn("ReadAll", "Stns.dta", 5);
    const auto result = CatchExit([&] { LoadStations(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.report.find("Stns.dta"), std::string::npos) << result.report;
    EXPECT_TRUE(t.p().scoring.WorkedTable.empty());
}

}  // namespace
}  // namespace kelp::scoring

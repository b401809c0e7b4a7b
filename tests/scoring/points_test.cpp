/*
 * Drives AskOwnZone and LoadPoints with scripted keys and fake files, then compares the zone, the
 * points row and the screen cells they leave in the Program. The two are linked: once a zone is
 * accepted, AskOwnZone goes on to load the points for it. A test that gets past the prompt
 * therefore needs a Points.lst, if only an empty one, or the missing-file warning would wait for a
 * further key. Keys are queued before the call. Where a script runs out on purpose, the harness
 * throws ScriptEnded, and the test then looks at the screen as it stood while waiting.
 */
#include "scoring/points.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scoring/analysis.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

namespace keys = testing::keys;
using testing::CatchExit;
using testing::TestProgram;

using Row = std::array<int, 7>;
// Values that stay wherever Points.lst gives no usable number, listed for zones 1 to 7. It is the
// row for own zone 2, but it is also the starting point for the other own zones.
constexpr Row kBuiltIn{12, 11, 12, 13, 16, 19, 23};

// QsoPoints is indexed by zone number from 1, so zone 1 lands in element 0 of the Row. Element 0
// of QsoPoints is left out here and checked separately.
Row PointsOf(const Program& p) {
    Row row{};
    for (std::size_t z = 1; z <= 7; ++z) row[z - 1] = p.scoring.QsoPoints[z];
    return row;
}

// A Points.lst whose rows are 11 in every zone but the own zone's row.
std::string FileWithRow(int zone, const std::string& row) {
    // The other six rows hold 11 throughout, so a row picked for the wrong zone shows up as a run
    // of 11s in the result.
    std::string text;
    for (int n = 1; n <= 7; ++n) text += (n == zone ? row : "11 11 11 11 11 11 11") + "\r\n";
    return text;
}

// Where a zone can be derived from the call, configured differs from shown, so a derivation that
// did nothing would fail. Where none can be derived, the two are equal.
struct OwnZoneCase {
    std::string ownCall;
    int configured;
    int shown;  // the zone in the prompt before any key
};

TEST(AskOwnZone, DerivesTheZoneFromTheOwnCallBeforeThePrompt) {
    const std::vector<OwnZoneCase> cases{
        {"UA3AAA", 5, 2}, {"UA0KAA", 5, 7}, {"UA5AAA", 4, 2},  // a blank cell: oblast 0
        {"RA9SA", 1, 3},  {"DL1ABC", 5, 1},                    // the table, Russian or not
        {"UA3", 5, 5},                                         // no letter behind the digit
        {"RAAA", 6, 6},   {"UA3/", 4, 4},   {"3AA", 4, 4},     // the first position is not read
    };
    for (const auto& c : cases) {
        TestProgram t;
        // An empty file is enough: it avoids the Y/N warning and leaves the built-in points.
        t.fake.WriteFile("Points.lst", "");
        t.p().setup.OwnCall = c.ownCall;
        t.p().setup.OwnZone = static_cast<std::uint8_t>(c.configured);
        // Enter alone accepts the zone on offer, so the result is the derived zone and not a typed
        // one.
        t.keys().Key(keys::kEnter);
        AskOwnZone(t.p());
        EXPECT_EQ(t.p().setup.OwnZone, c.shown) << c.ownCall;
        EXPECT_EQ(t.p().setup.OwnZoneText.Str(), std::to_string(c.shown)) << c.ownCall;
    }
}

TEST(AskOwnZone, AnExceptionTheOwnCallBeginsWithGivesItsZone) {
    TestProgram t;
    t.fake.WriteFile("Points.lst", FileWithRow(2, "1 2 3 4 5 6 7"));
    // RK0AAX begins with the exception RK0AA, so oblast 40 and its zone 2 win over zone 4 from the
    // table. The points 1 to 7 stand in row 2 alone, which shows that the loading used the derived
    // zone too.
    AppendException(t.p(), "RK0AA", 40);  // the table alone: 0A = 72, zone 4
    t.p().setup.OwnCall = "RK0AAX";
    t.keys().Key(keys::kEnter);
    AskOwnZone(t.p());
    EXPECT_EQ(t.p().setup.OwnZone, 2);
    EXPECT_EQ(PointsOf(t.p()), (Row{1, 2, 3, 4, 5, 6, 7})) << "the points follow as always";
}

TEST(AskOwnZone, OnlyDigitsOneToSevenChangeTheZone) {
    // The call gives zone 2 first. In "80A", Escape and blank nothing is a valid digit, so 2
    // stays; in "75" the later digit replaces the earlier one and 5 remains.
    const std::vector<std::pair<std::string, int>> cases{
        {"80A\x1b ", 2}, {"5", 5}, {"75", 5}, {"7", 7}, {"1", 1}};
    for (const auto& [typed, zone] : cases) {
        TestProgram t;
        t.fake.WriteFile("Points.lst", "");
        t.p().setup.OwnCall = "UA3AAA";
        // F1 is ignored like the other keys without a meaning here, and Ctrl+Enter accepts the
        // zone just as Enter does.
        t.keys().Type(typed).Extended(keys::kF1).Key(keys::kCtrlEnter);
        AskOwnZone(t.p());
        EXPECT_EQ(t.p().setup.OwnZone, zone) << typed;
        EXPECT_EQ(t.keys().Pending(), 0u);
    }
}

TEST(AskOwnZone, EnterWaitsForAZoneInRange) {
    TestProgram t;
    t.fake.WriteFile("Points.lst", "");
    t.p().setup.OwnCall = "RAAA";  // no oblast: the configured zone stays
    t.p().setup.OwnZone = 9;
    // Zone 9 is out of range, so both Enters are consumed without effect. After the 4 the third
    // Enter is accepted; had an earlier one been, the zone would still be 9 and keys would be left
    // over.
    t.keys().Key(keys::kEnter).Key(keys::kEnter).Type("4").Key(keys::kEnter);
    AskOwnZone(t.p());
    EXPECT_EQ(t.p().setup.OwnZone, 4);
    EXPECT_EQ(t.keys().Pending(), 0u);
}

TEST(AskOwnZone, ThePromptAndTheAcceptedZoneOnRowFive) {
    TestProgram t;
    t.fake.WriteFile("Points.lst", "");
    t.p().setup.OwnCall = "UA0KAA";
    // No key is queued, so the prompt is drawn and the wait ends in ScriptEnded. Catching that
    // inside the lambda leaves CatchExit to report a real program exit only.
    const auto waiting = CatchExit([&] {
        try {
            AskOwnZone(t.p());
        } catch (const testing::ScriptEnded&) {
        }
    });
    EXPECT_FALSE(waiting.exited);
    // The text starts at column 30, which puts the digit in column 42 with a blank on either side.
    // Those three cells are black on light grey while the prompt waits, and the cursor rests on
    // the digit.
    EXPECT_EQ(t.Text(30, 5, 14), "Own zone:   7 ");
    EXPECT_EQ(t.Fg(30, 5), 7);
    EXPECT_EQ(t.Bg(40, 5), 0);
    EXPECT_EQ(t.Fg(42, 5), 0);
    EXPECT_EQ(t.Bg(41, 5), 7);
    EXPECT_EQ(t.Bg(43, 5), 7);
    EXPECT_EQ(t.screen().CursorColumn(), 42);
    EXPECT_EQ(t.screen().CursorRow(), 5);

    // The second call derives 7 again before the 3 replaces it. Acceptance redraws the three cells
    // in white on black.
    t.keys().Type("3").Key(keys::kEnter);
    AskOwnZone(t.p());
    EXPECT_EQ(t.Text(41, 5, 3), " 3 ");
    EXPECT_EQ(t.Fg(42, 5), 15);
    EXPECT_EQ(t.Bg(42, 5), 0);
}

TEST(AskOwnZone, AltXResetsTheScreenAndEndsTheProgram) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3AAA";
    // Alt+X leaves before any points are loaded, so no Points.lst is needed, and the exit code is
    // 0 because this is an ordinary way out.
    t.keys().Type("5").Extended(keys::kAltX);
    const auto result = CatchExit([&] { AskOwnZone(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(t.Row(5), std::string(80, ' '));
}

struct PointsCase {
    std::string file;
    int zone;
    Row points;
};

TEST(LoadPoints, TakesTheOwnZonesRowFieldByField) {
    // With the blank and "45" the row is 71 characters long. Reading stops after 70, so the second
    // field is 4 and not 45, while the first is cut to its first two digits, 99.
    const std::string longField(68, '9');
    // Each field replaces its own zone's value or leaves it alone. In "x5 7 -3 +4" the first,
    // third and fourth fields are not plain digits, so 12, 12 and 13 stay and only the 7 is taken.
    const std::vector<PointsCase> cases{
        {FileWithRow(3, "10 9 8"), 3, {10, 9, 8, 13, 16, 19, 23}},
        {FileWithRow(1, "123 5"), 1, {12, 5, 12, 13, 16, 19, 23}},            // two digits count
        {FileWithRow(2, "1  3"), 2, {1, 11, 3, 13, 16, 19, 23}},              // an empty field
        {FileWithRow(2, "x5 7 -3 +4"), 2, {12, 7, 12, 13, 16, 19, 23}},       // not numbers
        {FileWithRow(7, "1 2 3 4 5 6 7 8"), 7, {1, 2, 3, 4, 5, 6, 7}},        // seven fields only
        {FileWithRow(4, "5 6 "), 4, {5, 6, 12, 13, 16, 19, 23}},              // a blank at the end
        {FileWithRow(6, longField + " 45"), 6, {99, 4, 12, 13, 16, 19, 23}},  // 70 characters
        {"1 1\n2 2\n3 3\r4 4\r\n", 4, {4, 4, 12, 13, 16, 19, 23}},            // any line end
        {"1 1\r\n2 2\r\n3 3\r\n", 5, kBuiltIn},                               // no row for zone 5
        {"", 2, kBuiltIn},
        {FileWithRow(2, "20 21 22 23 24 25 26"), 0, {20, 21, 22, 23, 24, 25, 26}},  // zone 0 is 2
    };
    for (const auto& c : cases) {
        TestProgram t;
        t.fake.WriteFile("Points.lst", c.file);
        t.p().setup.OwnZone = static_cast<std::uint8_t>(c.zone);
        LoadPoints(t.p());
        EXPECT_EQ(PointsOf(t.p()), c.points) << c.file;
        EXPECT_EQ(t.p().scoring.QsoPoints[0], 0);
    }
}

// The second row has one field. Zone 2 must fall back to the built-in 11; a 2 there would be left
// over from the first load.
TEST(LoadPoints, ARepeatedLoadForAnotherZoneDoesNotKeepTheFirstRow) {
    TestProgram t;
    t.fake.WriteFile("Points.lst", "1 2 3 4 5 6 7\r\n20\r\n");
    t.p().setup.OwnZone = 1;
    LoadPoints(t.p());
    t.p().setup.OwnZone = 2;
    LoadPoints(t.p());
    EXPECT_EQ(PointsOf(t.p()), (Row{20, 11, 12, 13, 16, 19, 23}));
}

TEST(LoadPoints, AMissingFileWarnsAndYGoesOnWithTheBuiltInRow) {
    TestProgram t;
    t.p().setup.OwnZone = 5;
    // The 99 is a leftover that must be gone once Y has brought in the built-in row.
    t.p().scoring.QsoPoints[1] = 99;
    // None of these keys answers the question, so the warning keeps waiting until the script runs
    // out.
    t.keys().Type("AX").Extended(keys::kF1).Key(keys::kEnter);
    EXPECT_FALSE(CatchExit([&] {
                     try {
                         LoadPoints(t.p());
                     } catch (const testing::ScriptEnded&) {
                     }
                 }).exited);
    EXPECT_EQ(t.Text(42, 7, 33), " File \"Points.lst\" is not found  ");
    EXPECT_EQ(t.Text(42, 8, 33), "    (needed for QSOs points!)    ");
    EXPECT_EQ(t.Text(42, 9, 33), "   So all the points are only    ");
    EXPECT_EQ(t.Text(42, 10, 33), "   for zone 2!     OK ? (Y/N)    ");
    EXPECT_EQ(t.Fg(43, 7), 15);
    EXPECT_EQ(t.Bg(74, 10), 0);
    // Column 69 is the N of "(Y/N)" in the last of the four lines.
    EXPECT_EQ(t.screen().CursorColumn(), 69);
    EXPECT_EQ(t.screen().CursorRow(), 10);
    // One beep gives two events, the tone at 880 Hz and its end 100000 us later. The ignored keys
    // add no further beep.
    ASSERT_EQ(t.fake.speaker.events.size(), 2u);
    EXPECT_EQ(t.fake.speaker.events[0].hz, 880);
    EXPECT_EQ(t.fake.speaker.events[1].hz, 0);
    EXPECT_EQ(t.fake.speaker.events[1].us - t.fake.speaker.events[0].us, 100000);

    // The call starts over and shows the warning again. Y in either case accepts it, and the 33 by
    // 4 cells it covered are blanked.
    t.keys().Type("y");
    LoadPoints(t.p());
    EXPECT_EQ(PointsOf(t.p()), kBuiltIn) << "the zone-2 row, whatever the own zone";
    EXPECT_EQ(t.p().setup.OwnZone, 5);
    for (int row = 7; row <= 10; ++row) EXPECT_EQ(t.Text(42, row, 33), std::string(33, ' '));
}

TEST(LoadPoints, NAtTheWarningEndsTheProgram) {
    for (const std::uint8_t key : {std::uint8_t{'N'}, std::uint8_t{'n'}}) {
        TestProgram t;
        t.keys().Key(key);
        const auto result = CatchExit([&] { LoadPoints(t.p()); });
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(t.Row(10), std::string(80, ' ')) << "the screen is reset";
    }
}

// The file exists but cannot be read. Unlike a missing file this offers no choice: the program
// ends with a non-zero code.
TEST(LoadPoints, AReadErrorEndsTheProgramNamingTheFile) {
    TestProgram t;
    t.fake.WriteFile("Points.lst", "1 2 3\r\n");
    t.fake.files->Fail("ReadAll");
    const auto result = CatchExit([&] { LoadPoints(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.report.find("Points.lst"), std::string::npos) << result.report;
}

}  // namespace
}  // namespace kelp::scoring

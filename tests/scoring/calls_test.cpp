/*
 * Follows a call through the scoring: is it Russian, which oblast does it belong to, and which
 * zone is that oblast in. The oblast comes from the exception list in the program's scoring state
 * if an entry matches, and otherwise from a table indexed by the call's last digit and the letter
 * behind it. The list is filled from Exceptions.lst and grows when a portable call is shortened,
 * so the order of loading, learning and looking up matters. Most tests make a fresh program per
 * test or per case to keep learned entries apart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rules/bands.h"
#include "scoring/analysis.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::CatchExit;
using testing::TestProgram;

// Numbers out of range give blanks of the usual width, three for a band and two for a mode, so a
// caller can print the result without moving its columns.
TEST(BandAndModeNames, AreBlankPaddedAndBlankOutOfRange) {
    const std::vector<std::pair<int, std::string>> bands{{1, "1.8"}, {2, "3.5"}, {3, "7  "},
                                                         {4, "14 "}, {5, "21 "}, {6, "28 "},
                                                         {0, "   "}, {7, "   "}, {-1, "   "}};
    for (const auto& [band, name] : bands) EXPECT_EQ(rules::BandName(band), name) << band;
    EXPECT_EQ(rules::ModeName(1), "CW");
    EXPECT_EQ(rules::ModeName(2), "SB");
    EXPECT_EQ(rules::ModeName(0), "  ");
    EXPECT_EQ(rules::ModeName(3), "  ");
}

// Behind "U" the second character decides: A, B, I, 0, 6 and 9 pass, while 5, 7, J and Z do not.
// The test is on upper case from the first character on, so lower case and leading blanks fail.
TEST(IsRussianCall, PrefixesRAndUWithTheRussianSecondCharacters) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false},      {"R", false},        {"R         ", false},  // one character, padded
        {"RA", true},     {"R1", true},        {"RK0AA", true},       {"UA3DX", true},
        {"UI8A", true},   {"UB1A", true},      {"U0A", true},         {"U9", true},
        {"U6ABC", true},  {"U5AA", false},     {"U7AB", false},       {"UJ1A", false},
        {"UZ1AA", false}, {"U", false},        {"DL1ABC", false},     {"1RA", false},
        {"ra3aa", false}, {"   UA3DX", false},
    };
    for (const auto& [call, russian] : cases) EXPECT_EQ(IsRussianCall(call), russian) << call;
}

// Two results mean there is no oblast: 0 when digit and letter were found but their table cell is
// empty, 90 when no such pair could be read. "UA9XYZ/3" uses the last digit, 3, and the assumed
// letter A, giving 11. "RA3ABC/1/" gives 90, because the "/" behind the last digit does not send
// the search back to the earlier 3.
TEST(OblastOfCall, ReadsTheLastDigitAndTheLetterAfterIt) {
    TestProgram t;
    const std::vector<std::pair<std::string, int>> cases{
        // The worked examples.
        {"UA3DX", 12},
        {"UA0KAA", 87},
        {"UA1AB/M", 1},      // a marker without a digit: the last digit is still the 1
        {"UA9XYZ/3", 11},    // digit last: the letter is taken as A
        {"UA9XYZ/3  ", 11},  // the same call padded to 10
        {"UA5ABC", 0},
        {"UA7Z", 0},
        {"UA8XYZ", 0},  // area 8 has only T, U, V
        {"UA8TAA", 62},
        {"UA8VAA", 63},
        // Not determined.
        {"", 90},
        {"R", 90},
        {"RAAAA", 90},  // no digit
        {"1AAA", 90},   // the first character is never examined
        {"UA3/P", 90},  // the last digit is followed by "/"
        {"RA3ABC/1/", 90},
        // Only the first 10 characters count: the 3 at position 11 is not seen.
        {"UA1ABCDEFG3", 1},
        // One call for each call area of the table.
        {"UA0ZZ", 89},
        {"RA1NAA", 3},
        {"UA2", 10},
        {"RA3YA", 28},
        {"UA4HZ", 45},
        {"UA6JA", 36},
        {"RA9OO", 68},
    };
    for (const auto& [call, oblast] : cases) EXPECT_EQ(OblastOfCall(t.p(), call), oblast) << call;
}

// The table has one row per call area and two characters per letter, hence 26 * 2 = 52. Several
// letters may share an oblast: row 1 begins 01 01 02 01, so 1A, 1B and 1D give 1 and 1C gives 2.
// An oblast's code names one of its cells, and reading that cell must lead back to the same
// number.
TEST(OblastTables, EachCodeNamesACellHoldingItsOwnNumber) {
    TestProgram t;
    BuildOblastTables(t.p());
    const auto& s = t.p().scoring;
    for (int n = 1; n <= 89; ++n) {
        const std::string code = s.OblastCodes[static_cast<std::size_t>(n)].Str();
        // Must stop the test on failure, since both characters are indexed below.
        ASSERT_EQ(code.size(), 2u) << n;
        EXPECT_EQ(code, OblastCode(n));
        // A character below '0' or 'A' wraps to a huge unsigned value, so the two upper bounds
        // below catch errors on both sides before the table is indexed.
        const std::size_t digit = static_cast<std::size_t>(code[0] - '0');
        const std::size_t letter = static_cast<std::size_t>(code[1] - 'A');
        ASSERT_LT(digit, 10u) << code;
        ASSERT_LT(letter, 26u) << code;
        EXPECT_EQ(std::stoi(s.OblastTable[digit].substr(2 * letter, 2)), n) << code;
        EXPECT_EQ(OblastOfCall(t.p(), "UA" + code), n) << code;
    }
    for (const auto& row : s.OblastTable) EXPECT_EQ(row.size(), 52u);
    EXPECT_EQ(s.OblastTable[5], std::string(52, ' '));
    EXPECT_EQ(s.OblastTable[7], std::string(52, ' '));
    // 38 blanks are the 19 letters A to S, then T is 62 and U and V are 63, and 8 blanks are W to
    // Z.
    EXPECT_EQ(s.OblastTable[8], std::string(38, ' ') + "626363" + std::string(8, ' '));
    EXPECT_EQ(s.OblastTable[1].substr(0, 8), "01010201");
    EXPECT_EQ(OblastCode(0), "  ");
    EXPECT_EQ(OblastCode(90), "  ");
}

// Numbers outside 1 to 89 fall into zone 2, so a call with oblast 0 or 90 still gets a usable zone
// digit.
TEST(ZoneOfOblast, InclusiveBounds) {
    const std::vector<std::pair<int, int>> cases{
        {0, 2},  {1, 1},  {10, 1}, {11, 2}, {43, 2}, {44, 3}, {61, 3}, {62, 4},  {74, 4},
        {75, 5}, {80, 5}, {81, 6}, {85, 6}, {86, 7}, {89, 7}, {90, 2}, {255, 2}, {-1, 2}};
    for (const auto& [oblast, zone] : cases) EXPECT_EQ(ZoneOfOblast(oblast), zone) << oblast;
}

// Entries are tried in the order they were added, not by length. "UA1ABC" also fits "UA1ABC/3",
// and the longer entry wins only because it was added first. A short entry placed ahead would hide
// the longer ones behind it.
TEST(CallExceptions, FirstMatchingPrefixWinsOverTheTable) {
    TestProgram t;
    AppendException(t.p(), "UA1ABC/3", 22);
    AppendException(t.p(), "UA1ABC", 5);
    AppendException(t.p(), "UA1ABC/3", 40);  // shadowed by the first
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3"), 22);
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3P"), 22) << "a prefix matches any call behind it";
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC"), 5);
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABCD"), 5);
    EXPECT_EQ(OblastOfCall(t.p(), "UA1AB"), 1) << "shorter than the entry: no match";
    // No value tells the caller to go on to the table; it is not the same as an oblast of 0.
    EXPECT_EQ(LookUpException(t.p(), "RA3AA"), std::nullopt);
}

// The list has no ceiling: a full one would stop learning, and later QSOs with a taught
// station would get the wrong oblast. An entry equal to one held is not appended again.
TEST(CallExceptions, AppendHasNoCeilingAndSkipsAnEqualEntry) {
    TestProgram t;
    for (int i = 0; i < 30; ++i) AppendException(t.p(), "R" + std::to_string(i) + "X", 1);
    // A reference to the program's own list, so the size checks below see the later appends.
    const auto& list = t.p().scoring.CallExceptions;
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list.back().call, "R29X");
    AppendException(t.p(), "R7X", 1);
    EXPECT_EQ(list.size(), 30u) << "equal to the eighth";
    // Equality covers call and oblast together. The new entry is held but stays behind the first
    // "R7X", so a lookup still finds oblast 1.
    AppendException(t.p(), "R7X", 2);
    EXPECT_EQ(list.size(), 31u) << "another oblast is another entry";
}

struct PortableCase {
    std::string call;
    std::string logged;  // padded to 10
    bool learned;
};

// The first "/" must be at position 3 to 8, with a digit behind it and a letter behind that. The
// call is then cut after the digit and the cut form is learned with the oblast passed in, here 22.
// Areas 5 and 7, whose table rows are blank, are left uncut. The result is padded to 10 whether or
// not a cut was made.
TEST(ApplyPortableForm, CutsBehindTheAreaDigitAndLearnsTheCutCall) {
    const std::vector<PortableCase> cases{
        {"UA1ABC/3S", "UA1ABC/3  ", true},   {"UA/3S", "UA/3      ", true},  // "/" at position 3
        {"UA1ABCD/9A", "UA1ABCD/9 ", true},                                  // "/" at position 8
        {"U/3S", "U/3S      ", false},                                       // "/" at position 2
        {"UA1ABCDE/3", "UA1ABCDE/3", false},                                 // "/" at position 9
        {"UA1ABCDEF/", "UA1ABCDEF/", false},                                 // "/" at position 10
        {"UA1ABC/5S", "UA1ABC/5S ", false},  {"UA1ABC/7S", "UA1ABC/7S ", false},
        {"UA1ABC/3", "UA1ABC/3  ", false},  // no letter behind the digit
        {"UA1ABC/3/", "UA1ABC/3/ ", false},  {"UA1ABC/M", "UA1ABC/M  ", false},
        {"UA1/P/3S", "UA1/P/3S  ", false},  // only the first "/" counts
        {"UA1ABC", "UA1ABC    ", false},
    };
    for (const auto& c : cases) {
        // A new program for each case, so the list holds at most what this one call taught.
        TestProgram t;
        EXPECT_EQ(ApplyPortableForm(t.p(), c.call, 22), c.logged) << c.call;
        const auto& list = t.p().scoring.CallExceptions;
        ASSERT_EQ(list.size(), c.learned ? 1u : 0u) << c.call;
        if (c.learned) {
            // The entry is held without the padding of the logged call. Matching is by prefix, so
            // with trailing blanks it would be longer than the bare call and could not match it.
            EXPECT_EQ(list[0].call.View(),
                      std::string_view(c.logged).substr(0, c.logged.find(' ')));
            EXPECT_EQ(list[0].oblast, 22);
        }
    }
}

// The oblast has to be taken from the full call before the cut: 3S gives 22, but once the S is
// gone the letter counts as A and 3A gives 11. The learned entry carries the 22 over to the short
// form.
TEST(ApplyPortableForm, LaterQsosWithTheShortFormGetTheTaughtOblast) {
    TestProgram t;
    const std::uint8_t oblast = OblastOfCall(t.p(), "UA1ABC/3S");
    EXPECT_EQ(oblast, 22);
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3"), 11) << "before: the table alone";
    EXPECT_EQ(ApplyPortableForm(t.p(), "UA1ABC/3S ", oblast), "UA1ABC/3  ");
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3"), 22);
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3  "), 22);
    EXPECT_EQ(ApplyPortableForm(t.p(), "UA1ABC/3S", oblast), "UA1ABC/3  ");
    EXPECT_EQ(t.p().scoring.CallExceptions.size(), 1u) << "the same teaching is held once";
}

TEST(ApplyPortableForm, With25EntriesInUseTheRuleStillLearns) {
    TestProgram t;
    for (int i = 0; i < 25; ++i) AppendException(t.p(), "RZ" + std::to_string(i) + "ZZ", 40);
    EXPECT_EQ(ApplyPortableForm(t.p(), "UA1ABC/3S", 22), "UA1ABC/3  ");
    EXPECT_EQ(t.p().scoring.CallExceptions.size(), 26u);
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3"), 22);
}

// The entry fields before the analysis, and the number field and oblast expected after it.
struct PrefillCase {
    std::string call, number;
    bool autoZone;
    std::string after;
    int oblast;
};

// With AutoZone on, a Russian call replaces a number of fewer than two characters by its zone
// digit: "5" becomes "7" for UA0KAA (oblast 87). Two characters count as typed by the operator and
// stay. Oblasts 0 and 90 give "2". DL1ABC still gets oblast 1 from its 1A, but no digit, as it is
// not Russian.
TEST(AnalyseCall, FillsTheOblastAndPrefillsTheZoneDigit) {
    const std::vector<PrefillCase> cases{
        {"UA0KAA", "", true, "7", 87},    {"UA0KAA", "5", true, "7", 87},
        {"UA0KAA", "51", true, "51", 87}, {"UA0KAA", "", false, "", 87},
        {"UA5ABC", "", true, "2", 0},     {"RAAAA", "", true, "2", 90},
        {"DL1ABC", "", true, "", 1},      {"UA3DX", "9", true, "2", 12},
    };
    for (const auto& c : cases) {
        TestProgram t;
        auto& e = t.p().entry;
        e.CallField = c.call;
        e.NumberField = c.number;
        t.p().console.AutoZone = c.autoZone ? 1 : 0;
        AnalyseCall(t.p());
        EXPECT_EQ(e.CallOblast, c.oblast) << c.call;
        EXPECT_EQ(e.NumberField.Str(), c.after) << c.call << " " << c.number;
        // The zone is held as a character, not a number. It is compared only where the field ends
        // up with one digit; the "51" and empty cases say nothing about it.
        if (c.after.size() == 1) {
            EXPECT_EQ(e.CallZone, c.after[0]);
        }
    }
}

// Loading replaces the whole list, so RX1XX is gone. Calls are stored in upper case, and a line
// that breaks any rule is dropped without stopping the load: of all these lines three remain.
TEST(LoadExceptions, ReadsCallsAndOblastsSkippingCommentsAndBadLines) {
    TestProgram t;
    AppendException(t.p(), "RX1XX", 3);  // replaced by the file's entries
    // The text mixes both kinds of line end, and its last entry has none at all but must still be
    // read.
    t.fake.WriteFile("Exceptions.lst",
                     "# a comment\r\n"
                     "UA1ABC/3 22\r\n"
                     "   # an indented comment\n"
                     "\n"
                     "ra9xyz\t\t61\r\n"  // lower case and tabs
                     "UA2AA 0\r\n"       // oblast out of range
                     "UA2AB 90\r\n"
                     "UA2AC 5 7\r\n"  // a third word
                     "UA2AD\r\n"      // no number
                     "UA2AE X5\r\n"
                     "UA2AF -5\r\n"
                     "UA2ABCDEFGH 5\r\n"  // 11 characters
                     "UA2A?C 5\r\n"       // not a call character
                     "UA2AG 005\r\n"      // more than two digits
                     "  RK0AA 89  ");
    LoadExceptions(t.p());
    const auto& list = t.p().scoring.CallExceptions;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].call, "UA1ABC/3");
    EXPECT_EQ(list[0].oblast, 22);
    EXPECT_EQ(list[1].call, "RA9XYZ");
    EXPECT_EQ(list[1].oblast, 61);
    EXPECT_EQ(list[2].call, "RK0AA");
    EXPECT_EQ(list[2].oblast, 89);
    EXPECT_EQ(OblastOfCall(t.p(), "RA9XYZ"), 61);
}

// The list keeps entries from the file apart from those learned later. Forgetting removes the one
// learned entry, 31 back to 30, and "UA1ABC/3" falls back to the table's 11.
TEST(LoadExceptions, TakesEveryEntryAndLearningGoesOnBehindThem) {
    TestProgram t;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "R" + std::to_string(i) + "AA 7\r\n";
    t.fake.WriteFile("Exceptions.lst", text);
    LoadExceptions(t.p());
    ASSERT_EQ(t.p().scoring.CallExceptions.size(), 30u);
    EXPECT_EQ(t.p().scoring.CallExceptions.back().call, "R29AA");
    EXPECT_EQ(OblastOfCall(t.p(), "R29AA"), 7) << "an entry past the 25th still counts";
    ApplyPortableForm(t.p(), "UA1ABC/3S", 22);
    EXPECT_EQ(t.p().scoring.CallExceptions.size(), 31u);
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3"), 22);
    ForgetLearnedExceptions(t.p());
    EXPECT_EQ(t.p().scoring.CallExceptions.size(), 30u) << "the file's entries stay";
    EXPECT_EQ(OblastOfCall(t.p(), "UA1ABC/3"), 11);
}

// A missing file is normal and leaves the list empty, dropping what was there before. A file that
// exists but cannot be read ends the program with a nonzero code and a report naming it.
TEST(LoadExceptions, AMissingFileGivesNoEntriesAndAReadErrorEndsTheProgram) {
    TestProgram t;
    AppendException(t.p(), "RX1XX", 3);
    LoadExceptions(t.p());
    EXPECT_TRUE(t.p().scoring.CallExceptions.empty());

    t.fake.WriteFile("Exceptions.lst", "UA1ABC 22\r\n");
    t.fake.files->Fail("ReadAll");
    // CatchExit hands the program's exit back as a result, so the test itself goes on.
    const auto result = CatchExit([&] { LoadExceptions(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.report.find("Exceptions.lst"), std::string::npos) << result.report;
}

// Guards the delivered data file: an entry slipped into it would change the scoring for every
// user.
TEST(LoadExceptions, TheShippedFileHoldsOnlyComments) {
    TestProgram t;
    std::string path(__FILE__);
    // The path is derived from this source file's own path, so the source tree must still be in
    // place when the test runs.
    path = path.substr(0, path.rfind("/tests/")) + "/data/Exceptions.lst";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string shipped((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    ASSERT_FALSE(shipped.empty());
    for (const std::string& line : platform::SplitLines(shipped)) {
        // Searching backwards from position 0 can only match at the start of the line, so a "#"
        // further in does not count.
        EXPECT_EQ(line.rfind('#', 0), 0u) << line;
    }
    t.fake.WriteFile("Exceptions.lst", shipped);
    LoadExceptions(t.p());
    EXPECT_TRUE(t.p().scoring.CallExceptions.empty());
}

}  // namespace
}  // namespace kelp::scoring

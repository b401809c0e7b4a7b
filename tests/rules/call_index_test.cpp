/*
 * Checks the reading of an SCP file and the two indexes that look calls up by a piece of text or
 * by one changed character. Small tables pin down the parser; the indexes are compared with slow
 * but plain answers, a scan of the whole list and a textbook edit distance. GeneratedCalls
 * supplies the same call list on each run, so a failure can be repeated. The growing index is held
 * against a CallIndex built afresh from the same calls. Order matters throughout, since results
 * are compared as ascending lists.
 */
#include "rules/call_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kelp::rules {
namespace {

TEST(ParseScp, SkipsCommentsTrimsUpperCasesAndDropsRepeats) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> calls;
    };
    // The expected lists are sorted, whatever the order in the text. The last cases mark the
    // limits of a call: digits alone are none, twelve characters are accepted and thirteen are
    // not. The literal is split after \xa0 because the A that follows would otherwise be read as
    // part of the hex escape.
    const std::vector<Case> cases = {
        {"release comment and order line",
         "# Release 2026.08.14\n!!Order,1,1\nUA3DX\nDL1ABC\n",
         {"DL1ABC", "UA3DX"}},
        {"CR LF line ends", "UA3DX\r\nRA1AA\r\n", {"RA1AA", "UA3DX"}},
        {"lower case and blanks around", "  ua3dx \t\nRa1aA\n", {"RA1AA", "UA3DX"}},
        {"repeats, also after upper-casing", "UA3DX\nua3dx\nUA3DX\r\n", {"UA3DX"}},
        {"empty and blank lines", "\n\r\n   \nK1AR\n\n", {"K1AR"}},
        {"a # or !! inside a line is no call", "K1AR#\nW1!!A\nK1AR\n", {"K1AR"}},
        {"a blank before # is no comment, and no call", " #UA3\nUA3\n", {"UA3"}},
        {"a single ! is no order line, and no call", "!K1AR\n", {}},
        {"lines that are not one call sign",
         "RA1AAA PET\nHELLO WORLD\nUA3DX,IVAN\n12345\nRA1\tAA\n\xd0\xa0"
         "A1AA\nUA3DX/P\n"
         "ABCDEFGH1JKLM\nABCDEFGH1JKL\n",
         {"ABCDEFGH1JKL", "UA3DX/P"}},
        {"last line without a line end", "W1AW\nK1AR", {"K1AR", "W1AW"}},
        {"nothing at all", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseScp(c.text), c.calls) << c.name;
}

// The lines left out are counted, comments and blank lines not; the first one is named.
TEST(SkippedScpLines, CountsTheLinesThatAreNoCallsAndNamesTheFirst) {
    // Lines are numbered from 1, so a firstLine of 0 means that none was left out.
    const ScpSkipped none = SkippedScpLines("# Release\n!!Order\n\nUA3DX\r\n");
    EXPECT_EQ(none.lines, 0u);
    EXPECT_EQ(none.firstLine, 0u);
    const ScpSkipped some = SkippedScpLines("# Release\nUA3DX\n\nHELLO WORLD\n12345\nK1AR");
    EXPECT_EQ(some.lines, 2u);
    EXPECT_EQ(some.firstLine, 4u);
}

// Levenshtein distance with a single row: after round i, row[j] is the number of edits between the
// first i characters of a and the first j of b. Two swapped neighbours cost two edits, as in UA3DX
// and UA3XD.
int EditDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal.
            const int above = row[j];
            // The cheapest of dropping a character of a, inserting one of b, or replacing one,
            // which is free when the two are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

TEST(IsOneEditAway, AgreesWithTheEditDistance) {
    // UA3DX is listed twice so that equal texts are also compared from separate entries: distance
    // 0 is not one edit away. The loops try each pair both ways round.
    const char* calls[] = {"UA3DX", "UA3DY", "UA3D",  "UA3DXX", "UA3XD", "AUA3DX", "UA3DX/P",
                           "A3DX",  "UA3DX", "KA3DX", "",       "U",     "UA",     "W1AW"};
    for (const char* a : calls)
        for (const char* b : calls)
            EXPECT_EQ(IsOneEditAway(a, b), EditDistance(a, b) == 1) << a << " " << b;
}

// 50,000 distinct calls as a contest's SCP file holds them, always the same.
std::vector<std::string> GeneratedCalls(std::size_t count) {
    const char* prefixes[] = {"DL", "K",  "W",  "N",  "G",  "F",  "I",  "SP", "OK", "JA",
                              "VE", "UR", "YO", "LY", "UA", "RA", "RK", "ES", "OH", "SM"};
    std::set<std::string> calls;
    unsigned seed = 11;
    // A linear congruential generator; unsigned overflow wraps by definition, so the numbers are
    // the same on any platform with a 32-bit unsigned. The lowest eight bits are left out because
    // they repeat after short periods.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
    // Repeats do not grow the set, so the loop ends only if count distinct calls can be formed. 20
    // prefixes, 10 digits and 18278 letter endings give over 3.6 million, far above the 50000
    // asked for.
    while (calls.size() < count) {
        std::string call = prefixes[next() % 20];
        call += static_cast<char>('0' + next() % 10);
        const unsigned letters = 1 + next() % 3;
        for (unsigned k = 0; k < letters; ++k) call += static_cast<char>('A' + next() % 26);
        if (next() % 50 == 0) call += "/P";
        calls.insert(call);
    }
    // The set yields the calls in ascending order, the order ParseScp also returns, so the scans
    // below produce their expected lists already sorted.
    return {calls.begin(), calls.end()};
}

// The list and its index are built once for the whole suite, since doing so for each test would be
// slow. The tests share them and must only read them.
struct BigFile : ::testing::Test {
    static void SetUpTestSuite() {
        std::string text = "# Release 2026.08.14\n!!Order,1,1\n";
        for (const std::string& call : GeneratedCalls(50000)) text += call + "\r\n";
        calls = new std::vector<std::string>(ParseScp(text));
        index = new CallIndex(*calls);
    }
    static void TearDownTestSuite() {
        delete index;
        delete calls;
    }
    static std::vector<std::string>* calls;
    static CallIndex* index;
};
std::vector<std::string>* BigFile::calls = nullptr;
CallIndex* BigFile::index = nullptr;

// Typed texts and complete calls to look for: pieces and whole calls of the file, each changed
// once, and texts that are in no call.
std::vector<std::string> Queries(const std::vector<std::string>& calls) {
    std::vector<std::string> queries = {"UA",    "A3",  "3D",   "/P", "ZZZ", "QQ", "UA3DY",
                                        "XX9XX", "K1A", "W1AW", "K1", "OH0", "R"};
    // The step of 997 picks 51 of the 50000 calls, and each adds five queries.
    for (std::size_t i = 0; i < calls.size(); i += 997) {
        const std::string& c = calls[i];
        queries.push_back(c);
        queries.push_back(c.substr(1));
        queries.push_back(c.substr(0, c.size() - 1));
        std::string changed = c;
        // A middle character that is already Q becomes X instead, so the changed text differs from
        // the call in exactly one place.
        changed[c.size() / 2] = changed[c.size() / 2] == 'Q' ? 'X' : 'Q';
        queries.push_back(changed);
        queries.push_back(c.substr(0, 2) + "Z" + c.substr(2));
    }
    return queries;
}

TEST_F(BigFile, ContainingFindsWhatAScanFinds) {
    ASSERT_EQ(calls->size(), 50000u);
    for (const std::string& text : Queries(*calls)) {
        std::vector<std::string> expected;
        // Texts of fewer than two characters find nothing by rule, so the expected list stays
        // empty for "R".
        if (text.size() >= 2)
            for (const std::string& call : *calls)
                if (call.find(text) != std::string::npos) expected.push_back(call);
        std::vector<std::string> found;
        index->ForEachContaining(text, [&](std::uint32_t id) {
            found.emplace_back(index->Call(id));
            return true;
        });
        EXPECT_EQ(found, expected) << text;
    }
}

TEST_F(BigFile, ContainingStopsWhenTold) {
    std::vector<std::string> found;
    index->ForEachContaining("UA", [&](std::uint32_t id) {
        found.emplace_back(index->Call(id));
        // The callback returns false at the 34th call, which must be the last one; a further call
        // would leave 35 in the list.
        return found.size() < 34;
    });
    ASSERT_EQ(found.size(), 34u);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_EQ(found.front(), *std::find_if(calls->begin(), calls->end(), [](const std::string& c) {
                  return c.find("UA") != std::string::npos;
              }));
}

TEST_F(BigFile, OneEditAwayFindsWhatTheEditDistanceFinds) {
    for (const std::string& call : Queries(*calls)) {
        std::vector<std::string> expected;
        // Calls shorter than three characters get no answer. The length test below only saves
        // time, as lengths more than one apart need at least two edits; adding 1 on either side
        // avoids an unsigned subtraction that could wrap.
        if (call.size() >= 3)
            for (const std::string& known : *calls)
                if (known.size() + 1 >= call.size() && known.size() <= call.size() + 1 &&
                    EditDistance(call, known) == 1)
                    expected.push_back(known);
        std::vector<std::string> found;
        for (const std::uint32_t id : index->OneEditAway(call)) found.emplace_back(index->Call(id));
        EXPECT_EQ(found, expected) << call;
    }
}

TEST_F(BigFile, HasOnlyTheCallsOfTheFile) {
    EXPECT_TRUE(index->Has(calls->front()));
    EXPECT_TRUE(index->Has(calls->back()));
    EXPECT_TRUE(index->Has((*calls)[25000]));
    // The generator adds no suffix but /P, so this call cannot be in the file.
    EXPECT_FALSE(index->Has("UA3DY/QRP"));
    EXPECT_FALSE(index->Has(""));
}

// Calls added one by one (more than are kept apart from the index) are found with the indexed
// ones, in one ascending order, as if the index had been built from all of them.
TEST(GrowingCallIndex, AddedCallsAreFoundInOrderWithTheIndexedOnes) {
    const std::vector<std::string> all = GeneratedCalls(3000);
    std::vector<std::string> first, later;
    // Every third call is held back: 2000 go into the first build and 1000 are added later, spread
    // over the whole alphabet so that the two groups must be merged to come out in order.
    for (std::size_t i = 0; i < all.size(); ++i) (i % 3 == 0 ? later : first).push_back(all[i]);
    GrowingCallIndex grown;
    grown.Rebuild(first);
    const CallIndex whole(all);
    for (std::size_t n = 0; n < later.size(); ++n) {
        grown.Add(later[n]);
        grown.Add(later[n]);  // twice: kept once
        // A full comparison builds a new index, so it is made only after 11, 601 and all 1000
        // additions.
        if (n != 10 && n != 600 && n + 1 != later.size()) continue;
        SCOPED_TRACE(n);
        std::vector<std::string> expected(first);
        expected.insert(expected.end(), later.begin(),
                        later.begin() + static_cast<std::ptrdiff_t>(n + 1));
        std::sort(expected.begin(), expected.end());
        const CallIndex same(expected);
        for (const char* text : {"A1", "K", "UA", "1AB", "/P"}) {
            std::vector<std::string> want, got;
            same.ForEachContaining(text, [&](std::uint32_t id) {
                want.emplace_back(same.Call(id));
                return true;
            });
            // The growing index hands out the call itself where CallIndex gives an id, so the
            // comparison is made on texts.
            grown.ForEachContaining(text, [&](std::string_view call) {
                got.emplace_back(call);
                return true;
            });
            EXPECT_EQ(got, want) << text;
        }
        for (const std::string& call : {later[n], later[n] + "X", later[n].substr(1)}) {
            std::vector<std::string> want;
            for (const std::uint32_t id : same.OneEditAway(call)) want.emplace_back(same.Call(id));
            EXPECT_EQ(grown.OneEditAway(call), want) << call;
        }
        EXPECT_TRUE(grown.Has(later[n]));
        EXPECT_TRUE(grown.Has(first.back()));
        // This rests on the fixed list: K1A with a Q added has the form of a generated call, so
        // another seed or count could make the text a known one.
        EXPECT_FALSE(grown.Has(later[n] + "Q"));
    }
    // Stopping early stops the added calls too; one character is no text to look for.
    int taken = 0;
    grown.ForEachContaining("A", [&](std::string_view) { return ++taken < 3; });
    EXPECT_EQ(taken, 0);
    // The count was still 0, so the fifth call returns false and ends the search; the list must
    // hold at least five calls with AB.
    grown.ForEachContaining("AB", [&](std::string_view) { return ++taken < 5; });
    EXPECT_EQ(taken, 5);
}

}  // namespace
}  // namespace kelp::rules

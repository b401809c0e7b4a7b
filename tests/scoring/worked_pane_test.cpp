// The partial-check list, the dupe line and the call check in the right-hand pane.
#include <gtest/gtest.h>

#include <string>

#include "scoring/worked.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::TestProgram;

// Cuts as well as fills, so the result is exactly width characters and the columns behind it do
// not shift.
std::string Pad(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// Appends without sorting, so callers add calls in ascending order to keep the table sorted. The
// marks are not padded: bandMarks must be six characters and qraKnown two, to fill the 18
// characters of a record.
void AddRecord(Program& p, std::string_view call, std::string_view bandMarks = "      ",
               std::string_view qraKnown = "  ") {
    const std::string text = Pad(call, 10) + std::string(bandMarks) + std::string(qraKnown);
    WorkedRecord r;
    std::copy(text.begin(), text.end(), r.begin());
    p.scoring.WorkedTable.push_back(r);
}

// A QSO list record: date, band, mode, time, call, sent, received and the award texts.
std::string QsoRecord(std::string_view band, std::string_view time, std::string_view call,
                      std::string_view sent, std::string_view received) {
    // The fields are found by their column, so each has a fixed width. The time is taken as given
    // and must be five characters, like "10:01".
    return "FEB.02" + Pad(band, 3) + " CW " + std::string(time) + " " + Pad(call, 10) + " " +
           Pad(sent, 5) + " " + Pad(received, 5) + " 11 10 50 3D";
}

// With Band set to 4, the fourth band mark decides whether a call is a dupe: "   1  " is one, "1
// " is a call worked on another band.
struct PaneTest : TestProgram {
    PaneTest() {
        p().setup.Band = 4;
        // A marker everywhere, so every cell the procedures leave alone can be seen.
        screen().Window(1, 1, 80, 25);
        screen().TextBackground(2);
        screen().ClrScr();
        // One cell short of the full screen, because writing the last cell would scroll the window
        // up a row.
        screen().Write(std::string(80 * 25 - 1, '#'));
    }
    // Stands in for typing a call: the cursor column counts from 1 and lies behind the last
    // character, 6 for UA3DX. ShowDupeInfo sets EntryChanged back to 0.
    void Type(std::string_view call) {
        p().entry.CallField = call;
        p().entry.CursorColumn = static_cast<std::uint8_t>(call.size() + 1);
        p().console.EntryChanged = 1;
        ShowDupeInfo(p());
    }
};

// Forty calls that all contain "A1"; every third is worked on the current band.
void FortyCalls(Program& p) {
    // The last two letters count in base 26, so the calls are already in sorted order: 0 is A1AA,
    // 16 is A1AQ, and 33 is A1BH (33 / 26 = 1, remainder 7).
    for (int i = 0; i < 40; ++i) {
        const std::string call = "A1" + std::string(1, static_cast<char>('A' + i / 26)) +
                                 std::string(1, static_cast<char>('A' + i % 26));
        AddRecord(p, call, i % 3 == 0 ? "   1  " : "1     ");
    }
}

TEST(ShowDupeInfo, FullPaneListsThirtyFourCallsInTwoColumns) {
    PaneTest t;
    FortyCalls(t.p());
    t.Type("A1");
    struct Cell {
        int n, column, row;
        const char* call;
    };
    // Rows 2 to 18 hold 17 calls per column. Call 16 therefore ends the first column and call 17
    // starts the second at column 70, and two columns make 34.
    const Cell cells[] = {
        {0, 56, 2, "A1AA"}, {16, 56, 18, "A1AQ"}, {17, 70, 2, "A1AR"}, {33, 70, 18, "A1BH"}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(t.Text(c.column, c.row, 11), Pad(c.call, 11)) << t.Dump();
        // Light red when worked on this band, light green when worked on another.
        EXPECT_EQ(t.Fg(c.column, c.row), c.n % 3 == 0 ? 12 : 10);
        EXPECT_EQ(t.Bg(c.column, c.row), 1);
    }
    EXPECT_EQ(t.Text(55, 2, 26), " A1AA          A1AR       ");
    EXPECT_EQ(t.Text(55, 19, 26), std::string(26, ' ')) << "the 35th call is not listed";
    EXPECT_EQ(t.Text(55, 20, 26), std::string(26, ' '));
    // The column to the left of the pane and the row above it must keep their markers.
    EXPECT_EQ(t.Text(54, 2, 1), "#");
    EXPECT_EQ(t.Text(55, 1, 26), std::string(26, '#'));
    // A1 is only part of the listed calls and no record itself, so red entries in the list do not
    // make it a dupe.
    EXPECT_FALSE(t.p().console.IsDupe);
    EXPECT_EQ(t.p().console.EntryChanged, 0);
}

TEST(ShowDupeInfo, ShortPaneBelowTheOblastListListsEightCalls) {
    PaneTest t;
    FortyCalls(t.p());
    // This pane leaves rows 15 to 18, four calls per column, so the fifth call, A1AE, heads the
    // second column.
    t.p().scoring.Pane = {15, 7, 4};
    t.Type("A1");
    EXPECT_EQ(t.Text(55, 15, 26), " A1AA          A1AE       ");
    EXPECT_EQ(t.Text(55, 18, 26), " A1AD          A1AH       ");
    EXPECT_EQ(t.Fg(56, 18), 12);  // the fourth call (index 3) is worked on this band
    EXPECT_EQ(t.Fg(70, 18), 10);
    EXPECT_EQ(t.Text(55, 19, 26), std::string(26, ' '));
    EXPECT_EQ(t.Text(55, 14, 26), std::string(26, '#')) << "the oblast list stays";

    // Back to 17 rows per column: A1AR, the 18th call, is at the top of the second column again.
    SetFullPane(t.p());
    t.Type("A1");
    EXPECT_EQ(t.Text(55, 2, 26), " A1AA          A1AR       ");
}

TEST(ShowDupeInfo, ListsCallsContainingTheTypedTextAtPositionsOneToNine) {
    PaneTest t;
    AddRecord(t.p(), "DL1AB");
    AddRecord(t.p(), "RA3AB");
    AddRecord(t.p(), "RA3XY");
    AddRecord(t.p(), "XXXXXXXAB");             // "AB" at positions 8 and 9
    AddRecord(t.p(), "XXXXXXXXXA", "1     ");  // "A1" only at position 10, over a band mark
    t.Type("A");
    EXPECT_EQ(t.Text(55, 2, 26), std::string(26, ' ')) << "one character lists nothing";

    t.Type("AB");
    EXPECT_EQ(t.Text(56, 2, 10), "DL1AB     ");
    EXPECT_EQ(t.Text(56, 3, 10), "RA3AB     ");
    EXPECT_EQ(t.Text(56, 4, 10), "XXXXXXXAB ");
    EXPECT_EQ(t.Text(56, 5, 10), std::string(10, ' '));

    // In the last record the A at position 10 is followed by the band mark 1. A search running
    // past the call would read that as A1 and list the record.
    t.Type("A1");
    EXPECT_EQ(t.Text(56, 2, 10), std::string(10, ' '));
}

TEST(ShowDupeInfo, DupeShowsThePreviousQsoOnTheBandAndTheMark) {
    PaneTest t;
    AddRecord(t.p(), "UA3DX", "   1  ", "+ ");
    // Two of these four match both band and call, and the later one, 11:02, is shown. The third is
    // on 21 MHz, and the fourth is a longer call that merely begins with UA3DX.
    t.p().log.QsoList = {QsoRecord("14", "10:01", "UA3DX", "2001", "2005"),
                         QsoRecord("14", "11:02", "UA3DX", "2017", "2009"),
                         QsoRecord("21", "12:03", "UA3DX", "2030", "2011"),
                         QsoRecord("14", "12:04", "UA3DXX", "2031", "2012")};
    t.Type("UA3DX");
    EXPECT_TRUE(t.p().console.IsDupe);
    EXPECT_EQ(t.Text(56, 2, 10), "UA3DX     ");
    EXPECT_EQ(t.Fg(56, 2), 12);
    EXPECT_EQ(t.Text(55, 19, 26), " Mc  MD  UT   Sent  Rcvd  ");
    EXPECT_EQ(t.Fg(56, 19), 7);
    EXPECT_EQ(t.Text(55, 20, 26), " 14  CW 11:02 2017  2009  ") << t.Dump();
    EXPECT_EQ(t.Fg(56, 20), 15);
    EXPECT_EQ(t.Bg(56, 20), 1);
    // The mark's field is columns 43 to 53. " DUPE " fills the first six on red, the rest is blank
    // on light grey, and the markers on both sides survive.
    EXPECT_EQ(t.Text(42, 21, 13), "# DUPE      #");
    EXPECT_EQ(t.Fg(43, 21), 14);
    EXPECT_EQ(t.Bg(48, 21), 4);
    EXPECT_EQ(t.Bg(49, 21), 7);
    // The cursor is back in the call field behind the call, in the resting colours.
    EXPECT_EQ(t.screen().CursorColumn(), 25);
    EXPECT_EQ(t.screen().CursorRow(), 21);
    EXPECT_EQ(t.screen().Background(), 7);
    EXPECT_EQ(t.screen().Foreground(), 1);

    // Typing on clears the mark: the longer call is no dupe.
    t.Type("UA3DXX");
    EXPECT_FALSE(t.p().console.IsDupe);
    EXPECT_EQ(t.Text(43, 21, 11), std::string(11, ' '));
    EXPECT_EQ(t.Bg(43, 21), 7);
    EXPECT_EQ(t.Text(55, 19, 26), std::string(26, ' '));
}

// The warning rests on the table alone. With an empty QSO list the heading is still written and
// the line below it stays blank.
TEST(ShowDupeInfo, DupeWithoutItsQsoInTheListStillWarns) {
    PaneTest t;
    AddRecord(t.p(), "UA3DX", "   1  ", "+ ");
    t.Type("UA3DX");
    EXPECT_TRUE(t.p().console.IsDupe);
    EXPECT_EQ(t.Text(55, 19, 26), " Mc  MD  UT   Sent  Rcvd  ");
    EXPECT_EQ(t.Text(55, 20, 26), std::string(26, ' '));
    EXPECT_EQ(t.Text(43, 21, 6), " DUPE ");
}

TEST(ShowDupeInfo, WorkedOnAnotherBandIsNoDupe) {
    PaneTest t;
    // The mark is in fifth place and the current band is 4, so the call is listed as worked, in
    // light green, and not as a dupe.
    AddRecord(t.p(), "UA3DX", "    1 ", "+ ");
    t.Type("UA3DX");
    EXPECT_FALSE(t.p().console.IsDupe);
    EXPECT_EQ(t.Fg(56, 2), 10);  // worked in the contest
    EXPECT_EQ(t.Text(43, 21, 6), std::string(6, ' '));
}

TEST(ShowDupeInfo, WithTheHelpShownOnlyTheDupeRowsChange) {
    PaneTest t;
    AddRecord(t.p(), "UA3DX", "   1  ", "+ ");
    // The help occupies the list's rows, so rows 2 to 18 must keep their markers while the dupe
    // lines and the mark are still updated.
    t.p().console.HelpShown = 1;
    t.Type("UA3DX");
    EXPECT_TRUE(t.p().console.IsDupe);
    for (int row = 2; row <= 18; ++row) EXPECT_EQ(t.Text(55, row, 26), std::string(26, '#'));
    EXPECT_EQ(t.Text(55, 19, 26), " Mc  MD  UT   Sent  Rcvd  ");
    EXPECT_EQ(t.Text(43, 21, 6), " DUPE ");
}

TEST(CheckCall, ListsEveryQsoThatSharesTheFirstEightCharacters) {
    PaneTest t;
    // The first, third and fourth calls agree in UA3DXABC, their first eight characters, and
    // differ at most in the ninth. Band plays no part, and the lines follow the order of the log.
    t.p().log.QsoList = {QsoRecord("14", "10:01", "UA3DXABCD", "2001", "2005"),
                         QsoRecord("14", "10:02", "RA3AA", "2002", "2006"),
                         QsoRecord("7", "10:03", "UA3DXABCE", "2003", "2007"),
                         QsoRecord("21", "10:04", "UA3DXABC", "2004", "2008")};
    t.p().entry.CallField = "UA3DXABCD";
    t.p().entry.ActiveField = 1;
    t.p().entry.CursorColumn = 10;
    CheckCall(t.p());
    EXPECT_EQ(t.Text(55, 2, 26), std::string(26, '#')) << "the row Alt+D wrote stays";
    EXPECT_EQ(t.Text(55, 3, 26), " Mc  MD  UT   Sent  Rcvd  ") << t.Dump();
    EXPECT_EQ(t.Text(55, 4, 26), " 14  CW 10:01 2001  2005  ");
    EXPECT_EQ(t.Text(55, 5, 26), " 7   CW 10:03 2003  2007  ");
    EXPECT_EQ(t.Text(55, 6, 26), " 21  CW 10:04 2004  2008  ");
    EXPECT_EQ(t.Text(55, 7, 26), std::string(26, ' '));
    EXPECT_EQ(t.Fg(56, 4), 7);
    EXPECT_EQ(t.Bg(56, 4), 1);
    // The output ends at row 18. The rows for the dupe information are not touched.
    EXPECT_EQ(t.Text(55, 19, 26), std::string(26, '#'));
    EXPECT_EQ(t.screen().CursorRow(), 21);
    // Cursor column 10 in the call field is screen column 29, so the check puts the cursor back
    // where it was.
    EXPECT_EQ(t.screen().CursorColumn(), 29);
}

// With no match even the heading is left out, so the pane keeps what it showed before.
TEST(CheckCall, NoEarlierQsoLeavesThePaneAlone) {
    PaneTest t;
    t.p().log.QsoList = {QsoRecord("14", "10:02", "RA3AA", "2002", "2006")};
    t.p().entry.CallField = "UA3DX";
    CheckCall(t.p());
    EXPECT_EQ(t.Text(55, 3, 26), std::string(26, '#'));
}

TEST(CheckCall, MoreQsosThanRowsScrollThePane) {
    PaneTest t;
    for (int i = 0; i < 20; ++i) {
        t.p().log.QsoList.push_back(
            QsoRecord("14", "10:" + std::string(i < 10 ? "0" : "") + std::to_string(i), "UA3DX",
                      "2001", "2005"));
    }
    t.p().entry.CallField = "UA3DX";
    CheckCall(t.p());
    // Rows 3 to 18 hold 16 lines; the heading and 21 line ends scrolled the first ones away,
    // leaving the last QSO in row 17 and an empty row below it.
    EXPECT_EQ(t.Text(55, 17, 26), " 14  CW 10:19 2001  2005  ") << t.Dump();
    EXPECT_EQ(t.Text(55, 18, 26), std::string(26, ' '));
    // Heading, 20 QSOs and the empty last line make 22 lines, and six of them scroll off the 16
    // rows. Those are the heading and QSOs 0 to 4, so 10:05 comes to the top.
    EXPECT_EQ(t.Text(55, 3, 26), " 14  CW 10:05 2001  2005  ");
}

}  // namespace
}  // namespace kelp::scoring

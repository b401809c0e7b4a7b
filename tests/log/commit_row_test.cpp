/*
 * Checks how log::CommitRow turns an edited row back into a record of QsoList and what it reports
 * to the caller. The table cases commit one row over a single old record, then compare the stored
 * text, the deleted flag and the returned sent exchange. The second test uses a list of three,
 * where a removal shifts the later record and a number outside the list must do nothing.
 */
#include "log/commit_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/log_fixtures.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// The row text as the editor hands it over, and the record it leaves (empty: the QSO is gone).
struct CommitCase {
    const char* name;
    std::string row;
    std::string record;
    // Padded with blanks to five characters, and returned even when the QSO is removed: the call
    // 0A still gives "2001 ".
    std::string sent;
};

TEST(CommitRow, ReadsTheRowAsWords) {
    // An expected record has 41 characters: date 6, band 4, mode 3, time 6, call 10, then two
    // exchanges of 5, each after a blank. Received numbers of two or three digits grow to four: 35
    // becomes 3005, 312 becomes 3012.
    const std::vector<CommitCase> cases = {
        {"the fields in their columns", "14  CW 12:00    UA3DX      2001  3005 ",
         "MAR.1414  CW 12:00 UA3DX      2001  3005 ", "2001 "},
        {"fields out of their columns after insertions", "7 SB 23:59 RA9XYZ 2015 35",
         "MAR.147   SB 23:59 RA9XYZ     2015  3005 ", "2015 "},
        {"a word is cut to its field", "1.8X CWW 12:345 UA3DXABCDEFGH 200123 123456",
         "MAR.141.8 CW 12:34 UA3DXABCDE 20012 12345", "20012"},
        {"anything before the sent exchange's first digit goes", "14 CW 12:00 UA3DX /-2001 3005",
         "MAR.1414  CW 12:00 UA3DX      2001  3005 ", "2001 "},
        {"a received number of three digits", "14 CW 12:00 UA3DX 2001 312",
         "MAR.1414  CW 12:00 UA3DX      2001  3012 ", "2001 "},
        {"four and five digits stay", "14 CW 12:00 UA3DX 2001 30123",
         "MAR.1414  CW 12:00 UA3DX      2001  30123", "2001 "},
        {"a received number beginning with a letter stays", "14 CW 12:00 UA3DX 2001 A5",
         "MAR.1414  CW 12:00 UA3DX      2001  A5   ", "2001 "},
        {"no received number: a question mark", "14 CW 12:00 UA3DX 2001",
         "MAR.1414  CW 12:00 UA3DX      2001  ?    ", "2001 "},
        {"no digit after the call: both exchanges empty", "14 CW 12:00 UA3DX ab",
         "MAR.1414  CW 12:00 UA3DX            ?    ", "     "},
        {"a blank call removes the QSO", std::string(37, ' '), "", "     "},
        {"a call beginning with 0 removes the QSO", "14 CW 12:00 0A 2001 3005", "", "2001 "},
        {"a call beginning with / removes the QSO", "14 CW 12:00 /P 2001 3005", "", "2001 "},
        {"a call beginning with 1 stays", "14 CW 12:00 1A 2001 3005",
         "MAR.1414  CW 12:00 1A         2001  3005 ", "2001 "},
        {"a row with no blank at all: every word empty", std::string(60, 'X'), "", "     "},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        // The row carries no date, so the record's first six characters must survive from the old
        // one.
        t.p().log.QsoList = {"MAR.14" + Record("OLD").substr(6)};
        const log::CommittedRow result = log::CommitRow(t.p(), c.row, 1);
        EXPECT_EQ(result.deleted, c.record.empty());
        EXPECT_EQ(result.sent, c.sent);
        if (c.record.empty()) {
            EXPECT_TRUE(t.p().log.QsoList.empty());
        } else {
            // Stops here if the QSO was wrongly removed, before element 0 is read from an empty
            // list.
            ASSERT_EQ(t.p().log.QsoList.size(), 1u);
            EXPECT_EQ(t.p().log.QsoList[0], c.record);
        }
    }
}

TEST(CommitRow, RemovingAQsoMovesTheLaterOnesUp) {
    TestProgram t;
    FillNumbered(t, 3);
    // Record numbers count from 1, so 2 means Q02; an empty row has no call and therefore deletes.
    EXPECT_TRUE(log::CommitRow(t.p(), "", 2).deleted);
    ASSERT_EQ(t.p().log.QsoList.size(), 2u);
    EXPECT_EQ(t.p().log.QsoList[0], Record("Q01", "3005", "14", "2001"));
    EXPECT_EQ(t.p().log.QsoList[1], Record("Q03", "3005", "14", "2003"));
    // A record number outside the list changes nothing.
    EXPECT_FALSE(log::CommitRow(t.p(), "", 3).deleted);
    EXPECT_FALSE(log::CommitRow(t.p(), "", 0).deleted);
    EXPECT_EQ(t.p().log.QsoList.size(), 2u);
}

}  // namespace
}  // namespace kelp::testing

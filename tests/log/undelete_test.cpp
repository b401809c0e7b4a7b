/*
 * Deletes and restores the last QSO of a small in-memory contest, checking the log text, the score
 * totals, the next serial and the recent-QSO rows on the screen. A delete takes the last record
 * off the list into a single slot and rewrites the log, and an undelete appends that record again,
 * scores it anew and empties the slot. So the order of deletes, new QSOs and undeletes decides
 * what comes back and what it is worth.
 */
#include "log/undelete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/log_fixtures.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

TEST(DeleteLastQso, DeleteThenUndeleteRestoresLogTotalsAndSerial) {
    Contest c({kA, kB, kC}, 4);
    const std::string before = c.Log();
    EXPECT_EQ(before, c.Expected({kLineA, kLineB, kLineC}));
    ExpectTotals(c.t.p().scoring.Total, 3, 36, 30, 100, 150);
    // A half-typed call, set here so the check after the delete can show that the entry line is
    // left alone.
    c.t.p().entry.CallField = "UA9";

    log::DeleteLastQso(c.t.p());
    EXPECT_EQ(c.Log(), c.Expected({kLineA, kLineB}));
    EXPECT_EQ(c.Old(), before);
    // The QSO and oblast points fall by 12, 10 and 50, but the zone points stay at 100 because the
    // deleted QSO had added no zone.
    ExpectTotals(c.t.p().scoring.Total, 2, 24, 20, 100, 100);
    EXPECT_EQ(c.t.p().setup.SentSerial, 3);
    EXPECT_EQ(c.Sent(), "2003");
    EXPECT_EQ(c.t.p().console.LastSentExchange.Str(), "2002");
    // Only the first 41 characters are kept: the points start at offset 42, and undelete works
    // them out again.
    EXPECT_EQ(c.t.p().log.DeletedQso, kC.substr(0, 41));
    EXPECT_EQ(c.t.p().console.ForceClockRedraw, 1);
    // The cycle ends keeping the entry line; the recent QSOs end with RA1AA.
    EXPECT_EQ(c.t.p().console.CycleEnd, 1);
    EXPECT_EQ(c.t.p().entry.CallField.Str(), "UA9");
    EXPECT_EQ(c.ShownCall(20), "RA1AA");
    EXPECT_EQ(c.ShownCall(19), "RA3DA");
    EXPECT_EQ(c.ShownCall(18), "");
    EXPECT_EQ(c.t.Bg(10, 18), 1);

    log::UndeleteLastQso(c.t.p());
    EXPECT_EQ(c.Log(), before);
    ExpectTotals(c.t.p().scoring.Total, 3, 36, 30, 100, 150);
    EXPECT_EQ(c.t.p().setup.SentSerial, 4);
    EXPECT_EQ(c.Sent(), "2004");
    EXPECT_EQ(c.t.p().console.LastSentExchange.Str(), "2003");
    EXPECT_TRUE(c.t.p().log.DeletedQso.empty());
    EXPECT_EQ(c.ShownCall(20), "RA4FA");
}

// The second delete overwrites the slot, so kB comes back and kC is lost; the serial goes 4, 3, 2
// and then 3.
TEST(DeleteLastQso, TwoDeletesKeepOnlyTheSecondForUndelete) {
    Contest c({kA, kB, kC}, 4);
    log::DeleteLastQso(c.t.p());
    log::DeleteLastQso(c.t.p());
    EXPECT_EQ(c.Log(), c.Expected({kLineA}));
    EXPECT_EQ(c.t.p().setup.SentSerial, 2);
    log::UndeleteLastQso(c.t.p());
    EXPECT_EQ(c.Log(), c.Expected({kLineA, kLineB}));
    ExpectTotals(c.t.p().scoring.Total, 2, 24, 20, 100, 100);
    EXPECT_EQ(c.t.p().setup.SentSerial, 3);
}

TEST(UndeleteLastQso, SecondUndeleteAndUndeleteWithNothingKeptDoNothing) {
    Contest c({kA, kB, kC}, 4);
    const std::string first = c.Log(), firstOld = c.Old();
    log::UndeleteLastQso(c.t.p());  // nothing deleted yet
    EXPECT_EQ(c.t.p().log.QsoList.size(), 3u);
    EXPECT_EQ(c.t.p().setup.SentSerial, 4);
    EXPECT_EQ(c.Log(), first);
    EXPECT_EQ(c.Old(), firstOld);

    log::DeleteLastQso(c.t.p());
    log::UndeleteLastQso(c.t.p());
    const std::string log = c.Log(), old = c.Old();
    // Cleared because the earlier delete and undelete may have set it; a value still 0 afterwards
    // shows that the empty undelete returned without ending the cycle.
    c.t.p().console.CycleEnd = 0;
    log::UndeleteLastQso(c.t.p());
    EXPECT_EQ(c.t.p().log.QsoList.size(), 3u);
    EXPECT_EQ(c.Log(), log);
    EXPECT_EQ(c.Old(), old);
    EXPECT_EQ(c.t.p().setup.SentSerial, 4);
    EXPECT_EQ(c.t.p().console.CycleEnd, 0);
}

TEST(UndeleteLastQso, AfterANewQsoTheRestoredOneComesLastWithItsOwnNumber) {
    Contest c({kA, kB, kC}, 4);
    log::DeleteLastQso(c.t.p());
    c.LogLive("RA6AA", "1007");  // oblast 6A, sent with the deleted QSO's number
    log::UndeleteLastQso(c.t.p());
    EXPECT_EQ(c.Log(), c.Expected({kLineA, kLineB, Line("RA6AA", "2003", "1007", "12  10      6A"),
                                   kLineC}));
    // The delete took the serial from 4 to 3, the new QSO used 3, and the undelete still counts
    // one up, from 4 to 5.
    EXPECT_EQ(c.t.p().setup.SentSerial, 5);
    EXPECT_EQ(c.Sent(), "2005");
}

TEST(UndeleteLastQso, TheRestoredQsoBecomesTheDupe) {
    Contest c({kA, kB, kC}, 4);
    log::DeleteLastQso(c.t.p());
    c.LogLive("RA4FA", "3011");
    log::UndeleteLastQso(c.t.p());
    EXPECT_EQ(c.Log(), c.Expected({kLineA, kLineB, Line("RA4FA", "2003", "3011", "12  10      4F"),
                                   Line("RA4FA", "2003", "3010", kDupePoints)}));
    // The dupe raises the QSO count to 4 and adds no points.
    ExpectTotals(c.t.p().scoring.Total, 4, 36, 30, 100, 150);
}

TEST(DeleteLastQso, TheOnlyQsoLeavesTheHeaderAndAnEmptyList) {
    Contest c({Record("RA3DA", "3005", "14", "2001")}, 1);
    c.t.p().console.LastSentExchange = "2001";
    log::DeleteLastQso(c.t.p());
    EXPECT_EQ(c.Log(), c.Expected({}));
    EXPECT_TRUE(c.t.p().log.QsoList.empty());
    ExpectTotals(c.t.p().scoring.Total, 0, 0, 0, 0, 0);
    EXPECT_EQ(c.t.p().setup.SentSerial, 1);  // not below 1
    EXPECT_EQ(c.Sent(), "2001");
    EXPECT_EQ(c.t.p().console.LastSentExchange.Str(), "2001");  // keeps its value
    // The box covers rows 14 to 20 and columns 3 to 53, hence 51 blanks a row.
    for (int row = 14; row <= 20; ++row) {
        EXPECT_EQ(c.t.Text(3, row, 51), std::string(51, ' ')) << c.t.Dump();
        EXPECT_EQ(c.t.Bg(3, row), 1);
    }
}

}  // namespace
}  // namespace kelp::testing

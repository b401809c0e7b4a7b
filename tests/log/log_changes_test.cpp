// The log's changes as the programs that follow the log see them: each QSO's id, the same across
// edits, delete and undelete and kept in the id file, and one queued change per change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/commit_row.h"
#include "log/log_fixtures.h"
#include "log/open_log.h"
#include "log/rewrite.h"
#include "log/undelete.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

using Kind = ui::LogChange::Kind;

// Both ids have twelve characters, the length the first test expects of a new id, and are
// zero-padded, so comparing them as text puts kIdA before kIdB.
constexpr const char* kIdA = "000000000011";
constexpr const char* kIdB = "000000000012";

// Contest's constructor has already filled and rewritten the log when this body turns following
// on. The ids are put both in memory and in the file, one per QSO in list order, so the two agree
// before a test starts.
struct Followed : ::testing::Test, Contest {
    Followed() : Contest({kA, kB}, 3) {
        auto& log = t.p().log;
        log.FollowChanges = true;
        log.Ids.lines = {kIdA, kIdB};
        t.fake.WriteFile("UA3DX.qid", std::string(kIdA) + "\r\n" + kIdB + "\r\n");
    }
    // Swapping with an empty vector also clears the queue, so a later call returns only what was
    // queued since.
    std::vector<ui::LogChange> Take() {
        std::vector<ui::LogChange> changes;
        changes.swap(t.p().log.Changes);
        return changes;
    }
    void Rewrite() {
        ui::ScreenBox(t.p(), 3, 14, 53, 20, 1, 7);
        log::RewriteLog(t.p());
    }
    std::string Qid() const { return t.fake.ReadFile("UA3DX.qid"); }
};

TEST_F(Followed, ALoggedQsoGetsARisingIdOnDiskBeforeItsLine) {
    LogLive("RA6AA", "3005");
    LogLive("RA9AA", "3005");
    const auto changes = Take();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, Kind::Logged);
    // Indexes count from 0: the fixture's QSOs hold 0 and 1, so the first one logged is 2.
    EXPECT_EQ(changes[0].index, 2u);
    EXPECT_EQ(changes[0].record, t.p().log.QsoList[2]);
    EXPECT_EQ(changes[0].id.size(), 12u);
    EXPECT_LT(std::string(kIdB), changes[0].id);
    EXPECT_LT(changes[0].id, changes[1].id);
    EXPECT_EQ(Qid(), std::string(kIdA) + "\r\n" + kIdB + "\r\n" + changes[0].id + "\r\n" +
                         changes[1].id + "\r\n");
    const auto& ops = t.fake.files->log;
    // Each search stops at the first append to its file. Without an append to the id file it gives
    // end(), and the comparison below fails.
    const auto id = std::find(ops.begin(), ops.end(), "AppendSync UA3DX.qid");
    const auto line = std::find(ops.begin(), ops.end(), "AppendSync UA3DX.log");
    EXPECT_TRUE(id < line);
}

TEST_F(Followed, DeleteUndeleteAndTheEditorKeepTheQsosId) {
    log::DeleteLastQso(t.p());
    log::UndeleteLastQso(t.p());
    std::string row = kB.substr(6);  // the editor's row: the record from the band on
    // The new call is as long as the old one, so the columns behind it stay in place.
    row.replace(row.find("RA1AA"), 5, "RA1AB");
    // Rows count from 1 and the queued indexes from 0: row 2 is reported as index 1.
    log::CommitRow(t.p(), row, 2);
    log::CommitRow(t.p(), kA.substr(6), 1);  // unchanged: no change queued
    EXPECT_TRUE(log::CommitRow(t.p(), "", 1).deleted);
    Rewrite();

    const auto changes = Take();
    // Four changes come from five edits: the unchanged row adds none, and neither does the
    // rewrite.
    ASSERT_EQ(changes.size(), 4u);
    const struct {
        Kind kind;
        std::size_t index;
        const char* id;
    } expected[] = {{Kind::Deleted, 1, kIdB},
                    {Kind::Undeleted, 1, kIdB},
                    {Kind::Replaced, 1, kIdB},
                    {Kind::Deleted, 0, kIdA}};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].kind, expected[i].kind);
        EXPECT_EQ(changes[i].index, expected[i].index);
        EXPECT_EQ(changes[i].id, expected[i].id);
    }
    // The first 41 characters run from the date through the received number
    // (6+3+4+5+1+10+1+5+1+5); the points behind them are not compared.
    EXPECT_EQ(changes[0].record.substr(0, 41), kB.substr(0, 41));
    EXPECT_EQ(changes[1].record.substr(0, 41), kB.substr(0, 41));
    EXPECT_NE(changes[2].record.find("RA1AB"), std::string::npos);
    EXPECT_NE(changes[2].before.find("RA1AA"), std::string::npos);
    EXPECT_EQ(changes[3].record.substr(0, 41), kA.substr(0, 41));
    EXPECT_EQ(Qid(), std::string(kIdB) + "\r\n");
}

TEST(FollowedAtStart, QsosWithoutAnIdGetOneAboveEveryIdKept) {
    Contest before({kA, kB, kC}, 4);
    Contest start({}, 1);
    start.t.fake.WriteFile("UA3DX.log", before.Log());
    // Two lines for three QSOs: the second QSO has an empty line and the third has none. Both must
    // get a new id, while the first keeps its own.
    start.t.fake.WriteFile("UA3DX.qid", std::string(kIdA) + "\r\n\r\n");
    start.t.p().setupScreens.LogExists = 1;
    start.t.p().log.FollowChanges = true;
    log::OpenLogForSession(start.t.p());
    const auto& ids = start.t.p().log.Ids.lines;
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], kIdA);
    EXPECT_LT(std::string(kIdA), ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    // The ids made at the start must be in the file too, not just in memory.
    EXPECT_EQ(start.t.fake.ReadFile("UA3DX.qid"),
              ids[0] + "\r\n" + ids[1] + "\r\n" + ids[2] + "\r\n");
    EXPECT_TRUE(start.t.p().log.Changes.empty());  // opening the log changes nothing
}

// FollowChanges stays at its default here, while the log goes through logging, delete, undelete,
// an editor deletion and a rewrite.
TEST(NotFollowed, NoIdIsMadeNoFileWrittenNothingQueued) {
    Contest c({kA, kB}, 3);
    c.LogLive("RA6AA", "3005");
    log::DeleteLastQso(c.t.p());
    log::UndeleteLastQso(c.t.p());
    log::CommitRow(c.t.p(), "", 1);
    ui::ScreenBox(c.t.p(), 3, 14, 53, 20, 1, 7);
    log::RewriteLog(c.t.p());
    EXPECT_TRUE(c.t.p().log.Changes.empty());
    EXPECT_FALSE(c.t.fake.FileExists("UA3DX.qid"));

    // Opening is checked as well, on a log that still holds two QSOs, RA1AA and RA6AA, neither
    // with an id.
    Contest start({}, 1);
    start.t.fake.WriteFile("UA3DX.log", c.Log());
    start.t.p().setupScreens.LogExists = 1;
    log::OpenLogForSession(start.t.p());
    EXPECT_FALSE(start.t.fake.FileExists("UA3DX.qid"));
}

}  // namespace
}  // namespace kelp::testing

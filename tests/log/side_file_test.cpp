// Side files kept with the log: one line per QSO record, through logging, delete and undelete,
// the editor's deletion, rewrites, a failed write and a restart.
#include "log/side_file.h"

#include <gtest/gtest.h>

#include <string>

#include "log/commit_row.h"
#include "log/log_fixtures.h"
#include "log/rewrite.h"
#include "log/undelete.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

struct SideFiles : ::testing::Test, Contest {
    SideFiles() : Contest({kA, kB, kC}, 4) {
        t.p().log.SideFiles.push_back(ui::SideFile{"frq", {}, {}, {}, 0, false});
        t.fake.WriteFile("UA3DX.frq", "14010000\r\n\r\n14030000\r\n");
        log::OpenSideFiles(t.p());
        log::FitSideFiles(t.p());
    }
    std::string Frq() const { return t.fake.ReadFile("UA3DX.frq"); }
    ui::SideFile& file() { return t.p().log.SideFiles[0]; }
    void Log(std::string_view call, const std::string& frequency) {
        file().pending = frequency;
        LogLive(call, "3005");
    }
};

TEST_F(SideFiles, EachLoggedQsoAppendsItsLine) {
    EXPECT_EQ(t.fake.ReadFile("UA3DX.frq.bak"), "14010000\r\n\r\n14030000\r\n");
    Log("RA6AA", "14025000");
    Log("RA9AA", "");
    EXPECT_EQ(Frq(), "14010000\r\n\r\n14030000\r\n14025000\r\n\r\n");
    EXPECT_EQ(t.fake.files->log.back(), "AppendSync UA3DX.frq");
    EXPECT_TRUE(file().pending.empty());
}

TEST_F(SideFiles, AFailedAppendIsMadeGoodByTheNextWrite) {
    t.fake.files->FailOn("AppendSync", "UA3DX.frq");
    Log("RA6AA", "14025000");
    EXPECT_EQ(Frq(), "14010000\r\n\r\n14030000\r\n");
    EXPECT_TRUE(file().writeFailed);
    t.fake.files->Heal();
    Log("RA9AA", "14026000");
    EXPECT_EQ(Frq(), "14010000\r\n\r\n14030000\r\n14025000\r\n14026000\r\n");
    EXPECT_FALSE(file().writeFailed);
}

TEST_F(SideFiles, DeleteAndUndeleteMoveTheLastLineWithTheirQso) {
    log::DeleteLastQso(t.p());
    EXPECT_EQ(Frq(), "14010000\r\n\r\n");
    EXPECT_EQ(t.fake.ReadFile("UA3DX.frq.old"), "14010000\r\n\r\n14030000\r\n");
    Log("RA6AA", "14025000");
    log::UndeleteLastQso(t.p());
    EXPECT_EQ(Frq(), "14010000\r\n\r\n14025000\r\n14030000\r\n");
    // A second undelete has nothing to bring back.
    log::UndeleteLastQso(t.p());
    EXPECT_EQ(Frq(), "14010000\r\n\r\n14025000\r\n14030000\r\n");
}

TEST_F(SideFiles, TheEditorsDeletionTakesTheLineOfThatQso) {
    EXPECT_TRUE(log::CommitRow(t.p(), "", 1).deleted);
    ui::ScreenBox(t.p(), 3, 14, 53, 20, 1, 7);
    log::RewriteLog(t.p());
    EXPECT_EQ(Frq(), "\r\n14030000\r\n");
}

TEST(SideFilesAtStart, TheFileGetsOneLinePerQsoWhateverItHeld) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"14010000\r\n", "14010000\r\n\r\n\r\n"},  // behind the log (a crash, or kept later)
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", "1\r\n2\r\n3\r\n"},  // ahead of it
        {"1\n2\n3\n", "1\r\n2\r\n3\r\n"},                  // LF line ends
        {nullptr, "\r\n\r\n\r\n"},                         // no file yet
    };
    for (const Case& c : cases) {
        Contest contest({kA, kB, kC}, 4);
        auto& p = contest.t.p();
        p.log.SideFiles.push_back(ui::SideFile{"frq", {}, {}, {}, 0, false});
        if (c.before != nullptr) contest.t.fake.WriteFile("UA3DX.frq", c.before);
        log::OpenSideFiles(p);
        log::FitSideFiles(p);
        EXPECT_EQ(contest.t.fake.ReadFile("UA3DX.frq"), c.after) << c.after;
        EXPECT_EQ(contest.t.fake.FileExists("UA3DX.frq.bak"), c.before != nullptr);
    }
}

}  // namespace
}  // namespace kelp::testing

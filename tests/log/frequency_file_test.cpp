// The frequency side file kept with the log: one line per QSO line, through logging, delete and
// undelete, the editor's deletion (which takes the lines of every side file), rewrites, a
// failed write and a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "log/commit_row.h"
#include "log/log_fixtures.h"
#include "log/logging.h"
#include "log/open_log.h"
#include "log/rewrite.h"
#include "log/side_file.h"
#include "log/undelete.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

constexpr const char* kThree = "14010000\r\n\r\n14030000\r\n";

struct FrequencyFile : ::testing::Test, Contest {
    FrequencyFile() : Contest({kA, kB, kC}, 4) {
        t.fake.WriteFile("UA3DX.frq", kThree);
        t.p().log.Frequency.lines = {"14010000", "", "14030000"};
    }
    std::string Frq() const { return t.fake.ReadFile("UA3DX.frq"); }
    void Log(std::string_view call, const std::string& frequency) {
        t.p().log.QsoFrequency = frequency;
        LogLive(call, "3005");
    }
    void Rewrite() {
        ui::ScreenBox(t.p(), 3, 14, 53, 20, 1, 7);
        log::RewriteLog(t.p());
    }
};

TEST_F(FrequencyFile, EachLoggedQsoAppendsItsLineBeforeTheLogLine) {
    Log("RA6AA", "14025000");
    Log("RA9AA", "");
    EXPECT_EQ(Frq(), std::string(kThree) + "14025000\r\n\r\n");
    EXPECT_TRUE(t.p().log.QsoFrequency.empty());
    const auto& ops = t.fake.files->log;
    const auto frq = std::find(ops.begin(), ops.end(), "AppendSync UA3DX.frq");
    const auto line = std::find(ops.begin(), ops.end(), "AppendSync UA3DX.log");
    EXPECT_TRUE(frq < line);
}

TEST_F(FrequencyFile, AFailedAppendIsMadeGoodByTheNextWrite) {
    t.fake.files->FailOn("AppendSync", "UA3DX.frq");
    Log("RA6AA", "14025000");
    EXPECT_EQ(Frq(), kThree);
    EXPECT_TRUE(t.p().log.Frequency.stale);
    t.fake.files->Heal();
    Log("RA9AA", "14026000");
    EXPECT_EQ(Frq(), std::string(kThree) + "14025000\r\n14026000\r\n");
    EXPECT_FALSE(t.p().log.Frequency.stale);
}

TEST_F(FrequencyFile, DeleteAndUndeleteMoveTheLastLineWithTheirQso) {
    log::DeleteLastQso(t.p());
    EXPECT_EQ(Frq(), "14010000\r\n\r\n");
    EXPECT_EQ(t.fake.ReadFile("UA3DX.frq.old"), kThree);
    Log("RA6AA", "14025000");
    log::UndeleteLastQso(t.p());
    EXPECT_EQ(Frq(), "14010000\r\n\r\n14025000\r\n14030000\r\n");
    log::UndeleteLastQso(t.p());  // nothing more to bring back
    EXPECT_EQ(Frq(), "14010000\r\n\r\n14025000\r\n14030000\r\n");
}

TEST_F(FrequencyFile, TheEditorsDeletionTakesTheLineOfThatQso) {
    EXPECT_TRUE(log::CommitRow(t.p(), "", 1).deleted);
    Rewrite();
    EXPECT_EQ(Frq(), "\r\n14030000\r\n");
}

TEST_F(FrequencyFile, NoFileIsMadeWhileNoQsoHasAFrequency) {
    t.fake.files->Erase("UA3DX.frq");
    t.p().log.Frequency.lines = {"", "", ""};
    Log("RA6AA", "");
    Rewrite();
    EXPECT_FALSE(t.fake.FileExists("UA3DX.frq"));
    Log("RA9AA", "14025000");
    EXPECT_EQ(Frq(), "\r\n\r\n\r\n\r\n14025000\r\n");
}

TEST(SideFilesInTheEditor, ADeletedQsoTakesItsLinesSoAPortableNoteStaysWithItsQso) {
    // UA9ABC working in 3S, logged as UA9ABC/3 with what the portable rule learned (oblast 22).
    Contest c({kA, Record("UA9ABC/3", "2015", "14", "2002")}, 3);
    auto& p = c.t.p();
    p.log.Portable.lines = {"", "UA9ABC/3 22"};
    p.log.Frequency.lines = {"14010000", "14020000"};
    ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
    log::RewriteLog(p);
    const std::string taught = c.Log().substr(c.Log().find("UA9ABC/3"));
    ASSERT_NE(taught.find("3S"), std::string::npos) << taught;

    EXPECT_TRUE(log::CommitRow(p, "", 1).deleted);
    ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
    log::RewriteLog(p);
    // The note stays with its QSO, so the next start's replay still gives it 3S.
    EXPECT_EQ(c.t.fake.ReadFile("UA3DX.prt"), "UA9ABC/3 22\r\n");
    EXPECT_EQ(c.t.fake.ReadFile("UA3DX.frq"), "14020000\r\n");
}

TEST(FrequencyFileAtStart, TheFileGetsOneLinePerQsoLineWhateverItHeld) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"14010000\r\n", "14010000\r\n\r\n\r\n"},          // behind the log
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", "1\r\n2\r\n3\r\n"},  // ahead of it
        {"1\n2\n3\n", "1\r\n2\r\n3\r\n"},                  // LF line ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Contest before({kA, kB, kC}, 4);
        Contest start({}, 1);
        start.t.fake.WriteFile("UA3DX.log", before.Log());
        start.t.fake.WriteFile("UA3DX.frq", c.before);
        start.t.p().setupScreens.LogExists = 1;
        log::OpenLogForSession(start.t.p());
        ASSERT_EQ(start.t.p().log.QsoList.size(), 3u);
        EXPECT_EQ(start.t.fake.ReadFile("UA3DX.frq"), c.after);
        EXPECT_EQ(start.t.fake.ReadFile("UA3DX.frq.bak"), c.before);
    }
    // A new log: a file left from an earlier log of the name is emptied.
    Contest fresh({}, 1);
    fresh.t.fake.WriteFile("UA3DX.frq", "7012300\r\n");
    log::OpenLogForSession(fresh.t.p());
    EXPECT_EQ(fresh.t.fake.ReadFile("UA3DX.frq"), "");
}

}  // namespace
}  // namespace kelp::testing

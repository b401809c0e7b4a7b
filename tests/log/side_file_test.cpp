// The side file of what the portable rule learned: written before the QSO's line, made good
// after a failed write, matched to the log's lines at the start-up, kept by delete, undelete
// and rewrites with its backups.
#include "log/side_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "log/log_file.h"
#include "log/logging.h"
#include "log/open_log.h"
#include "log/undelete.h"
#include "scoring/analysis.h"
#include "support/harness.h"
#include "ui/screen.h"

namespace kelp::testing {
namespace {

struct SideFileTest : ::testing::Test {
    TestProgram t;
    Program& p = t.p();
    SideFileTest() { Prepare(t); }
    static void Prepare(TestProgram& run) {
        auto& q = run.p();
        q.setup.OwnCall = "UA3DX";
        q.setup.Band = 4;
        q.time.DateText = "FEB.02";
        q.time.YearText = "2002";
        q.time.HourText = "12";
        q.time.MinuteText = "00";
        scoring::BuildOblastTables(q);
        if (!run.fake.FileExists("UA3DX.log"))
            run.fake.WriteFile("UA3DX.log", log::LogHeaderText(q));
    }
    void Log(Program& q, const char* call, const char* number = "2005") {
        q.entry.CallField = call;
        q.entry.NumberField = number;
        q.setup.SentExchange = "2001";
        log::LogQso(q);
    }
    void Log(const char* call, const char* number = "2005") { Log(p, call, number); }
    std::string Side() {
        return t.fake.FileExists("UA3DX.prt") ? t.fake.ReadFile("UA3DX.prt") : "(none)";
    }
    // A start-up on a copy of the folder: the log and the side file replayed.
    void Restart(TestProgram& next) {
        for (const char* name : {"UA3DX.log", "UA3DX.prt"})
            if (t.fake.FileExists(name)) next.fake.WriteFile(name, t.fake.ReadFile(name));
        Prepare(next);
        next.p().setupScreens.LogExists = 1;
        log::OpenLogForSession(next.p());
    }
    static std::string Obl(const std::string& record) { return record.substr(51, 2); }
};

TEST_F(SideFileTest, TheFileComesWithTheFirstNoteAndThenTakesEveryLineBeforeTheLog) {
    Log("RA3DA");
    EXPECT_EQ(Side(), "(none)") << "nothing to keep yet";
    t.fake.files->log.clear();
    Log("UA9ABC/3S");
    EXPECT_EQ(Side(), "\r\nUA9ABC/3 22\r\n");
    const auto& ops = t.fake.files->log;
    const auto side = std::find(ops.begin(), ops.end(), "ReplaceAtomic UA3DX.prt");
    const auto line = std::find(ops.begin(), ops.end(), "AppendSync UA3DX.log");
    ASSERT_NE(side, ops.end());
    EXPECT_LT(side, line) << "the note is on disk before the line";
    Log("RA1AA", "1002");
    EXPECT_EQ(Side(), "\r\nUA9ABC/3 22\r\n\r\n");
    EXPECT_EQ(p.log.Portable.lines.size(), p.log.QsoList.size());
}

TEST_F(SideFileTest, AFailedWriteIsMadeGoodByTheNextOne) {
    Log("UA9ABC/3S");
    t.fake.files->FailOn("AppendSync", "UA3DX.prt");
    Log("RA4FA/3P", "3010");
    EXPECT_EQ(Side(), "UA9ABC/3 22\r\n");
    t.fake.files->Heal();
    Log("RA1AA", "1002");
    EXPECT_EQ(Side(), "UA9ABC/3 22\r\nRA4FA/3 19\r\n\r\n");
}

// A power cut after the note was synced and before the QSO's line: the note has no line, and
// the start-up leaves it out, so the next QSO's note takes the right place.
TEST_F(SideFileTest, ANoteWithoutItsLineIsDroppedAtTheStart) {
    Log("UA9ABC/3S");
    t.fake.files->CrashAfter(1);  // the note goes out, the log's append does not
    EXPECT_THROW(Log("RA4FA/3P", "3010"), platform::fake::SimulatedCrash);
    t.fake.files->CrashAfter(-1);
    EXPECT_EQ(Side(), "UA9ABC/3 22\r\nRA4FA/3 19\r\n");
    TestProgram next;
    Restart(next);
    ASSERT_EQ(next.p().log.QsoCount(), 1u);
    EXPECT_EQ(Obl(next.p().log.QsoList[0]), "3S");
    EXPECT_EQ(next.fake.ReadFile("UA3DX.prt"), "UA9ABC/3 22\r\n");
    EXPECT_EQ(next.fake.ReadFile("UA3DX.prt.bak"), "UA9ABC/3 22\r\nRA4FA/3 19\r\n");
}

// Notes are matched by position and by call: a note that is not its line's (a log edited by
// hand) teaches nothing; one with a bad number neither.
TEST_F(SideFileTest, ANoteThatIsNotItsLinesTeachesNothing) {
    Log("UA9ABC/3S");
    Log("RA4FA/3P", "3010");
    struct Case {
        const char* side;
        const char* first;  // OBL of the first line after the start
        const char* kept;
    };
    for (const Case& c : {Case{"RA4FA/3 19\r\nUA9ABC/3 22\r\n", "3A", "\r\n\r\n"},
                          Case{"UA9ABC/3 x\r\n\r\n", "3A", "\r\n\r\n"},
                          Case{"UA9ABC/3 22\r\n", "3S", "UA9ABC/3 22\r\n\r\n"}}) {
        t.fake.WriteFile("UA3DX.prt", c.side);
        TestProgram next;
        Restart(next);
        ASSERT_EQ(next.p().log.QsoCount(), 2u) << c.side;
        EXPECT_EQ(Obl(next.p().log.QsoList[0]), c.first) << c.side;
        EXPECT_EQ(next.fake.ReadFile("UA3DX.prt"), c.kept) << c.side;
    }
}

TEST_F(SideFileTest, ANewLogDoesNotTakeTheNotesOfAnEarlierOne) {
    t.fake.WriteFile("UA3DX.prt", "UA9ABC/3 22\r\n");
    p.setupScreens.LogExists = 0;
    log::OpenLogForSession(p);
    EXPECT_EQ(Side(), "");
    Log("UA9ABC/3", "2005");
    EXPECT_EQ(Obl(p.log.QsoList[0]), "3A");
}

// Delete and undelete rewrite the log; the notes go and come back with their QSO, and the file
// before each rewrite is kept as ".prt.old" beside the log's ".old".
TEST_F(SideFileTest, DeleteAndUndeleteCarryTheNoteWithTheQso) {
    Log("RA3DA");
    Log("UA9ABC/3S");
    ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
    log::DeleteLastQso(p);
    EXPECT_EQ(Side(), "\r\n");
    EXPECT_EQ(t.fake.ReadFile("UA3DX.prt.old"), "\r\nUA9ABC/3 22\r\n");
    EXPECT_EQ(scoring::OblastOfCall(p, "UA9ABC/3"), 11) << "the teaching went with its QSO";
    log::UndeleteLastQso(p);
    EXPECT_EQ(Side(), "\r\nUA9ABC/3 22\r\n");
    EXPECT_EQ(Obl(p.log.QsoList[1]), "3S");
    EXPECT_EQ(scoring::OblastOfCall(p, "UA9ABC/3"), 22);
}

}  // namespace
}  // namespace kelp::testing

/*
 * Stores small logs in the fake file system, starts a session on them and checks what is then in
 * memory and on disk. Most tests write a log under LogName() and call StartSession, which looks it
 * up, backs it up under BakName() and reloads it, so setup values that matter must be in place
 * before that call. Tests that have to act between look-up and reload make the calls themselves.
 * The last ones make file operations fail or crash and compare log and backup with the old bytes.
 */
#include "log/load_log.h"

#include <string>
#include <vector>

#include "log/load_fixtures.h"
#include "log/log_file.h"
#include "log/open_log.h"
#include "rules/qso_line.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

using platform::fake::SimulatedCrash;
using namespace load_fixtures;

TEST(IsQsoLine, AcceptsOnlyLongLinesWithTheTimeColonAndNoScore) {
    const std::string qso = Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "2001", "3005");
    struct Case {
        std::string line;
        bool accepted;
    };
    // Stored gives 71 characters with the colon at offset 24; cutting that to 56 and 55 puts the
    // length limit between the two. The lines filled with x have 60 or 61 characters, so their
    // length is not what rejects them: a colon in column 21 is far enough along, one in column 20
    // is not.
    const std::vector<Case> cases = {
        {qso, true},
        {qso.substr(0, 56), true},
        {qso.substr(0, 55), false},
        {"Name     : " + std::string(50, 'x'), false},               // colon in column 10
        {std::string(19, ' ') + ":" + std::string(40, 'x'), false},  // colon in column 20
        {std::string(20, ' ') + ":" + std::string(40, 'x'), true},   // colon in column 21
        {std::string(60, 'x'), false},                               // no colon
        {qso + " score", false},
        {qso + " Score", true},
        {"FINAL SCORE:      0 + 0 + 0 + 0 = 0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(rules::IsQsoLine(c.line), c.accepted) << c.line;
}

TEST(LoadLog, ShortAndForeignLinesAreSkipped) {
    TestProgram t;
    auto& p = t.p();
    const std::string good = Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "2001", "3005");
    // Accepted, but fewer than 12 characters behind the time: the hour still counts.
    const std::string shortTail = std::string(30, ' ') + "FEB.02.2002  14   CW  15:30  UA3DQW  201";
    t.fake.WriteFile(LogName(), Lines(WithHeader({good, "", "garbage", shortTail, "<END-OF-LOG>",
                                                  "FINAL SCORE: 12 + 10"})));
    StartSession(p);
    EXPECT_EQ(p.log.QsoCount(), 1u);
    EXPECT_EQ(p.scoring.Total.Qsos, 1);
    // Hour 15 can come from shortTail alone, so this also proves that reading goes on past the
    // blank line and the garbage.
    EXPECT_EQ(p.time.LastHour, 15);
    EXPECT_EQ(p.time.HourText.Str(), "15");
}

TEST(LoadLog, LineWithoutDateKeepsThePreviousDate) {
    TestProgram t;
    auto& p = t.p();
    std::string undated = Stored("FEB.02.2002", "14", "12:01", "UA3DQX", "2002", "3006");
    // Eleven characters replace eleven, so the time, call and exchange columns stay where they
    // were and just the date is unreadable.
    undated.replace(0, 11, "12345678901");
    t.fake.WriteFile(LogName(), Lines(WithHeader({
                                    Stored("MAR.09.2003", "14", "12:00", "UA3DQW", "2001", "3005"),
                                    undated,
                                })));
    p.time.DateText = "FEB.02";
    StartSession(p);
    EXPECT_EQ(p.log.QsoCount(), 2u);
    EXPECT_EQ(p.time.DateText.Str(), "MAR.09");
    // The year comes with the date: a rewrite stamps it on every line.
    EXPECT_EQ(p.time.YearText.Str(), "2003");
}

// One row for the sent-exchange test: configured and ownZone are set before the loading, lastSent
// and zone must be there afterwards.
struct SentCase {
    const char* what;
    std::vector<std::string> qsos;
    std::string configured;
    int ownZone;
    // Before the serial-number advance.
    std::string lastSent;
    int zone;
};

TEST(LoadLog, LastSentExchangeFollowsTheLastLine) {
    // The last QSO line decides, so 2099 followed by 2015 leaves 2015. Where the zone digit is
    // missing, zone 1 is put in and the serial filled to three digits: 15 becomes 1005. A leading
    // 9 stays in the exchange, 9015, but is not taken as a zone, and the own zone 3 is kept.
    const std::vector<SentCase> cases = {
        {"header only keeps the configured exchange", {}, "2044", 2, "2044", 2},
        {"zone 2 serial 015",
         {Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "2099", "3005"),
          Stored("FEB.02.2002", "14", "12:01", "UA3DQX", "2015", "3005")},
         "2044",
         2,
         "2015",
         2},
        {"15 without a zone is zone 1 serial 5",
         {Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "15", "3005")},
         "3044",
         3,
         "1005",
         1},
        {"a first 9 gets the own zone",
         {Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "9015", "3005")},
         "3044",
         3,
         "9015",
         3},
    };
    for (const SentCase& c : cases) {
        TestProgram t;
        auto& p = t.p();
        p.setup.SentExchange = c.configured;
        p.setup.OwnZone = static_cast<std::uint8_t>(c.ownZone);
        p.setup.OwnZoneText = std::to_string(c.ownZone);
        t.fake.WriteFile(LogName(), Lines(WithHeader(c.qsos)));
        StartSession(p);
        EXPECT_EQ(p.console.LastSentExchange.Str(), c.lastSent) << c.what;
        EXPECT_EQ(p.setup.OwnZone, c.zone) << c.what;
        EXPECT_EQ(p.setup.OwnZoneText.Str(), std::to_string(c.zone)) << c.what;
        if (c.qsos.empty()) {
            EXPECT_EQ(p.setup.SentExchange.Str(), c.configured) << c.what;
        }
    }
}

TEST(LoadLog, TimeDefaultsForTheHandEnteredTime) {
    struct Case {
        int loggingMode;
        bool withQso;
        std::string hour, minute;
    };
    // With a QSO in the log its time 12:34 is taken in both modes. Without one the minute becomes
    // 00 in both, while the hour becomes 12 in kWritelog and stays 07 in kOperating.
    const std::vector<Case> cases = {
        {ui::kWritelog, true, "12", "34"},
        {ui::kWritelog, false, "12", "00"},
        {ui::kOperating, false, "07", "00"},  // keeps its value
        {ui::kOperating, true, "12", "34"},
    };
    for (const Case& c : cases) {
        TestProgram t;
        auto& p = t.p();
        p.setup.LoggingMode = static_cast<std::uint8_t>(c.loggingMode);
        p.console.LastLogHour = "07";
        p.time.LastLogMinute = "59";
        std::vector<std::string> qsos;
        if (c.withQso)
            qsos.push_back(Stored("FEB.02.2002", "14", "12:34", "UA3DQW", "2001", "3005"));
        t.fake.WriteFile(LogName(), Lines(WithHeader(qsos)));
        StartSession(p);
        EXPECT_EQ(p.console.LastLogHour.Str(), c.hour);
        EXPECT_EQ(p.time.LastLogMinute.Str(), c.minute);
    }
}

TEST(LoadLog, CountsOnScreenAndDropsTypedKeys) {
    TestProgram t;
    auto& p = t.p();
    t.fake.WriteFile(LogName(), Lines(WithHeader({
                                    Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "2001", "3005"),
                                    Stored("FEB.02.2002", "14", "12:01", "UA3DQX", "2002", "3006"),
                                    Stored("FEB.02.2002", "14", "12:02", "UA3DQY", "2003", "3007"),
                                })));
    p.setup.OwnCall = "UA1ABC";
    // StartSession would leave no gap for the keys, which have to be waiting when
    // OpenLogForSession begins.
    log::LookUpLog(p);
    t.keys().Type("X").Extended(keys::kAltX).Key(keys::kEnter);
    log::OpenLogForSession(p);
    EXPECT_EQ(t.Text(16, 14, 22), "Reading log:    3 QSOs") << t.Dump();
    EXPECT_EQ(t.keys().Pending(), 0u);
    EXPECT_EQ(p.entry.CallField.Str(), "UA3DQY    ");
}

// The last line without a line end: a QSO only when every column is there. A cut one is
// skipped with one message, and the backup keeps its bytes.
TEST(LoadLog, ACutLastLineIsNotTakenForAQso) {
    const std::string whole = Stored("FEB.02.2002", "14", "12:01", "UA3DQX", "2002", "3006");
    // The points 99 stand at offset 57. Putting 5 in their place shortens the line from 71 to 70
    // characters with no column lost, which is why these 70 pass while 69 of the longer line do
    // not.
    const std::string seventy = Stored("FEB.02.2002", "14", "12:01", "UA3DQX", "2002", "3006")
                                    .replace(57, 2, "5")
                                    .substr(0, 70);
    struct Case {
        const char* what;
        std::string tail;
        std::size_t qsos;
        bool told;
    };
    // Sixty characters are enough for IsQsoLine, so the line end decides: with CR LF or CR alone
    // the fragment counts as a QSO, without one it is refused and told. The 53-character piece is
    // below the 56 that IsQsoLine asks for, so it is skipped without a message.
    const std::vector<Case> cases = {
        {"a 60-character fragment", whole.substr(0, 60), 1, true},
        {"cut in the last column", whole.substr(0, 69), 1, true},
        {"the fragment of 53 characters", whole.substr(0, 53), 1, false},
        {"a whole line without its end", whole, 2, false},
        {"a whole 70-character line without its end", seventy, 2, false},
        {"a fragment with a line end", whole.substr(0, 60) + "\r\n", 2, false},
        {"a fragment ended by CR alone", whole.substr(0, 60) + "\r", 2, false},
    };
    for (const Case& c : cases) {
        TestProgram t;
        auto& p = t.p();
        const std::string old =
            Lines(WithHeader({Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "2001", "3005")})) +
            c.tail;
        t.fake.WriteFile(LogName(), old);
        p.setup.OwnCall = "UA1ABC";
        scoring::BuildOblastTables(p);
        log::LookUpLog(p);
        // Due after the loading, which drops the keys typed meanwhile.
        t.keys().After(1000).Type("X");
        log::OpenLogForSession(p);
        EXPECT_EQ(p.log.QsoCount(), c.qsos) << c.what;
        // The message uses up the X; where nothing is told, the X is still in the queue.
        EXPECT_EQ(t.keys().Pending(), c.told ? 0u : 1u) << c.what;
        if (c.told) {
            EXPECT_NE(t.Row(17).find("cut last line is not loaded"), std::string::npos) << t.Dump();
        }
        EXPECT_EQ(t.fake.ReadFile(BakName()), old) << c.what;
        // The rebuilt log holds whole lines only: the next start finds nothing to tell.
        const std::string rebuilt = t.fake.ReadFile(LogName());
        EXPECT_EQ(rebuilt.substr(rebuilt.size() - 2), "\r\n") << c.what;
        // The expected number is the header's lines plus one for each QSO loaded, so a fragment
        // carried over into the new log would show as one too many.
        EXPECT_EQ(platform::SplitLines(rebuilt).size(),
                  platform::SplitLines(log::LogHeaderText(p)).size() + c.qsos)
            << c.what;
    }
}

// ---- The log is never at risk ----

const std::vector<std::string> kOldLog = WithHeader({
    Stored("FEB.02.2002", "14", "12:00", "UA3DQW", "2001", "3005"),
    Stored("FEB.02.2002", "14", "12:01", "RA9ABC", "2002", "9006"),
    Stored("FEB.02.2002", "7", "12:02", "DL1ABC", "2003", "599"),
    "<END-OF-LOG>",
    "",
    "SCORE TABLE:",
});

// The old log ends with trailer lines that are not loaded as QSOs, so a backup written from the
// loaded data would differ from it.
TEST(OpenLogForSession, BackupIsTheOldLogByteForByte) {
    TestProgram t;
    const std::string old = Lines(kOldLog);
    t.fake.WriteFile(LogName(), old);
    StartSession(t.p());
    EXPECT_EQ(t.fake.ReadFile(BakName()), old);
    EXPECT_EQ(t.p().log.QsoCount(), 3u);
}

TEST(OpenLogForSession, FailuresAfterTheBackupLeaveTheLogWhole) {
    // Both failures come after the backup has been made: ReadAll hits the reload, which reads the
    // backup and not the log, and ReplaceAtomic hits the step that puts the rebuilt log in the old
    // one's place.
    for (const char* op : {"ReadAll", "ReplaceAtomic"}) {
        TestProgram t;
        const std::string old = Lines(kOldLog);
        t.fake.WriteFile(LogName(), old);
        t.p().setup.OwnCall = "UA1ABC";
        log::LookUpLog(t.p());
        const std::string file = std::string(op) == "ReadAll" ? BakName() : LogName();
        t.fake.files->FailOn(op, file);

        const ExitResult r = CatchExit([&] { log::OpenLogForSession(t.p()); });

        EXPECT_TRUE(r.exited) << op;
        EXPECT_EQ(r.code, 1) << op;
        EXPECT_NE(r.report.find(file), std::string::npos) << r.report;
        EXPECT_EQ(t.fake.ReadFile(LogName()), old) << op;
        EXPECT_EQ(t.fake.ReadFile(BakName()), old) << op;
    }
}

TEST(OpenLogForSession, CrashAtAnyStepLeavesACompleteLogAndAStartFinishesTheJob) {
    const std::string old = Lines(kOldLog);
    std::string rebuilt;
    int operations = 0;
    {
        // A run without a crash supplies what the loop needs: the rebuilt log to compare with, and
        // the number of file-changing operations, which is the number of places to crash at.
        TestProgram reference;
        reference.fake.WriteFile(LogName(), old);
        StartSession(reference.p());
        rebuilt = reference.fake.ReadFile(LogName());
        operations = reference.fake.files->ChangingOperations();
    }
    ASSERT_GT(operations, 1);
    for (int n = 0; n < operations; ++n) {
        TestProgram t;
        t.fake.WriteFile(LogName(), old);
        t.fake.files->CrashAfter(n);
        EXPECT_THROW(StartSession(t.p()), SimulatedCrash) << "crash after " << n;
        const std::string left = t.fake.ReadFile(LogName());
        // The new log replaces the old in one step, so a crash may leave either of two contents
        // and nothing half written.
        EXPECT_TRUE(left == old || left == rebuilt) << "crash after " << n << ":\n" << left;

        // The next start begins again from what the crash left.
        Program again(t.fake.View());
        StartSession(again);
        // Whichever content was left, the second start must end in the same rebuilt log, with the
        // old bytes in the backup.
        EXPECT_EQ(t.fake.ReadFile(LogName()), rebuilt) << "crash after " << n;
        EXPECT_EQ(t.fake.ReadFile(BakName()), old) << "crash after " << n;
        EXPECT_EQ(again.log.QsoCount(), 3u);
    }
}

}  // namespace
}  // namespace kelp::testing

/*
 * Pins down how the four lines of KELP.ini become setup fields, how the fields are written back,
 * and how the quit sequence uses that write. Tests start from a fresh TestProgram, put bytes in
 * its folder or values in its fields, run the setup code and then look at fields, file contents,
 * logged file operations or screen cells. Calls that may end the program run inside CatchExit,
 * which hands the exit back as a result. A key script that runs out surfaces as ScriptEnded. The
 * order of work matters on quitting: missing QSOs go to the log first, then KELP.ini, then the
 * score table.
 */
#include "setup/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "log/log_file.h"
#include "operating/main_screen.h"
#include "support/harness.h"
#include "ui/screen.h"

namespace kelp::testing {
namespace {

constexpr const char* kIni = "KELP.ini";

// The file has to exist before the call, since reading without one leaves the initial values and
// would make a test of the contents meaningless.
void Read(TestProgram& t, const std::string& contents) {
    t.fake.WriteFile(kIni, contents);
    setup::ReadConfiguration(t.p());
}

// One second line of KELP.ini and the fields expected after reading it. The line is positional:
// characters 1 to 5 are band, mode, logging mode, CW port and power, and characters 6 and 7
// together are the category, blank-padded on the left. So "62276 9" gives 6, 2, 2, 7, a refused
// power and category 9.
struct ChoicesCase {
    const char* line2;
    int band, mode, loggingMode, cwPort, power, category;
    int known;  // with a usable call on line 1
};

class ChoicesLine : public ::testing::TestWithParam<ChoicesCase> {};

// Positions are judged one by one, so a bad character costs only its own field: "53" takes band 5,
// refuses mode 3 and leaves the rest at the initial values.
TEST_P(ChoicesLine, ReadsEachPositionByItsRule) {
    const ChoicesCase& c = GetParam();
    TestProgram t;
    Read(t, std::string("UA3DX\r\n") + c.line2 + "\r\n");
    const auto& s = t.p().setup;
    EXPECT_EQ(s.Band, c.band);
    EXPECT_EQ(s.Mode, c.mode);
    EXPECT_EQ(s.LoggingMode, c.loggingMode);
    EXPECT_EQ(s.CwPort, c.cwPort);
    EXPECT_EQ(s.Power, c.power);
    EXPECT_EQ(s.Category, c.category);
    // A refused power or category does not lower the count: "62276 9" and "1111114" still give 3.
    // A valid band does not raise it either, as "53" stays at the 1 earned by the call.
    EXPECT_EQ(t.p().setupScreens.KnownItems, c.known);
}

// Initial values: band 4, mode 2, logging 1, port 1, power 3, category 1.
INSTANTIATE_TEST_SUITE_P(
    Setup, ChoicesLine,
    ::testing::Values(
        ChoicesCase{"42113 1", 4, 2, 1, 1, 3, 1, 3},
        // power 6 is out of range and leaves the power unchanged
        ChoicesCase{"62276 9", 6, 2, 2, 7, 3, 9, 3}, ChoicesCase{"1111112", 1, 1, 1, 1, 1, 12, 3},
        ChoicesCase{"1111113", 1, 1, 1, 1, 1, 13, 3},
        ChoicesCase{"1111114", 1, 1, 1, 1, 1, 1, 3},  // 14: out of range
        ChoicesCase{"11111 0", 1, 1, 1, 1, 1, 1, 3},  // 0: out of range
        // six characters: positions 6..7 are "1 ", not a number
        ChoicesCase{"111111", 1, 1, 1, 1, 1, 1, 3}, ChoicesCase{"22222 7", 2, 2, 2, 2, 2, 7, 3},
        // nothing valid: every field stays, only the call counts
        ChoicesCase{"7389x A", 4, 2, 1, 1, 3, 1, 1}, ChoicesCase{"", 4, 2, 1, 1, 3, 1, 1},
        ChoicesCase{"53", 5, 2, 1, 1, 3, 1, 1}));

// One fourth line of KELP.ini: three substitute characters, then two digits of speed and two of
// PTT delay. "OAN 625" splits into O, A, N, " 6" and "25", so a leading blank reads as a one-digit
// number.
struct KeyerCase {
    const char* line4;
    char zero, one, nine;
    int speed, ptt;
};

class KeyerLine : public ::testing::TestWithParam<KeyerCase> {};

// The two numbers fail differently. A speed whose first digit is acceptable but whose value is out
// of range, such as 28 or 00, becomes 15, while a bad first digit, as in "30", leaves the initial
// 16.
TEST_P(KeyerLine, ReadsSubstitutesSpeedAndPttDelay) {
    const KeyerCase& c = GetParam();
    TestProgram t;
    Read(t, std::string("UA3DX\r\n42113 1\r\n2001\r\n") + c.line4 + "\r\n");
    const auto& s = t.p().setup;
    EXPECT_EQ(s.ZeroSubstitute, c.zero);
    EXPECT_EQ(s.OneSubstitute, c.one);
    EXPECT_EQ(s.NineSubstitute, c.nine);
    EXPECT_EQ(s.SpeedStep, c.speed);
    EXPECT_EQ(s.PttDelayMs, c.ptt);
}

// Initial values: T, 1, 9, speed 16, PTT delay 25.
INSTANTIATE_TEST_SUITE_P(
    Setup, KeyerLine,
    ::testing::Values(KeyerCase{"T191625", 'T', '1', '9', 16, 25},
                      KeyerCase{"OAN 625", 'O', 'A', 'N', 6, 25},
                      KeyerCase{"0AN2599", '0', 'A', 'N', 25, 99},
                      // speed 28 is out of range and becomes 15
                      KeyerCase{"T192801", 'T', '1', '9', 15, 1},
                      // position 4 is 3 and position 5 is 0: the speed stays; "1 " reads 0
                      KeyerCase{"T19301", 'T', '1', '9', 16, 0},
                      KeyerCase{"T1900 5", 'T', '1', '9', 15, 5},  // "00" is 0, so 15
                      KeyerCase{"XBM 9 7", 'T', '1', '9', 9, 7},   // substitutes not allowed
                      KeyerCase{"oa", 'T', '1', '9', 16, 25},      // lower case is not allowed
                      KeyerCase{"", 'T', '1', '9', 16, 25}));

// The own zone comes from the first character of the exchange: "5023" gives zone 5, while "8023"
// is stored as the exchange but leaves the zone at its initial 2.
TEST(ReadConfiguration, CallAndExchangeLines) {
    struct Case {
        const char* contents;
        const char* call;
        const char* exchange;
        int zone;
        int known;
    };
    const Case cases[] = {
        {"UA3DX\r\n\r\n5023\r\n", "UA3DX", "5023", 5, 1},
        {"UA3DX\r\n\r\n8023\r\n", "UA3DX", "8023", 2, 1},     // 8 is no zone
        {"UA3DX\r\n\r\n2001 7\r\n", "UA3DX", "2001 ", 2, 1},  // cut to 5
        {"RA3AAA/MMXY\r\n", "RA3AAA/MMX", "", 2, 1},          // cut to 10
        {"DL", "", "", 2, 0},                                 // a 2-character call counts nothing
        {"UA3DX\n42113 1\n7004\nT191625\n", "UA3DX", "7004", 7, 3},  // LF line ends
    };
    for (const Case& c : cases) {
        TestProgram t;
        Read(t, c.contents);
        EXPECT_EQ(t.p().setup.OwnCall.View(), c.call) << c.contents;
        EXPECT_EQ(t.p().setup.SentExchange.View(), c.exchange) << c.contents;
        EXPECT_EQ(t.p().setup.OwnZone, c.zone) << c.contents;
        // The zone is also kept as text, and both forms must agree. Building the digit from '0'
        // works because a zone is a single digit here.
        EXPECT_EQ(t.p().setup.OwnZoneText.View(), std::string(1, static_cast<char>('0' + c.zone)))
            << c.contents;
        EXPECT_EQ(t.p().setupScreens.KnownItems, c.known) << c.contents;
    }
}

// No file is the normal state of a first start, so reading must return quietly and count no known
// items.
TEST(ReadConfiguration, MissingFileKeepsEveryInitialValue) {
    TestProgram t;
    setup::ReadConfiguration(t.p());
    EXPECT_EQ(t.p().setupScreens.KnownItems, 0);
    EXPECT_EQ(t.p().setup.Band, 4);
    EXPECT_EQ(t.p().setup.SpeedStep, 16);
    EXPECT_TRUE(t.p().setup.OwnCall.empty());
}

// A file that may not be opened is treated like a missing one, unlike the read error tested
// further down, which ends the program.
TEST(ReadConfiguration, FileThatCannotBeOpenedKeepsEveryInitialValue) {
    TestProgram t;
    // The contents differ from the initial values on purpose: had anything been read, the band
    // would be 6 and the call set.
    t.fake.WriteFile(kIni, "UA3DX\r\n62276 9\r\n");
    t.fake.files->Fail("ReadAll", 13 /* EACCES */);
    const ExitResult r = CatchExit([&] { setup::ReadConfiguration(t.p()); });
    EXPECT_FALSE(r.exited) << r.report;
    EXPECT_EQ(t.p().setupScreens.KnownItems, 0);
    EXPECT_EQ(t.p().setup.Band, 4);
    EXPECT_TRUE(t.p().setup.OwnCall.empty());
}

TEST(ReadConfiguration, LinesAfterTheFourthAreIgnored) {
    TestProgram t;
    Read(t, "UA3DX\r\n42113 1\r\n2001\r\nT191625\r\nRA9XYZ\r\n62276 9\r\n");
    EXPECT_EQ(t.p().setup.OwnCall.View(), "UA3DX");
    EXPECT_EQ(t.p().setup.Band, 4);
}

TEST(ReadConfiguration, ReadOnlyFileIsMadeWritable) {
    TestProgram t;
    t.fake.WriteFile(kIni, "UA3DX\r\n");
    const std::string path = t.fake.Folder() + "/" + kIni;
    // Mode 0444 takes the write permission from everybody, the owner included. The test then asks
    // the file system itself whether the owner's bit came back.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    setup::ReadConfiguration(t.p());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(t.p().setup.OwnCall.View(), "UA3DX");
}

// Without the permission error code the same failing call is fatal: the program ends with a
// nonzero code, and the report has to name the file so that the user knows which one to look at.
TEST(ReadConfiguration, ReadErrorEndsTheProgramNamingTheFile) {
    TestProgram t;
    t.fake.WriteFile(kIni, "UA3DX\r\n");
    t.fake.files->Fail("ReadAll");
    const ExitResult r = CatchExit([&] { setup::ReadConfiguration(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.report.find("KELP.ini"), std::string::npos) << r.report;
}

// The category is padded to two characters ("42113 1"), and an empty exchange still writes its
// line end. Without that empty third line the keyer settings would move up and be read as the
// exchange.
TEST(WriteConfiguration, InitialValuesWithACall) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3DX";
    setup::WriteConfiguration(t.p());
    EXPECT_EQ(t.fake.ReadFile(kIni), "UA3DX\r\n42113 1\r\n\r\nT191625\r\n");
}

// Settings that use every width: two-digit category, one-digit speed and delay.
void SetEveryField(Program& p) {
    auto& s = p.setup;
    s.OwnCall = "RA3AAA/P";
    s.Band = 6;
    s.Mode = 1;
    s.LoggingMode = 2;
    s.CwPort = 5;
    s.Power = 2;
    // 13 is the highest category the reader accepts, since 14 is refused, so this also covers the
    // upper end of the range.
    s.Category = 13;
    // The leading 3 matters: the round trip expects zone 3 from it, although no zone is set here.
    s.SentExchange = "31234";
    s.ZeroSubstitute = 'O';
    s.OneSubstitute = 'A';
    s.NineSubstitute = 'N';
    s.SpeedStep = 5;
    s.PttDelayMs = 0;
}

// Comparing with the stored file as well as reading back guards the format itself. A change made
// alike in writer and reader would pass the round trip but break existing files.
TEST(WriteConfiguration, RoundTripGivesBackEveryStoredField) {
    TestProgram t;
    SetEveryField(t.p());
    setup::WriteConfiguration(t.p());
    EXPECT_EQ(t.fake.ReadFile(kIni), TestData("setup-every-field.ini"));

    // A second program starts from initial values, so whatever matches afterwards can only have
    // come through the file.
    TestProgram back;
    back.fake.WriteFile(kIni, t.fake.ReadFile(kIni));
    setup::ReadConfiguration(back.p());
    const auto& a = t.p().setup;
    const auto& b = back.p().setup;
    EXPECT_EQ(b.OwnCall.View(), a.OwnCall.View());
    EXPECT_EQ(b.Band, a.Band);
    EXPECT_EQ(b.Mode, a.Mode);
    EXPECT_EQ(b.LoggingMode, a.LoggingMode);
    EXPECT_EQ(b.CwPort, a.CwPort);
    EXPECT_EQ(b.Power, a.Power);
    EXPECT_EQ(b.Category, a.Category);
    EXPECT_EQ(b.SentExchange.View(), a.SentExchange.View());
    // Compared with a literal because the first program never derived its zone: SetEveryField sets
    // only the exchange, and reading turns "31234" into zone 3.
    EXPECT_EQ(b.OwnZone, 3);
    EXPECT_EQ(b.ZeroSubstitute, a.ZeroSubstitute);
    EXPECT_EQ(b.OneSubstitute, a.OneSubstitute);
    EXPECT_EQ(b.NineSubstitute, a.NineSubstitute);
    EXPECT_EQ(b.SpeedStep, a.SpeedStep);
    EXPECT_EQ(b.PttDelayMs, a.PttDelayMs);
    EXPECT_EQ(back.p().setupScreens.KnownItems, 3);
}

// The fake files log each operation by name, so the test can tell a replacement in one step from a
// plain overwrite, which could leave half a file if interrupted.
TEST(WriteConfiguration, ReplacesTheFileAtomically) {
    TestProgram t;
    t.fake.WriteFile(kIni, "OLD\r\n");
    t.p().setup.OwnCall = "UA3DX";
    setup::WriteConfiguration(t.p());
    bool atomic = false;
    for (const std::string& op : t.fake.files->log) {
        EXPECT_NE(op, "WriteAll KELP.ini");
        if (op == "ReplaceAtomic KELP.ini") atomic = true;
    }
    EXPECT_TRUE(atomic);
}

// The old contents must survive a full disk byte for byte, and the user must learn which file
// failed.
TEST(WriteConfiguration, WriteErrorEndsTheProgramAndKeepsTheOldFile) {
    TestProgram t;
    t.fake.WriteFile(kIni, "OLD\r\n");
    t.fake.files->Fail("ReplaceAtomic", 28 /* ENOSPC */);
    const ExitResult r = CatchExit([&] { setup::WriteConfiguration(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.report.find("KELP.ini"), std::string::npos) << r.report;
    EXPECT_EQ(t.fake.ReadFile(kIni), "OLD\r\n");
}

// --- the quit sequence ----------------------------------------------------------------------

TEST(ConfirmQuit, ShowsThePromptOnRow22) {
    TestProgram t;
    // With no key scripted, the wait for an answer throws ScriptEnded and leaves the prompt on the
    // screen to be examined. A normal return would mean that no answer was awaited.
    try {
        setup::ConfirmQuit(t.p());
        ADD_FAILURE() << "returned without a key";
    } catch (const ScriptEnded&) {
    }
    // The prompt is 39 characters wide and starts in column 9, so it ends in column 47. That is
    // why column 47 is expected red and column 48 still black.
    EXPECT_EQ(t.Text(9, 22, 39), "   Do you really want to quit?  (Y/N)  ");
    EXPECT_EQ(t.Bg(9, 22), 4);
    EXPECT_EQ(t.Fg(12, 22), 15);
    EXPECT_EQ(t.Bg(47, 22), 4);
    EXPECT_EQ(t.Bg(48, 22), 0);
}

TEST(ConfirmQuit, YesWritesTheFileShowsTheFarewellAndEnds) {
    for (const char* yes : {"Y", "y"}) {
        TestProgram t;
        SetEveryField(t.p());
        t.keys().Type(yes);
        const std::int64_t before = t.fake.clock.MonotonicUs();
        const ExitResult r = CatchExit([&] { setup::ConfirmQuit(t.p()); });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(t.fake.ReadFile(kIni), TestData("setup-every-field.ini"));
        // KELP.ini first, then the score table closes the log.
        const auto& ops = t.fake.files->log;
        // Both iterators must be real hits: if the KELP.ini entry is missing, its iterator equals
        // end() and the comparison fails too. The slash of RA3AAA/P becomes a dash in the log's
        // file name.
        const auto ini = std::find(ops.begin(), ops.end(), "ReplaceAtomic KELP.ini");
        const auto table = std::find(ops.begin(), ops.end(), "AppendSync RA3AAA-P.log");
        EXPECT_TRUE(ini < table && table != ops.end()) << ::testing::PrintToString(ops);
        EXPECT_NE(t.fake.ReadFile("RA3AAA-P.log").find("<END-OF-LOG>"), std::string::npos);
        // 26 characters 10 ms apart, then 300 ms before the end.
        EXPECT_EQ(t.fake.clock.MonotonicUs() - before, (26 * 10 + 300) * 1000);
        // The screen is left light grey on black and cleared.
        EXPECT_EQ(t.Row(21), std::string(80, ' '));
        EXPECT_EQ(t.screen().Foreground(), 7);
        EXPECT_EQ(t.screen().Background(), 0);
    }
}

// Ending at the failed write keeps the log open: a score table and end mark must not be added when
// the setup could not be stored.
TEST(ConfirmQuit, FailedWriteEndsBeforeTheScoreTable) {
    TestProgram t;
    t.fake.files->Fail("ReplaceAtomic");
    t.keys().Type("Y");
    const ExitResult r = CatchExit([&] { setup::ConfirmQuit(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_NE(r.code, 0);
    // Nothing of the farewell ran: no waits, no results line, nothing appended to the log.
    EXPECT_EQ(t.fake.clock.MonotonicUs(), 0);
    EXPECT_NE(t.Text(31, 21, 26), "Writing contest results...");
    // rfind with position 0 can match only at the start of the text, so this tests for a prefix:
    // no append to any file, whatever its name.
    for (const std::string& op : t.fake.files->log)
        EXPECT_EQ(op.rfind("AppendSync", 0), std::string::npos) << op;
}

// QSOs the log file lacks keep the program running: it says why and stays until they are
// written; once the disk has room the same quit goes through with every QSO in the log.
TEST(ConfirmQuit, ALogBehindItsQsosIsWrittenFirstOrTheProgramStays) {
    TestProgram t;
    SetEveryField(t.p());
    t.fake.WriteFile("RA3AAA-P.log", log::LogHeaderText(t.p()));
    // In memory the date and band stand together, "FEB.02" followed by "14". The file form checked
    // below adds the year between them: "FEB.02.2002  14 ".
    t.p().log.QsoList = {"FEB.0214  CW 12:34 UA3ABC     2001  3005  12 10 50 MA"};
    t.p().log.Behind = 1;
    // Less room than the QSO's line needs, so it cannot be appended and the log stays one behind.
    t.fake.disk->room = 30;
    // Y confirms the quit and X is taken by the same call. Were X left over, it would answer the
    // second prompt below and that quit would not go through.
    t.keys().Type("YX");
    const ExitResult stayed = CatchExit([&] { setup::ConfirmQuit(t.p()); });
    EXPECT_FALSE(stayed.exited) << stayed.report;
    EXPECT_EQ(t.p().log.Behind, 1u);
    // KELP.ini must not be written yet, which shows that the log is brought up to date before the
    // setup is stored.
    EXPECT_FALSE(t.fake.FileExists(kIni));
    EXPECT_EQ(t.fake.ReadFile("RA3AAA-P.log"), log::LogHeaderText(t.p()));
    EXPECT_NE(t.Row(12).find("LOG BEHIND: 1 QSO"), std::string::npos) << t.Dump();

    t.fake.disk->room = -1;
    t.keys().Type("Y");
    const ExitResult ended = CatchExit([&] { setup::ConfirmQuit(t.p()); });
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.code, 0);
    // A position of 0 means that the file begins with the header and that the QSO follows it
    // directly, with nothing lost or doubled in between.
    EXPECT_EQ(t.fake.ReadFile("RA3AAA-P.log").find(log::LogHeaderText(t.p()) + "FEB.02.2002  14 "),
              0u);
    EXPECT_NE(t.fake.ReadFile("RA3AAA-P.log").find("<END-OF-LOG>"), std::string::npos);
}

TEST(ConfirmQuit, AnyOtherKeyRestoresTheFrameLineAndChangesNothing) {
    struct Case {
        const char* name;
        void (*script)(platform::fake::ScriptedKeys&);
    };
    const Case cases[] = {
        {"N", [](platform::fake::ScriptedKeys& k) { k.Type("N"); }},
        {"Esc", [](platform::fake::ScriptedKeys& k) { k.Key(keys::kEsc); }},
        {"Down arrow", [](platform::fake::ScriptedKeys& k) { k.Extended(keys::kDown); }},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setup.OwnCall = "UA3DX";
        // The prompt covers part of the frame, so the real main screen is drawn first and its row
        // 22 saved. On an empty screen a missing restoration would go unnoticed.
        operating::DrawMainScreen(t.p(), t.p().setup.ContestTitle.View(), 1);
        const std::string frame = t.Row(22);
        c.script(t.keys());
        const ExitResult r = CatchExit([&] { setup::ConfirmQuit(t.p()); });
        EXPECT_FALSE(r.exited) << c.name;
        EXPECT_EQ(t.Row(22), frame) << c.name << t.Dump();
        for (int col = 9; col <= 54; ++col) {
            EXPECT_EQ(t.Bg(col, 22), 1) << c.name << " column " << col;
            EXPECT_EQ(t.Fg(col, 22), 7) << c.name << " column " << col;
        }
        // The cast is needed where char is signed: 217 would otherwise read as -39 and never
        // match.
        EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(54, 22)), 217);
        // Both bytes of an extended key are taken; the resting colours are back.
        EXPECT_EQ(t.keys().Pending(), 0u) << c.name;
        // The writing colours differ from those of the restored cells: the frame is 7 on 1, but
        // later output must start as 1 on 7.
        EXPECT_EQ(t.screen().Foreground(), 1);
        EXPECT_EQ(t.screen().Background(), 7);
        EXPECT_FALSE(t.fake.FileExists(kIni)) << c.name;
    }
}

}  // namespace
}  // namespace kelp::testing

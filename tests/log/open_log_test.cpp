#include "log/open_log.h"

#include <sys/stat.h>

#include <cctype>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// ---- LookUpLog: reading the header back ----

struct HeaderCase {
    const char* what;
    std::vector<std::string> header;
    int knownBefore;
    // Expected afterwards.
    std::string call, name, email;
    std::vector<std::string> addresses;
    int knownAfter;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class LookUpHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(LookUpHeader, ReadsTheValuesBack) {
    const HeaderCase& c = GetParam();
    TestProgram t;
    auto& s = t.p().setup;
    s.OwnCall = "UA1ABC";
    s.OperatorName = "old name";
    s.Email = "old mail";
    t.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.knownBefore);
    const std::string name = log::LogFileName(t.p());
    t.fake.WriteFile(name, Lines(c.header));

    log::LookUpLog(t.p());

    EXPECT_EQ(t.p().setupScreens.LogExists, 1);
    EXPECT_EQ(s.OwnCall.Str(), c.call);
    EXPECT_EQ(s.OperatorName.Str(), c.name);
    EXPECT_EQ(s.Email.Str(), c.email);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.AddressLines[i].Str(), i < c.addresses.size() ? c.addresses[i] : "")
            << "address " << i + 1;
    EXPECT_EQ(t.p().setupScreens.KnownItems, c.knownAfter);
    EXPECT_EQ(t.fake.ReadFile(name), Lines(c.header)) << "the log must not change";
}

const std::string kRule(72, '-');

INSTANTIATE_TEST_SUITE_P(
    Cases, LookUpHeader,
    ::testing::Values(
        HeaderCase{"full header, name and e-mail make five",
                   {"<START-OF-HEAD>", "Contest  : THE GRAND KELP CUP CW CONTEST",
                    "Station  : UA1 ABC", "Entry    : SOAB HIGH", "Name     : Ivan Petrov",
                    "E-mail   : ivan@example.org", "Address  : Lenina 1", "Address  : Moscow",
                    "Club     :", "<END-OF-HEAD>", kRule, "Name     : after the rule"},
                   3,
                   "UA1ABC",
                   "Ivan Petrov",
                   "ivan@example.org",
                   {"Lenina 1", "Moscow"},
                   5},
        HeaderCase{"a name and an address line make five",
                   {"Station  : UA1ABC", "Name     : Ivan", "Address  : Lenina 1"},
                   3,
                   "UA1ABC",
                   "Ivan",
                   "old mail",
                   {"Lenina 1"},
                   5},
        HeaderCase{"a two-character name is not read",
                   {"Name     : Al", "E-mail   : a@b.c"},
                   3,
                   "UA1ABC",
                   "old name",
                   "a@b.c",
                   {},
                   4},
        HeaderCase{"an 11-character station ends the reading",
                   {"Station  : UA1ABCDE FGH", "Name     : Ivan Petrov"},
                   3,
                   "UA1ABCDEFG",
                   "old name",
                   "old mail",
                   {},
                   0},
        HeaderCase{"a line with --- is the last one read",
                   {"Address  : Flat 1---2", "Address  : Street", "Name     : Ivan Petrov"},
                   3,
                   "UA1ABC",
                   "old name",
                   "old mail",
                   {"Flat 1---2"},
                   3},
        HeaderCase{"a fourth address line is ignored",
                   {"Address  : one", "Address  : two", "Address  : three", "Address  : four"},
                   4,
                   "UA1ABC",
                   "old name",
                   "old mail",
                   {"one", "two", "three"},
                   5},
        HeaderCase{"an address with Name in it is the name",
                   {"Address  : Name St 5", "Address  : Tver"},
                   0,
                   "UA1ABC",
                   "Name St 5",
                   "old mail",
                   {"Tver"},
                   1}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(LookUpLog, TitleIsTakenFromTheHeader) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    t.fake.WriteFile(log::LogFileName(t.p()), Lines({"Contest  :    SPRING SPRINT"}));
    log::LookUpLog(t.p());
    EXPECT_EQ(t.p().setup.ContestTitle.Str(), "SPRING SPRINT");
}

TEST(LookUpLog, ReadOnlyLogIsMadeWritable) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    const std::string name = log::LogFileName(t.p());
    t.fake.WriteFile(name, Lines({"Station  : UA1ABC"}));
    const std::string path = t.fake.Folder() + "/" + name;
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    log::LookUpLog(t.p());

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(LookUpLog, UnreadableLogEndsTheProgramAndIsKept) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    const std::string name = log::LogFileName(t.p());
    t.fake.WriteFile(name, Lines({"Station  : UA1ABC"}));
    t.fake.files->FailOn("ReadAll", name);

    const ExitResult r = CatchExit([&] { log::LookUpLog(t.p()); });

    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.report.find(name), std::string::npos) << r.report;
    EXPECT_EQ(t.fake.ReadFile(name), Lines({"Station  : UA1ABC"}));
}

// ---- LookUpLog: the not-found prompt ----

TEST(LookUpLog, MissingLogShowsTheCallAsTypedAndIgnoresOtherKeys) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC/P12";
    t.p().setupScreens.LogExists = 1;
    t.keys().Key(keys::kEsc).Type("N").Extended(keys::kUp).Key(keys::kTab);

    EXPECT_THROW(log::LookUpLog(t.p()), ScriptEnded);  // still waiting

    EXPECT_EQ(t.Text(16, 6, 32), "UA1ABC/P12 log is not found. OK?") << t.Dump();
    EXPECT_EQ(t.Fg(16, 6), 7);
    EXPECT_EQ(t.p().setupScreens.LogExists, 0);
}

TEST(LookUpLog, MissingLogIsConfirmedByEnterCtrlEnterOrY) {
    for (const char* key : {"\r", "\n", "Y", "y"}) {
        TestProgram t;
        t.p().setup.OwnCall = "UA1ABC";
        t.keys().Type(key);
        log::LookUpLog(t.p());
        EXPECT_EQ(t.Text(16, 6, 39), std::string(39, ' ')) << "key " << int(key[0]);
        EXPECT_EQ(t.p().setupScreens.LogExists, 0);
        EXPECT_EQ(t.keys().Pending(), 0u);
    }
}

TEST(LookUpLog, AltXAtTheMissingLogPromptEndsTheProgram) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    t.keys().Extended(keys::kAltX);
    const ExitResult r = CatchExit([&] { log::LookUpLog(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(t.Row(6), std::string(80, ' '));
}

// ---- OpenLogForSession: the cases without an earlier log or without a backup ----

TEST(OpenLogForSession, NewLogGetsTheHeaderAndNoBackup) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    log::OpenLogForSession(t.p());
    EXPECT_EQ(t.fake.ReadFile(log::LogFileName(t.p())), log::LogHeaderText(t.p()));
    EXPECT_FALSE(t.fake.FileExists(log::LogBaseName(t.p()) + ".bak"));
}

TEST(OpenLogForSession, FailedBackupEndsTheProgramAndLeavesTheLogAlone) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    const std::string name = log::LogFileName(t.p());
    const std::string old = Lines({"<START-OF-HEAD>", "Station  : UA1ABC"});
    t.fake.WriteFile(name, old);
    t.p().setupScreens.LogExists = 1;
    t.fake.files->Fail("LinkBackup", 28 /* ENOSPC */);

    const ExitResult r = CatchExit([&] { log::OpenLogForSession(t.p()); });

    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.report.find(name), std::string::npos) << r.report;
    EXPECT_NE(r.report.find(platform::ErrorText(28)), std::string::npos) << r.report;
    EXPECT_EQ(t.fake.ReadFile(name), old);
    EXPECT_FALSE(t.fake.FileExists(log::LogBaseName(t.p()) + ".bak"));
}

// ---- ModePrompt ----

struct ModeCase {
    const char* what;
    int modeBefore, known;
    std::vector<std::pair<bool, int>> keys;  // (extended, code)
    int mode, step;
};

TEST(ModePrompt, KeysChooseTheModeAndTheNextStep) {
    const std::vector<ModeCase> cases = {
        {"Down then Enter", 1, 0, {{true, keys::kDown}, {false, keys::kEnter}}, 2, 8},
        {"PgUp then Tab", 2, 0, {{true, keys::kPgUp}, {false, keys::kTab}}, 1, 8},
        {"Ctrl+End, Ctrl+Home",
         1,
         0,
         {{true, keys::kCtrlEnd}, {true, keys::kCtrlHome}, {false, keys::kEnter}},
         1,
         8},
        {"End, letters ignored",
         1,
         0,
         {{true, keys::kEnd}, {false, 'X'}, {true, keys::kF1}, {false, keys::kEnter}},
         2,
         8},
        {"Ctrl+Enter with five known", 2, 5, {{false, keys::kCtrlEnter}}, 2, 20},
        {"Ctrl+Enter with four known does nothing",
         2,
         4,
         {{false, keys::kCtrlEnter}, {true, keys::kUp}, {false, keys::kEnter}},
         1,
         8},
    };
    for (const ModeCase& c : cases) {
        TestProgram t;
        t.p().setup.Mode = static_cast<std::uint8_t>(c.modeBefore);
        t.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        t.p().setupScreens.SetupStep = 7;
        for (auto [extended, code] : c.keys) {
            if (extended)
                t.keys().Extended(static_cast<std::uint8_t>(code));
            else
                t.keys().Key(static_cast<std::uint8_t>(code));
        }
        log::ModePrompt(t.p());
        EXPECT_EQ(t.p().setup.Mode, c.mode) << c.what;
        EXPECT_EQ(t.p().setupScreens.SetupStep, c.step) << c.what;
        EXPECT_EQ(t.keys().Pending(), 0u) << c.what;
    }
}

TEST(ModePrompt, ShowsTheChoicesAndLeavesTheChosenModeInWhite) {
    TestProgram t;
    t.p().setup.Mode = 1;
    t.p().setupScreens.SetupStep = 7;
    t.keys().Extended(keys::kDown);
    EXPECT_THROW(log::ModePrompt(t.p()), ScriptEnded);
    EXPECT_EQ(t.Text(8, 13, 11), "Mode:   CW ") << t.Dump();
    EXPECT_EQ(t.Text(9, 14, 10), "\x18 \x19    SB ");
    EXPECT_EQ(t.Bg(16, 13), 0);
    EXPECT_EQ(t.Fg(16, 13), 7);
    EXPECT_EQ(t.Bg(16, 14), 7);
    EXPECT_EQ(t.Fg(16, 14), 0);

    t.keys().Key(keys::kEnter);
    log::ModePrompt(t.p());  // step 7 again
    EXPECT_EQ(t.Text(1, 14, 25), std::string(25, ' '));
    EXPECT_EQ(t.Text(15, 13, 4), " SB ");
    EXPECT_EQ(t.Fg(16, 13), 15);
    EXPECT_EQ(t.Bg(16, 13), 0);
}

TEST(ModePrompt, AltXEndsTheProgram) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 7;
    t.keys().Extended(keys::kAltX);
    const ExitResult r = CatchExit([&] { log::ModePrompt(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
}

// ---- SentNumberPrompt ----

struct SentCase {
    const char* what;
    std::string before;
    int ownZone;
    std::vector<std::pair<bool, int>> keys;
    std::string exchange;
    int zone, serial;
};

void Script(TestProgram& t, const std::vector<std::pair<bool, int>>& script) {
    for (auto [extended, code] : script) {
        if (extended)
            t.keys().Extended(static_cast<std::uint8_t>(code));
        else
            t.keys().Key(static_cast<std::uint8_t>(code));
    }
}

std::vector<std::pair<bool, int>> Typed(std::string_view text) {
    std::vector<std::pair<bool, int>> out;
    for (char c : text) out.push_back({false, static_cast<unsigned char>(c)});
    return out;
}

std::vector<std::pair<bool, int>> operator+(std::vector<std::pair<bool, int>> a,
                                            const std::vector<std::pair<bool, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::pair<bool, int>> kEnterKey = {{false, keys::kEnter}};

TEST(SentNumberPrompt, EditsAndNormalisesTheSentNumber) {
    const std::vector<SentCase> cases = {
        {"empty takes the own zone", "", 3, kEnterKey, "3001", 3, 1},
        {"8 first is ignored, one character refused", "2015", 2,
         Typed("\x1b"
               "84\r1\r"),
         "4001", 4, 1},
        {"a first 9 gets the own zone", "9123", 3, kEnterKey, "3123", 3, 123},
        {"two digits", "25", 2, kEnterKey, "2005", 2, 5},
        {"three digits", "253", 2, kEnterKey, "2053", 2, 53},
        {"five digits stay", "31234", 2, kEnterKey, "31234", 3, 1234},
        {"cut before a blank", "2015 X", 2, kEnterKey, "2015", 2, 15},
        {"backspace, left, insert", "2015", 2,
         Typed("\b") + std::vector<std::pair<bool, int>>{{true, keys::kLeft}, {true, keys::kLeft}} +
             Typed("7\r"),
         "2701", 2, 701},
        {"home, 9 ignored, del", "2015", 2,
         std::vector<std::pair<bool, int>>{{true, keys::kHome}} + Typed("9") +
             std::vector<std::pair<bool, int>>{{true, keys::kDel}, {true, keys::kEnd}} +
             Typed("55\r"),
         "21555", 2, 1555},
        {"right stops behind the text, no sixth digit", "2015", 2,
         std::vector<std::pair<bool, int>>{{true, keys::kRight}, {true, keys::kRight}} +
             Typed("67") + std::vector<std::pair<bool, int>>{{true, keys::kDown}},
         "20156", 2, 156},
        {"tab and ctrl+enter do not accept", "2015", 2, Typed("\t\n\r"), "2015", 2, 15},
    };
    for (const SentCase& c : cases) {
        TestProgram t;
        auto& s = t.p().setup;
        s.SentExchange = c.before;
        s.OwnZone = static_cast<std::uint8_t>(c.ownZone);
        s.OwnZoneText = std::to_string(c.ownZone);
        Script(t, c.keys);
        log::SentNumberPrompt(t.p());
        EXPECT_EQ(s.SentExchange.Str(), c.exchange) << c.what;
        EXPECT_EQ(s.OwnZone, c.zone) << c.what;
        EXPECT_EQ(s.OwnZoneText.Str(), std::to_string(c.zone)) << c.what;
        EXPECT_EQ(s.SentSerial, c.serial) << c.what;
        EXPECT_EQ(t.p().console.LastSentExchange.Str(), c.exchange) << c.what;
        EXPECT_EQ(t.keys().Pending(), 0u) << c.what;
    }
}

TEST(SentNumberPrompt, ShowsTheFieldWithTheCursorBehindTheText) {
    TestProgram t;
    t.p().setup.OwnZone = 3;
    t.p().setup.OwnZoneText = "3";
    EXPECT_THROW(log::SentNumberPrompt(t.p()), ScriptEnded);
    EXPECT_EQ(t.Text(5, 15, 17), "Sent Nr:   3001  ") << t.Dump();
    EXPECT_EQ(t.Fg(5, 15), 7);
    EXPECT_EQ(t.Bg(5, 15), 0);
    EXPECT_EQ(t.Bg(15, 15), 7);
    EXPECT_EQ(t.Fg(16, 15), 0);
    EXPECT_EQ(t.Bg(21, 15), 7);
    EXPECT_EQ(t.Bg(22, 15), 0);
    EXPECT_EQ(t.screen().CursorColumn(), 20);
    EXPECT_EQ(t.screen().CursorRow(), 15);
}

TEST(SentNumberPrompt, AltXEndsTheProgram) {
    TestProgram t;
    t.keys().Extended(keys::kAltX);
    const ExitResult r = CatchExit([&] { log::SentNumberPrompt(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
}

}  // namespace
}  // namespace kelp::testing

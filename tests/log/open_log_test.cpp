/*
 * Checks the start of a session against files in a fake folder: LookUpLog reads an earlier log's
 * header into the setup or asks about a missing one, and OpenLogForSession then backs up an
 * existing log and starts the new one. The two share the LogExists flag, which the lookup sets or
 * clears and the opening goes by. Each test builds its own TestProgram, sets OwnCall first because
 * the log's file name comes from it, and queues any keys before the call. Where the program should
 * end, CatchExit turns the exit into a result with code and report, so the files can still be
 * examined.
 */
#include "log/open_log.h"

#include <sys/stat.h>

#include <cctype>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// Ends each line with CR LF, the last one too; an empty list gives an empty text.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// ---- LookUpLog: reading the header back ----

struct HeaderCase {
    const char* what;
    std::vector<std::string> header;
    // KnownItems before the lookup; the header read can raise it, leave it or reset it to 0.
    int knownBefore;
    // Expected afterwards.
    std::string call, name, email;
    // Expected from the first slot on; slots beyond this list must be empty.
    std::vector<std::string> addresses;
    int knownAfter;
};

// GoogleTest finds this through the parameter's namespace and prints the case text in failure
// messages instead of the struct's raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class LookUpHeader : public ::testing::TestWithParam<HeaderCase> {};

// The setup starts with recognisable old values, so a field that the header doesn't supply must
// still show "old name" or "old mail" afterwards.
TEST_P(LookUpHeader, ReadsTheValuesBack) {
    const HeaderCase& c = GetParam();
    TestProgram t;
    auto& s = t.p().setup;
    s.OwnCall = "UA1ABC";
    s.OperatorName = "old name";
    s.Email = "old mail";
    t.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.knownBefore);
    // Taken before the lookup, which may replace OwnCall: the over-long station case leaves
    // UA1ABCDEFG there, and a name built afterwards would no longer point to the file written
    // here.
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

// Contains "---", so it ends the header reading; the Name line placed after it in the first case
// must not replace Ivan Petrov.
const std::string kRule(72, '-');

// Spaces in a station are dropped before its length counts: "UA1ABCDE FGH" has 11 characters left,
// so the call keeps the first ten, KnownItems falls from 3 to 0 and the name below is not read. A
// line holding "---" still gives its own value before reading stops. "Address  : Name St 5" goes
// to the name and uses no address slot, which leaves Tver in the first one.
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
        // GoogleTest accepts only letters, digits and underscores here, and names must be unique,
        // so two case texts may not differ in punctuation alone: "with --- is" becomes
        // "with_____is". The cast is needed because isalnum is undefined for negative char values.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The run of spaces after the colon is not part of the title.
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
    // Looks at the owner's write bit itself, since a trial write would succeed for root even on a
    // read-only file.
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(LookUpLog, UnreadableLogEndsTheProgramAndIsKept) {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    const std::string name = log::LogFileName(t.p());
    t.fake.WriteFile(name, Lines({"Station  : UA1ABC"}));
    // Only reading this one file fails; it exists, so the lookup must not treat it as missing and
    // go on to the prompt.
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
    // Set beforehand so that the 0 checked below proves the lookup cleared it.
    t.p().setupScreens.LogExists = 1;
    t.keys().Key(keys::kEsc).Type("N").Extended(keys::kUp).Key(keys::kTab);

    // ScriptEnded comes when the prompt asks for a key after the last scripted one, which shows
    // that none of the four was taken as an answer.
    EXPECT_THROW(log::LookUpLog(t.p()), ScriptEnded);  // still waiting

    EXPECT_EQ(t.Text(16, 6, 32), "UA1ABC/P12 log is not found. OK?") << t.Dump();
    EXPECT_EQ(t.Fg(16, 6), 7);
    EXPECT_EQ(t.p().setupScreens.LogExists, 0);
}

TEST(LookUpLog, MissingLogIsConfirmedByEnterCtrlEnterOrY) {
    // "\r" is Enter and "\n" is Ctrl+Enter.
    for (const char* key : {"\r", "\n", "Y", "y"}) {
        TestProgram t;
        t.p().setup.OwnCall = "UA1ABC";
        t.keys().Type(key);
        log::LookUpLog(t.p());
        // The prompt must be gone after the answer: columns 16 to 54 are blank. The key is
        // reported as a number because two of the four are control characters.
        EXPECT_EQ(t.Text(16, 6, 39), std::string(39, ' ')) << "key " << int(key[0]);
        EXPECT_EQ(t.p().setupScreens.LogExists, 0);
        EXPECT_EQ(t.keys().Pending(), 0u);
    }
}

// Leaving by choice gives exit code 0, unlike the file failures with 1, and the prompt row is
// blank by then.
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
    // No file exists and no lookup has run, so there is nothing to back up.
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
    // Does by hand what LookUpLog does on finding the file; the backup is attempted for an
    // existing log.
    t.p().setupScreens.LogExists = 1;
    t.fake.files->Fail("LinkBackup", 28 /* ENOSPC */);

    const ExitResult r = CatchExit([&] { log::OpenLogForSession(t.p()); });

    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.report.find(name), std::string::npos) << r.report;
    EXPECT_NE(r.report.find(platform::ErrorText(28)), std::string::npos) << r.report;
    // The backup has to come before anything is written to the log: when it fails, the old text is
    // the only copy.
    EXPECT_EQ(t.fake.ReadFile(name), old);
    EXPECT_FALSE(t.fake.FileExists(log::LogBaseName(t.p()) + ".bak"));
}

}  // namespace
}  // namespace kelp::testing

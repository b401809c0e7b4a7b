// Every file the program reads, fed with what real files contain. Each must give a normal
// result (lines skipped, values that score nothing, the missing-file boxes) or end the
// program with a message that names the file; never a crash, never a changed log.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "keyer/messages.h"
#include "log/load_log.h"
#include "log/open_log.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/points.h"
#include "scoring/stations.h"
#include "setup/config.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

const std::string kQsoLine =
    "FEB.02.2002  14   CW  12:01  UA3DX      2001   3005     12  10  50  3D";

struct Fixture {
    const char* name;
    std::string contents;
};

std::vector<Fixture> Fixtures() {
    std::string nul = kQsoLine + "\r\n";
    nul[20] = '\0';
    return {
        {"LF line ends", "F1:  CQ\nF2:  5NN\n" + kQsoLine + "\n"},
        {"CR-only line ends", "F1:  CQ\rF2:  5NN\r" + kQsoLine + "\r"},
        {"NUL bytes", nul + std::string(40, '\0')},
        {"10,000-character line", std::string(10000, 'A') + "\r\n" + kQsoLine + "\r\n"},
        {"no final line end", "UA3DX 3D\r\n" + kQsoLine},
        {"bytes above 127", std::string("\xC0\xFF\x80\xE9:\xA0 1 2 3\r\n") + kQsoLine + "\r\n"},
        {"empty file", ""},
        {"only line ends", "\r\n\r\n\n\r"},
        {"digits everywhere", "99999 99999 99999 99999 99999 99999 99999\r\n255\r\n65535\r\n"},
    };
}

struct Reader {
    const char* file;
    std::function<void(Program&)> read;
};

std::vector<Reader> Readers() {
    return {
        {"UA3DX.log",
         [](Program& p) {
             p.setupScreens.LogExists = 1;
             log::OpenLogForSession(p);
         }},
        {"UA3DX.log", [](Program& p) { log::LookUpLog(p); }},
        {"KELP.ini", [](Program& p) { setup::ReadConfiguration(p); }},
        {"Texts.lst", [](Program& p) { keyer::LoadTexts(p); }},
        {"Points.lst", [](Program& p) { scoring::LoadPoints(p); }},
        {"Stns.dta", [](Program& p) { scoring::LoadStations(p); }},
        {"Exceptions.lst", [](Program& p) { scoring::LoadExceptions(p); }},
    };
}

// Runs a reader; a prompt left waiting for a key (a missing-file box) is a normal outcome.
void RunReader(TestProgram& t, const Reader& r, const std::string& what) {
    try {
        r.read(t.p());
    } catch (const ProgramExit& e) {
        if (e.code != 0) {
            EXPECT_NE(e.report.find(r.file), std::string::npos)
                << what << ": the report must name the file: " << e.report;
        }
    } catch (const ScriptEnded&) {
    }
}

void CheckInvariants(TestProgram& t, const std::string& what) {
    const Program& p = t.program;
    for (int slot = 1; slot <= 15; ++slot) EXPECT_LE(p.keyer.CwMessages[slot].size(), 18u) << what;
    for (int zone = 1; zone <= 7; ++zone) EXPECT_LE(p.scoring.QsoPoints[zone], 99) << what;
    EXPECT_LE(p.scoring.CallExceptions.size(), 25u) << what;
    EXPECT_GE(p.setup.Band, 1) << what;
    EXPECT_LE(p.setup.Band, 6) << what;
    EXPECT_GE(p.setup.SpeedStep, 1) << what;
    EXPECT_LE(p.setup.SpeedStep, 25) << what;
    for (const auto& record : p.log.QsoList) EXPECT_LE(record.size(), 53u) << what;
}

// Reading never changes what was read; a log that is rebuilt keeps its old bytes as ".bak".
void CheckNotChanged(TestProgram& t, const Reader& r, const std::string& original,
                     const std::string& what) {
    if (std::string(r.file) == "UA3DX.log" && t.fake.FileExists("UA3DX.bak")) {
        EXPECT_EQ(t.fake.ReadFile("UA3DX.bak"), original) << what;
    } else {
        EXPECT_EQ(t.fake.ReadFile(r.file), original) << what;
    }
}

TEST(BadInput, EveryReaderTakesEveryFixture) {
    for (const Reader& r : Readers()) {
        for (const Fixture& f : Fixtures()) {
            const std::string what = std::string(r.file) + " with " + f.name;
            TestProgram t;
            scoring::BuildOblastTables(t.p());
            t.p().setup.OwnCall = "UA3DX";
            t.fake.WriteFile(r.file, f.contents);
            RunReader(t, r, what);
            CheckInvariants(t, what);
            CheckNotChanged(t, r, f.contents, what);
        }
    }
}

TEST(BadInput, ADirectoryOrAnUnreadableFileIsMissingOrNamed) {
    for (const Reader& r : Readers()) {
        const std::string what = std::string(r.file) + " as a directory";
        TestProgram t;
        t.p().setup.OwnCall = "UA3DX";
        std::remove((t.fake.Folder() + "/" + r.file).c_str());  // the harness's empty Texts.lst
        ASSERT_EQ(::mkdir((t.fake.Folder() + "/" + r.file).c_str(), 0755), 0);
        RunReader(t, r, what);
        CheckInvariants(t, what);
    }
    for (const Reader& r : Readers()) {
        const std::string what = std::string(r.file) + " unreadable";
        TestProgram t;
        t.p().setup.OwnCall = "UA3DX";
        t.fake.WriteFile(r.file, kQsoLine + "\r\n");
        t.fake.files->FailOn("ReadAll", r.file, 13 /* EACCES */);
        RunReader(t, r, what);
        CheckInvariants(t, what);
        CheckNotChanged(t, r, kQsoLine + "\r\n", what);
    }
}

// Something other than a file under the name: a FIFO would block the open or the read for
// good, a device would be read without end. Each is refused at once without being opened: the
// log with a message naming it (never an empty log over it), the other files as missing or
// with a message naming them.
TEST(BadInput, AFifoASocketOrADeviceIsRefusedWithoutBlocking) {
    struct Special {
        const char* what;
        std::function<bool(const std::string&)> make;
    };
    const std::vector<Special> specials = {
        {"a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }},
        {"a socket",
         [](const std::string& path) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (path.size() >= sizeof address.sun_path) return false;
             std::strcpy(address.sun_path, path.c_str());
             const bool bound =
                 ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);  // the socket file stays
             return bound;
         }},
        {"a device",
         [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
    };
    for (const Special& special : specials) {
        for (const Reader& r : Readers()) {
            const std::string what = std::string(r.file) + " as " + special.what;
            TestProgram t;
            scoring::BuildOblastTables(t.p());
            t.p().setup.OwnCall = "UA3DX";
            const std::string path = t.fake.Folder() + "/" + r.file;
            std::remove(path.c_str());  // the harness's empty Texts.lst
            if (!special.make(path)) {
                ADD_FAILURE() << what << ": cannot be made here";
                continue;
            }
            ExitResult exit;
            try {
                exit = CatchExit([&] { r.read(t.p()); });
            } catch (const ScriptEnded&) {  // a missing-file box waits for a key
            }
            CheckInvariants(t, what);
            struct stat st {};
            EXPECT_EQ(::lstat(path.c_str(), &st), 0) << what;
            EXPECT_FALSE(S_ISREG(st.st_mode)) << what << ": replaced by a file";
            if (std::string(r.file) != "UA3DX.log") {
                if (exit.exited && exit.code != 0) {
                    EXPECT_NE(exit.report.find(r.file), std::string::npos) << exit.report;
                }
                continue;
            }
            EXPECT_TRUE(exit.exited) << what;
            EXPECT_EQ(exit.code, 1) << what;
            EXPECT_NE(exit.report.find("UA3DX."), std::string::npos) << what << ": " << exit.report;
            EXPECT_NE(exit.report.find("not a regular file"), std::string::npos) << exit.report;
        }
    }
}

// What the fuzzers found, kept: each input runs through the reader that failed on it.
TEST(BadInput, FuzzFindings) {
    // A QSO line replayed before any dated line set the working date.
    const std::string line(
        "<STARTD>\0\0\0\0\0\0\0H4.2  14   CW0  0:01  UA3DX    A  dd\xE7\x80\xCFy ", 56);
    TestProgram t;
    scoring::BuildOblastTables(t.p());
    log::ReplayState state;
    ASSERT_TRUE(rules::IsQsoLine(line));
    EXPECT_NO_THROW(log::ReplayLine(t.p(), line, state));
}

}  // namespace
}  // namespace kelp::testing

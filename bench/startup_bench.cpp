// Start-up of the real program as a whole process, on a pseudo-terminal: from launch to the
// first screen (the Station screen), plus the time from the previous-setup shortcut (Ctrl+J)
// to the main screen, with a long log and a 50,000-call MASTER.SCP in the contest folder.
// The reference is one `cat` of the same two files, also timed as a whole process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#ifndef KELP_BINARY
#define KELP_BINARY "kelp"
#endif

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kCall = "UA3ABC";
constexpr int kScpCalls = 50000;

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string LogHeader() {
    const std::string dashes(72, '-');
    std::string text;
    for (const char* line : {"<START-OF-HEAD>", "Contest  : THE GRAND KELP CUP CW CONTEST",
                             "Station  : UA3ABC", "Entry    : SOAB ", "Name     : Ivan Petrov",
                             "E-mail   : ivan@example.org", "Address  : Lenina 1", "Club     :",
                             "Equipment:", "Antennae :", "Comments :", "<END-OF-HEAD>"})
        text += std::string(line) + "\r\n";
    text += dashes + "\r\n";
    text += "DATE        BAND MODE  UT    STATION    SENT   RCVD     QSO QRA ZONE OBL\r\n";
    text += "                                                        pts pts  pts\r\n";
    text += dashes + "\r\n<START-OF-LOG>\r\n";
    return text;
}

// A log of `qsos` QSO lines of today, over the six bands and many calls, all in hour 00 so
// the first clock tick asks nothing.
std::string Log(int qsos) {
    const char* prefixes[] = {"RA1", "RA3", "RA9", "UA1", "UA3", "UA9", "RW6", "UA0", "RZ3", "UA4"};
    const char* bands[] = {"1.8", "3.5", "7  ", "14 ", "21 ", "28 "};
    const std::time_t now = std::time(nullptr);
    char date[16];
    std::strftime(date, sizeof date, "%b.%d.%Y", std::gmtime(&now));
    for (char* c = date; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(*c));
    std::string log = LogHeader();
    char line[128];
    for (int i = 0; i < qsos; ++i) {
        char call[16];
        std::snprintf(call, sizeof call, "%s%c%c%c", prefixes[i % 10], 'A' + i / 676 % 26,
                      'A' + i / 26 % 26, 'A' + i % 26);
        std::snprintf(line, sizeof line,
                      "%s  %s  CW  00:%02d  %-10s 3%03d   %d%03d      -            \r\n", date,
                      bands[i % 6], i % 60, call, i % 1000, i % 7 + 1, i % 1000);
        log += line;
    }
    return log;
}

// A MASTER.SCP as distributed: a release comment, an order line, then sorted calls.
std::string MasterScp() {
    const char* prefixes[] = {"DL", "K",  "W",  "N",  "G",  "F",  "I",  "SP", "OK", "JA",
                              "VE", "UR", "YO", "LY", "UA", "RA", "RK", "ES", "OH", "SM"};
    std::set<std::string> calls;
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
    while (calls.size() < kScpCalls) {
        std::string call = prefixes[next() % 20];
        call += static_cast<char>('0' + next() % 10);
        const unsigned letters = 1 + next() % 3;
        for (unsigned k = 0; k < letters; ++k) call += static_cast<char>('A' + next() % 26);
        calls.insert(call);
    }
    std::string text = "# Release 2026.08.14\n!!Order,1,1\n";
    for (const auto& call : calls) text += call + "\n";
    return text;
}

struct Folder {
    explicit Folder(int qsos) {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp != nullptr ? tmp : "/tmp") + "/kelp-startup.XXXXXX";
        if (const char* made = ::mkdtemp(name.data())) path = made;
        log = Log(qsos);
        WriteFile(path / "KELP.ini", std::string(kCall) + "\r\n41173 1\r\n3001\r\nT191625\r\n");
        std::string texts;
        for (int i = 1; i <= 9; ++i) texts += "F" + std::to_string(i) + ":  TEST\r\n";
        texts += "F10: TU\r\n";
        WriteFile(path / "Texts.lst", texts);
        std::string points;
        for (int zone = 1; zone <= 7; ++zone) points += std::to_string(zone) + " 2 3 4 5 6 7\r\n";
        WriteFile(path / "Points.lst", points);
        WriteFile(path / "MASTER.SCP", MasterScp());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Puts the log of the earlier run back (the start-up moves it to .bak).
    void Reset() const { WriteFile(path / (std::string(kCall) + ".log"), log); }
    fs::path path;
    std::string log;
};

// Reads the program's output until `text` has appeared in it (or the program ended).
bool ReadUntil(int fd, std::string& seen, const std::string& text) {
    char buffer[65536];
    while (seen.find(text) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// One start of the program: seconds from launch to the first screen plus from Ctrl+J to the
// main screen. The program is then ended by a signal.
struct Start {
    double firstScreen = 0, mainScreen = 0;  // seconds
};

Start OneStart(const Folder& folder) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (::chdir(folder.path.c_str()) != 0) ::_exit(99);
        ::setenv("TERM", "tmux-256color", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::execl(KELP_BINARY, KELP_BINARY, static_cast<char*>(nullptr));
        ::_exit(98);
    }
    std::string seen;
    Start seconds{-1, -1};
    if (pid > 0 && ReadUntil(master, seen, "for previous setup")) {
        const auto firstScreen = Clock::now();
        const char ctrlJ = '\n';
        [[maybe_unused]] auto w = ::write(master, &ctrlJ, 1);
        const auto shortcut = Clock::now();
        seen.clear();
        if (ReadUntil(master, seen, "Band QSOs")) {
            const std::chrono::duration<double> first = firstScreen - start;
            const std::chrono::duration<double> main = Clock::now() - shortcut;
            seconds = {first.count(), main.count()};
        }
    }
    if (seconds.mainScreen < 0 && std::getenv("KELP_BENCH_DEBUG") != nullptr)
        std::fprintf(stderr, "%s\n", seen.c_str());
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(master);
    return seconds;
}

// One `cat` of the log and MASTER.SCP as a whole process, the best of a number of runs.
double CatSeconds(const Folder& folder) {
    double best = 1e9;
    const std::string log = (folder.path / (std::string(kCall) + ".log")).string();
    const std::string scp = (folder.path / "MASTER.SCP").string();
    for (int i = 0; i < 30; ++i) {
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execlp("cat", "cat", log.c_str(), scp.c_str(), static_cast<char*>(nullptr));
            ::_exit(98);
        }
        ::waitpid(pid, nullptr, 0);
        const std::chrono::duration<double> took = Clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

void BM_StartUpRealProgram(benchmark::State& state) {
    const int qsos = static_cast<int>(state.range(0));
    Folder folder(qsos);
    folder.Reset();
    const double cat = CatSeconds(folder);
    double best = 1e9, total = 0, first = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.Reset();
        state.ResumeTiming();
        const Start start = OneStart(folder);
        const double seconds = start.firstScreen + start.mainScreen;
        first += start.firstScreen;
        if (start.mainScreen < 0) {
            state.SkipWithError("the program did not reach the main screen");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        best = std::min(best, seconds);
        ++runs;
    }
    state.counters["qsos"] = qsos;
    state.counters["cat_ms"] = cat * 1e3;
    state.counters["best_ms"] = best * 1e3;
    state.counters["first_screen_ms"] = first / runs * 1e3;
    state.counters["x_cat"] = total / runs / cat;
    state.counters["x_cat_best"] = best / cat;  // the best start against the best cat
}
BENCHMARK(BM_StartUpRealProgram)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

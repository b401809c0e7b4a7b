// The keyboard on a real terminal layer: curses on a pseudo-terminal, with what an xterm-like
// terminal sends written into its other end, under the terminal types the program is used
// with. Every key must decode to the same DOS codes under each of them.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/clock.h"
#include "platform/linux/keyboard.h"
#include "platform/linux/terminal.h"
#include "platform/text_screen.h"

namespace kelp::platform::linux_platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PtyKeys : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
        out_ = fdopen(dup(slave_), "w");
        in_ = fdopen(dup(slave_), "r");
        reader_ = std::thread([this] {
            char buffer[4096];
            while (!stop_) {
                pollfd fd{master_, POLLIN, 0};
                if (poll(&fd, 1, 20) > 0) [[maybe_unused]]
                    auto n = read(master_, buffer, sizeof buffer);
            }
        });
        std::string error;
        ASSERT_TRUE(terminal_.Start(error, {out_, in_, GetParam()})) << error;
    }
    void TearDown() override {
        terminal_.Restore();
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (out_) std::fclose(out_);
        if (in_) std::fclose(in_);
        close(slave_);
        close(master_);
    }
    // Sends the bytes and reads what the keyboard makes of them.
    Bytes Press(const std::string& sent, std::size_t expected) {
        [[maybe_unused]] auto n = write(master_, sent.data(), sent.size());
        Bytes got;
        while (got.size() < expected && keyboard_.WaitForKey(2000))
            got.push_back(keyboard_.ReadKey());
        // Nothing more than the key (an Esc alone costs the escape delay to be sure of).
        while (keyboard_.WaitForKey(60)) got.push_back(keyboard_.ReadKey());
        return got;
    }

    int master_ = -1, slave_ = -1;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    TextScreen screen_;
    Terminal terminal_{screen_};
    LinuxKeyboard keyboard_{terminal_};
    std::thread reader_;
    std::atomic<bool> stop_{false};
};

struct Sent {
    const char* name;
    std::string bytes;
    Bytes dos;
};

const Sent kSent[] = {
    {"letter", "a", {'a'}},
    {"Enter", "\r", {13}},
    {"Ctrl+J", "\n", {10}},
    {"Ctrl+C", "\x03", {3}},
    {"Ctrl+S", "\x13", {19}},
    {"Ctrl+Q", "\x11", {17}},
    {"Ctrl+Z", "\x1a", {26}},
    {"Backspace", "\x7f", {8}},
    {"Cyrillic", "\xd0\x96", {134}},  // Ж
    {"Esc", "\x1b", {27}},
    {"Alt+X", "\x1bx", {0, 45}},
    {"Alt+Shift+X", "\x1bX", {0, 45}},
    {"Alt+0",
     "\x1b"
     "0",
     {0, 129}},
    {"F1", "\x1bOP", {0, 59}},
    {"F5", "\x1b[15~", {0, 63}},
    {"F10", "\x1b[21~", {0, 68}},
    {"F11", "\x1b[23~", {0, 133}},
    {"F12", "\x1b[24~", {0, 134}},
    {"Alt+F1", "\x1b[1;3P", {0, 104}},
    {"Alt+F10", "\x1b[21;3~", {0, 113}},
    {"Alt+F12", "\x1b[24;3~", {0, 140}},
    {"Up", "\x1bOA", {0, 72}},
    {"Up, normal mode", "\x1b[A", {0, 72}},
    {"Down", "\x1bOB", {0, 80}},
    {"Left", "\x1bOD", {0, 75}},
    {"Right", "\x1bOC", {0, 77}},
    {"Home", "\x1b[H", {0, 71}},
    {"Home, application mode", "\x1bOH", {0, 71}},
    {"Home, VT220", "\x1b[1~", {0, 71}},
    {"End", "\x1b[F", {0, 79}},
    {"End, VT220", "\x1b[4~", {0, 79}},
    {"PgUp", "\x1b[5~", {0, 73}},
    {"PgDn", "\x1b[6~", {0, 81}},
    {"Ins", "\x1b[2~", {0, 82}},
    {"Del", "\x1b[3~", {0, 83}},
    {"Shift+Tab", "\x1b[Z", {0, 15}},
    {"Ctrl+PgUp", "\x1b[5;5~", {0, 132}},
    {"Ctrl+PgDn", "\x1b[6;5~", {0, 118}},
    {"Ctrl+Home", "\x1b[1;5H", {0, 119}},
    {"Ctrl+End", "\x1b[1;5F", {0, 117}},
    {"Alt+Ins", "\x1b[2;3~", {0, 162}},
    {"Ctrl+Up", "\x1b[1;5A", {0, 141}},
    {"Ctrl+Down", "\x1b[1;5B", {0, 145}},
    {"Alt+M, Alt+G, Alt+R, Alt+F",
     "\x1b"
     "m\x1b"
     "g\x1b"
     "r\x1b"
     "f",
     {0, 50, 0, 34, 0, 19, 0, 33}},
    {"Ctrl+Enter, xterm", "\x1b[27;5;13~", {10}},
    {"Ctrl+Enter, tmux", "\x1b[13;5u", {10}},
    {"an unknown sequence is dropped whole", "\x1b[27;5;9~", {}},
    {"keys typed fast stay in order", "dl\x1bx1", {'d', 'l', 0, 45, '1'}},
};

TEST_P(PtyKeys, DecodeAsTheProgramExpects) {
    for (const Sent& key : kSent) EXPECT_EQ(Press(key.bytes, key.dos.size()), key.dos) << key.name;
}

TEST_P(PtyKeys, KeyWaitingKeepsTheKeyForReadKey) {
    [[maybe_unused]] auto n = write(master_, "\x1b[5;5~", 6);
    ASSERT_TRUE(keyboard_.WaitForKey(2000));
    EXPECT_TRUE(keyboard_.KeyWaiting());
    EXPECT_TRUE(keyboard_.KeyWaiting());
    EXPECT_EQ(keyboard_.ReadKey(), 0);
    EXPECT_TRUE(keyboard_.KeyWaiting());  // the scan code is still waiting
    EXPECT_EQ(keyboard_.ReadKey(), 132);
    EXPECT_FALSE(keyboard_.KeyWaiting());
}

// The write calls of this process so far; only the terminal writes while a test runs.
long WriteCalls() {
    std::FILE* io = std::fopen("/proc/self/io", "r");
    long calls = -1;
    char line[128];
    while (io != nullptr && std::fgets(line, sizeof line, io) != nullptr)
        std::sscanf(line, "syscw: %ld", &calls);
    if (io != nullptr) std::fclose(io);
    return calls;
}

// What a key changes on the screen (a character of the call field and the partial-check list
// in two colours) leaves in one write, not one per cursor move.
TEST_P(PtyKeys, AFrameLeavesInOneWrite) {
    terminal_.Refresh();
    if (WriteCalls() < 0) GTEST_SKIP() << "no /proc/self/io";
    for (int round = 0; round < 3; ++round) {
        screen_.Window(1, 1, 80, 25);
        for (int n = 0; n < 34; ++n) {
            screen_.GotoXY(56 + 14 * (n / 17), 2 + n % 17);
            screen_.TextBackground(1);
            screen_.TextColor(n % 3 == 0 ? 12 : 7);
            screen_.Write(std::string(1, static_cast<char>('A' + round)) + "A3D" +
                          std::to_string(n));
        }
        screen_.GotoXY(20 + round, 21);
        screen_.TextBackground(7);
        screen_.Write("X");
        const long before = WriteCalls();
        terminal_.Refresh();
        EXPECT_EQ(WriteCalls() - before, 1) << "frame " << round;
    }
}

// While the keyer sleeps through a Morse element, an Esc and a letter typed 80 ms later stay two
// keys (stop, then the next call's first letter); an Alt key, sent as Esc and the letter at
// once, stays one.
TEST_P(PtyKeys, EscAndALaterLetterDuringAWaitStayTwoKeys) {
    LinuxClock clock;
    clock.SetInputWatch(terminal_.InputFd(), [this] { keyboard_.Collect(); });
    const auto typeAt = [this](std::string bytes, int ms) {
        return std::thread([this, bytes, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            [[maybe_unused]] auto n = write(master_, bytes.data(), bytes.size());
        });
    };
    std::thread esc = typeAt("\x1b", 20), letter = typeAt("y", 100);
    clock.SleepUntilUs(clock.MonotonicUs() + 250000);  // an element; nobody reads keys
    esc.join();
    letter.join();
    Bytes got;
    while (keyboard_.WaitForKey(60)) got.push_back(keyboard_.ReadKey());
    EXPECT_EQ(got, (Bytes{27, 'y'}));

    std::thread alt = typeAt("\x1by", 20);
    clock.SleepUntilUs(clock.MonotonicUs() + 150000);
    alt.join();
    got.clear();
    while (keyboard_.WaitForKey(60)) got.push_back(keyboard_.ReadKey());
    EXPECT_EQ(got, (Bytes{0, 21}));
    clock.SetInputWatch(-1, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Terminals, PtyKeys,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace kelp::platform::linux_platform

#include "platform/linux/keyboard.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <ctime>
#include <vector>

#include "platform/linux/signals.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace kelp::platform::linux_platform {

namespace {

// After an Esc, at most this many events already waiting are looked at for the rest of a key.
constexpr std::size_t kLookAhead = 32;
// An Esc and what follows it are one key (an Alt key, a sequence) only when they came within
// the escape delay: an Esc to stop sending and the next call's first letter, typed while the
// keyer was between two looks at the keyboard, stay two keys.
constexpr std::int64_t kJoinMs = 25;

std::int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

void DrainWakePipe() {
    char buffer[64];
    const int fd = WakeFd();
    if (fd >= 0)
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
}

}  // namespace

void LinuxKeyboard::CheckStop() {
    if (const int signal = PendingStopSignal(); signal != 0 && stopHook_) stopHook_(signal);
}

std::optional<InputEvent> LinuxKeyboard::NextEvent(int timeoutMs) {
    const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    bool hungUp = false;
    for (;;) {
        CheckStop();
        // Curses may hold characters already read (the rest of an Esc sequence): ask it first.
        timeout(0);
        wint_t value = 0;
        const int kind = get_wch(&value);
        if (kind == KEY_CODE_YES) return InputEvent::Code(static_cast<int>(value));
        if (kind != ERR) return InputEvent::Char(static_cast<char32_t>(value));
        // A terminal that hung up reports input that cannot be read: without this the loop
        // would spin for ever when no SIGHUP comes (a parent that keeps it to itself).
        if (hungUp) return HangUp(deadline);

        int wait = -1;
        bool last = false;
        if (deadline >= 0) {
            const std::int64_t left = deadline - NowMs();
            // Time is up, but a look costs nothing: a hang-up is seen even by the quick checks
            // made between Morse elements.
            last = left <= 0;
            wait = last ? 0 : static_cast<int>(left);
        }
        pollfd fds[2] = {{terminal_.InputFd(), POLLIN, 0}, {WakeFd(), POLLIN, 0}};
        const int ready = poll(fds, WakeFd() >= 0 ? 2 : 1, wait);
        if (last && (ready <= 0 || fds[0].revents == 0)) return std::nullopt;
        if (ready > 0 && (fds[1].revents & POLLIN) != 0) DrainWakePipe();
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            // What is still waiting is read first; the next round ends it.
            if ((fds[0].revents & POLLIN) == 0) return HangUp(deadline);
            hungUp = true;
        }
    }
}

std::optional<InputEvent> LinuxKeyboard::HangUp(std::int64_t deadline) {
    RequestStop(SIGHUP);
    CheckStop();
    // Nobody to end the program: nothing more will come from this terminal.
    if (deadline < 0) pause();
    return std::nullopt;
}

void LinuxKeyboard::Push(const InputEvent& event) {
    events_.push_back(event);
    arrived_.push_back(NowMs());
}

void LinuxKeyboard::Pop() {
    events_.pop_front();
    arrived_.pop_front();
}

void LinuxKeyboard::Collect() {
    for (std::size_t n = 0; n < kLookAhead; ++n) {
        auto event = NextEvent(0);
        if (!event) break;
        Push(*event);
    }
}

void LinuxKeyboard::Fill(int timeoutMs) {
    const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    while (bytes_.empty()) {
        if (events_.empty()) {
            int left = -1;
            if (deadline >= 0)
                left = static_cast<int>(std::max<std::int64_t>(0, deadline - NowMs()));
            auto event = NextEvent(left);
            if (!event) return;
            Push(*event);
        }
        if (events_.front().isKeyCode &&
            events_.front().value == static_cast<std::uint32_t>(KEY_RESIZE)) {
            Pop();
            terminal_.Resized();
            continue;
        }
        std::size_t joinable = events_.size();
        // An Esc may be the start of a key: take what else is already waiting, but only what
        // came with it.
        if (!events_.front().isKeyCode && events_.front().value == 27) {
            while (events_.size() < kLookAhead) {
                auto more = NextEvent(0);
                if (!more) break;
                Push(*more);
            }
            joinable = 1;
            while (joinable < events_.size() && arrived_[joinable] - arrived_.front() <= kJoinMs)
                ++joinable;
        }
        const std::vector<InputEvent> waiting(
            events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(joinable));
        const Decoded decoded = terminal_.Decoder().Decode(waiting);
        for (std::size_t i = 0; i < decoded.consumed && !events_.empty(); ++i) Pop();
        bytes_.insert(bytes_.end(), decoded.bytes.begin(), decoded.bytes.end());
    }
}

bool LinuxKeyboard::KeyWaiting() {
    CheckStop();
    if (bytes_.empty()) Fill(0);
    return !bytes_.empty();
}

bool LinuxKeyboard::WaitForKey(int ms) {
    terminal_.Refresh();
    if (bytes_.empty()) Fill(std::max(ms, 0));
    return !bytes_.empty();
}

std::uint8_t LinuxKeyboard::ReadKey() {
    terminal_.Refresh();
    while (bytes_.empty()) Fill(-1);
    const std::uint8_t byte = bytes_.front();
    bytes_.pop_front();
    return byte;
}

}  // namespace kelp::platform::linux_platform

/*
 * Turns stop signals into a recorded number and a byte in a wake-up pipe, and crash signals into
 * an immediate clean-up followed by the default action. Ordinary code polls PendingStopSignal or
 * watches WakeFd, and prepares the terminal's restoration ahead with SetCrashRestore, so the
 * handler has nothing to allocate. The first stop recorded is kept; later ones do not replace it.
 */
#include "platform/linux/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/linux/cw_links.h"
#include "platform/linux/keying_port.h"

namespace kelp::platform::linux_platform {

namespace {

// Signal handlers can reach nothing but these: they are process-wide by nature.
volatile sig_atomic_t stopSignal = 0;
int wakePipe[2] = {-1, -1};

struct CrashRestore {
    volatile sig_atomic_t armed = 0;
    int fd = -1;
    std::array<char, 256> bytes{};
    std::size_t length = 0;
    termios modes{};
};
CrashRestore crash;

void OnStop(int signal) {
    // write can change errno under the code that was interrupted.
    const int saved = errno;
    if (stopSignal == 0) stopSignal = signal;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // The pipe does not block: when it is full the byte is lost, but those already in it keep
        // the read end readable.
        [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    }
    errno = saved;
}

void OnCrash(int signal) {
    // A transmitter must never stay keyed, not even after a crash.
    ReleaseKeyingPortFromSignal();
    ReleaseSerialKeyerFromSignal();
    if (crash.armed) {
        // Disarmed first, so a further crash signal during the restoration does not start it
        // again.
        crash.armed = 0;
        [[maybe_unused]] ssize_t n = write(crash.fd, crash.bytes.data(), crash.length);
        tcsetattr(crash.fd, TCSANOW, &crash.modes);
    }
    ::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one takes effect on return, and the
    // process ends with the original signal as its status.
    raise(signal);
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and looks at the record
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
    // A repeated call keeps the existing pipe. If none can be made, stops are still recorded, just
    // without a wake-up.
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Handle(s, OnStop);
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Handle(s, OnCrash);
    signal(SIGPIPE, SIG_IGN);
}

int PendingStopSignal() {
    return stopSignal;
}

void RequestStop(int signal) {
    if (stopSignal == 0) stopSignal = signal;
}

int WakeFd() {
    return wakePipe[0];
}

void SetCrashRestore(int fd, const std::string& bytes, const termios& modes) {
    // Off while the fields change, so a crash halfway does not use a mixed set. Bytes beyond 256
    // are cut: of 300, the last 44 are not written.
    crash.armed = 0;
    crash.fd = fd;
    crash.length = std::min(bytes.size(), crash.bytes.size());
    std::memcpy(crash.bytes.data(), bytes.data(), crash.length);
    crash.modes = modes;
    crash.armed = 1;
}

void ClearCrashRestore() {
    crash.armed = 0;
}

}  // namespace kelp::platform::linux_platform

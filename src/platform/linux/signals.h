#pragma once
// Signals that end the program (SIGTERM, SIGHUP, SIGINT sent by another process) are only
// recorded by their handler, which also wakes the key wait through a pipe; the keyboard and the
// clock see the record and let the program end in an orderly way, so the terminal is restored
// and the keying line released. Crashes restore the terminal from the handler itself, with the
// bytes prepared at start-up, before the default action runs.
#include <termios.h>

#include <string>

namespace kelp::platform::linux_platform {

// Installs the handlers; once, before the terminal starts (so curses leaves them alone).
void InstallSignalHandlers();
// The recorded signal, 0 when none.
int PendingStopSignal();
// Records a stop as if `signal` had arrived (the terminal hung up).
void RequestStop(int signal);
// The read end of the wake-up pipe (-1 before InstallSignalHandlers).
int WakeFd();
// What a crash handler writes to the terminal and the modes it sets back.
void SetCrashRestore(int fd, const std::string& bytes, const termios& modes);
void ClearCrashRestore();

}  // namespace kelp::platform::linux_platform

/*
 * Drives a transmitter's key and PTT lines through one open descriptor, either a serial device's
 * modem lines or a parallel port's control register. Open picks the device, clears the serial
 * lines or records the register's resting value, and then publishes the descriptor in fd_ and in
 * the crash globals. Write works from the value remembered in value_, and Close returns the lines
 * to idle before giving the descriptor up. The crash globals repeat what Close needs, so a signal
 * handler can drop the line without reaching the object; they hold one port, the last one opened.
 */
#include "platform/linux/keying_port.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kelp::platform::linux_platform {

namespace {

struct PortDevice {
    const char* variable;
    const char* device;
};
constexpr PortDevice kDevices[] = {
    {"KELP_COM1", "/dev/ttyS0"}, {"KELP_COM2", "/dev/ttyS1"},    {"KELP_COM3", "/dev/ttyS2"},
    {"KELP_COM4", "/dev/ttyS3"}, {"KELP_LPT1", "/dev/parport0"}, {"KELP_LPT2", "/dev/parport1"},
};
// Tied to the order of kDevices: choice 5 is index 4, the first parallel entry. Reordering the
// table has to move this too.
constexpr int kFirstParallel = 5;

constexpr std::uint8_t kKeyBit = 0x01;  // DTR
constexpr std::uint8_t kPttBit = 0x02;  // RTS
// The parallel control register at rest: the upper bits as found, bit 3 (key up) set.
constexpr std::uint8_t kParallelKeep = 0xF0, kParallelIdle = 0x08;

// What a crash handler needs to drop the line: plain values, written before they are used.
volatile sig_atomic_t crashFd = -1;
volatile sig_atomic_t crashParallel = 0;
volatile sig_atomic_t crashIdle = 0;

std::string Failure(const std::string& device, int error) {
    return device + ": " + std::strerror(error);
}

// The descriptor is cleared first and set last, so a signal landing between these stores finds -1
// and does nothing, instead of pairing a descriptor with another port's kind or idle value.
void ArmCrashRelease(int fd, bool parallel, std::uint8_t idle) {
    crashFd = -1;
    crashParallel = parallel;
    crashIdle = idle;
    crashFd = fd;
}

}  // namespace

std::string KeyingDevice(int cwPort) {
    if (cwPort < 1 || cwPort > 6) return {};
    const PortDevice& d = kDevices[cwPort - 1];
    const char* chosen = std::getenv(d.variable);
    return chosen != nullptr && *chosen != '\0' ? chosen : d.device;
}

ModemChange SerialLineChange(std::uint8_t before, std::uint8_t after) {
    ModemChange change;
    // Going from 0x01 to 0x02 gives raised 0x02 and dropped 0x01, so RTS goes up and DTR down. A
    // bit that stays the same appears in neither mask.
    const std::uint8_t raised = after & ~before;
    const std::uint8_t dropped = before & ~after;
    if (raised & kKeyBit) change.raise |= TIOCM_DTR;
    if (raised & kPttBit) change.raise |= TIOCM_RTS;
    if (dropped & kKeyBit) change.drop |= TIOCM_DTR;
    if (dropped & kPttBit) change.drop |= TIOCM_RTS;
    return change;
}

LinuxKeyingPort::~LinuxKeyingPort() {
    Close();
}

bool LinuxKeyingPort::Open(int cwPort, std::string& error) {
    Close();
    const std::string device = KeyingDevice(cwPort);
    if (device.empty()) {
        error = "no such keying port";
        return false;
    }
    parallel_ = cwPort >= kFirstParallel;
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the serial line
    // from becoming the controlling terminal.
    const int flags = parallel_ ? O_RDWR | O_CLOEXEC : O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(device.c_str(), flags);
    if (fd < 0) {
        error = Failure(device, errno);
        return false;
    }
    if (parallel_) {
        std::uint8_t present = 0;
        // The port has to be claimed before its register can be read. The error text is built
        // before the close, which could change errno.
        if (ioctl(fd, PPCLAIM) != 0 || ioctl(fd, PPRCONTROL, &present) != 0) {
            error = Failure(device, errno);
            ::close(fd);
            return false;
        }
        value_ = present;
        // A register found at 0xC5 gives an idle value of 0xC8: upper half kept, lower half
        // replaced by bit 3 alone.
        idle_ = static_cast<std::uint8_t>((present & kParallelKeep) | kParallelIdle);
    } else {
        // Both lines down first: that also proves the device has modem lines.
        int lines = TIOCM_DTR | TIOCM_RTS;
        if (ioctl(fd, TIOCMBIC, &lines) != 0) {
            error = Failure(device, errno);
            ::close(fd);
            return false;
        }
        // Lines drop by themselves when the device is closed, even by a crash.
        termios modes{};
        if (tcgetattr(fd, &modes) == 0) {
            modes.c_cflag |= HUPCL;
            tcsetattr(fd, TCSANOW, &modes);
        }
        value_ = 0;
        idle_ = 0;
    }
    // Set after the last step that can fail, so a failed Open leaves fd_ at -1 and later Write and
    // Close calls return at once.
    fd_ = fd;
    ArmCrashRelease(fd_, parallel_, idle_);
    return true;
}

std::uint8_t LinuxKeyingPort::Read() {
    if (fd_ >= 0 && parallel_) {
        std::uint8_t present = 0;
        if (ioctl(fd_, PPRCONTROL, &present) == 0) value_ = present;
    }
    return value_;
}

void LinuxKeyingPort::Write(std::uint8_t value) {
    if (fd_ < 0) return;
    if (parallel_) {
        if (ioctl(fd_, PPWCONTROL, &value) == 0) value_ = value;
        return;
    }
    // Drops go out before raises, so a write that swaps key and PTT does not ask for both lines at
    // once.
    const ModemChange change = SerialLineChange(value_, value);
    // A failed change (an adapter pulled out) leaves the keyer going as a practice oscillator.
    if (change.drop != 0) ioctl(fd_, TIOCMBIC, &change.drop);
    if (change.raise != 0) ioctl(fd_, TIOCMBIS, &change.raise);
    value_ = value;
}

void LinuxKeyingPort::Close() {
    if (fd_ < 0) return;
    // Disarmed before the descriptor is closed: its number may be reused, and a crash would then
    // act on an unrelated file.
    crashFd = -1;
    if (parallel_) {
        std::uint8_t idle = idle_;
        ioctl(fd_, PPWCONTROL, &idle);
        ioctl(fd_, PPRELEASE);
    } else {
        int lines = TIOCM_DTR | TIOCM_RTS;
        ioctl(fd_, TIOCMBIC, &lines);
    }
    ::close(fd_);
    fd_ = -1;
    value_ = 0;
}

void ReleaseKeyingPortFromSignal() {
    const int fd = crashFd;
    if (fd < 0) return;
    if (crashParallel) {
        unsigned char idle = static_cast<unsigned char>(crashIdle);
        ioctl(fd, PPWCONTROL, &idle);
    } else {
        int lines = TIOCM_DTR | TIOCM_RTS;
        ioctl(fd, TIOCMBIC, &lines);
    }
}

}  // namespace kelp::platform::linux_platform

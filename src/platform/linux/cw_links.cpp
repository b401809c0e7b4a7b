/*
 * Carries bytes to and from keyers over a connected UDP socket or a raw serial line; reads and
 * writes return 0 or an errno value, and finding nothing to read counts as success. Each link owns
 * one descriptor, -1 while closed, and Open closes the old one first. Serial output passes through
 * a pending buffer that both Write and Read try to empty. File-level variables keep the serial
 * descriptor and a few bytes, so that a signal handler can write them without touching a link
 * object.
 */
#include "platform/linux/cw_links.h"

#include <fcntl.h>
#include <netdb.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kelp::platform::linux_platform {

namespace {

// What a crash handler needs: plain values, the descriptor written last.
volatile sig_atomic_t crashFd = -1;
// One set for the whole process, not one per link: the last SetCrashBytes call counts.
volatile sig_atomic_t crashLength = 0;
volatile unsigned char crashBytes[8];

// Sends the bytes as one datagram or not at all; nothing is kept for a later try, so on EAGAIN the
// caller still has them to send.
int SendDatagram(int fd, std::string_view bytes) {
    if (fd < 0) return EBADF;
    for (;;) {
        if (::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT) >= 0) return 0;
        if (errno != EINTR) return errno == EWOULDBLOCK ? EAGAIN : errno;
    }
}

// Appends until the descriptor has no more to give. Bytes read before an error stay in `bytes`, so
// a caller can get both data and an error code.
int ReadAvailable(int fd, std::string& bytes) {
    if (fd < 0) return EBADF;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : errno;
    }
}

}  // namespace

// Splits at the last colon, so an IPv6 address in brackets keeps its own: "[::1]:7000" gives "::1"
// and "7000". ":7000" gives the local host, "host:" is refused.
bool SplitAddress(const std::string& address, std::string& host, std::string& port) {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon + 1 == address.size()) return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.empty()) host = "127.0.0.1";
    return true;
}

UdpLink::~UdpLink() {
    Close();
}

bool UdpLink::Open(const std::string& address, std::string& error, bool broadcast) {
    Close();
    std::string host, port;
    if (!SplitAddress(address, host, port)) {
        error = address + ": not host:port";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = address + ": " + ::gai_strerror(rc);
        return false;
    }
    int lastError = 0;
    for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        const int on = 1;
        // Set before the connect, which the system refuses with EACCES for a broadcast address
        // without this option.
        if (broadcast) ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            // Saved before the close, which may change errno; the error of the last address tried
            // is the one reported.
            lastError = errno;
            ::close(fd);
            continue;
        }
        fd_ = fd;
    }
    ::freeaddrinfo(found);
    if (fd_ < 0) {
        error = address + ": " + std::strerror(lastError);
        return false;
    }
    return true;
}

int UdpLink::Write(std::string_view bytes) {
    return SendDatagram(fd_, bytes);
}

int UdpLink::Read(std::string& bytes) {
    return ReadAvailable(fd_, bytes);
}

void UdpLink::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

SerialLink::~SerialLink() {
    Close();
}

bool SerialLink::Open(const std::string& device, int baud, std::string& error) {
    Close();
    // O_NOCTTY keeps the line from becoming the program's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier signal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = device + ": " + std::strerror(errno);
        return false;
    }
    termios modes{};
    if (::tcgetattr(fd, &modes) != 0) {
        error = device + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&modes);
    // Any rate other than 9600 runs at 1200.
    const speed_t speed = baud == 9600 ? B9600 : B1200;
    ::cfsetispeed(&modes, speed);
    ::cfsetospeed(&modes, speed);
    // The size bits are cleared as a group before CS8 is set. Without hardware flow control and
    // with CLOCAL, a keyer that drives no modem lines can still be written to.
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
    modes.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    // With both at 0 a read returns at once with what is there, and ReadAvailable takes a result
    // of 0 as the end.
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &modes) != 0) {
        error = device + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &dtr);
    ::ioctl(fd, TIOCMBIC, &rts);
    ::tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    // Bytes an earlier line did not take must not reach the newly opened one.
    pending_.clear();
    return true;
}

// What the line does not take at once waits here and goes out at the next call.
int SerialLink::Flush() {
    if (fd_ < 0) return EBADF;
    while (!pending_.empty()) {
        const ssize_t n = ::write(fd_, pending_.data(), pending_.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : errno;
        }
        // A write may take only a part: of 10 bytes with 6 taken, the last 4 move to the front and
        // are tried again.
        pending_.erase(0, static_cast<std::size_t>(n));
    }
    return 0;
}

// A result of 0 means accepted, not yet sent: what the line refuses for now stays in pending_
// behind earlier bytes, so the order holds.
int SerialLink::Write(std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    pending_.append(bytes);
    return Flush();
}

int SerialLink::Read(std::string& bytes) {
    // Reading also pushes out waiting bytes, so a caller that only polls for answers still gets
    // its output sent.
    if (const int error = Flush(); error != 0) return error;
    return ReadAvailable(fd_, bytes);
}

void SerialLink::SetCrashBytes(std::string_view bytes) {
    // Cleared first and set last, so a signal arriving in between finds no descriptor instead of
    // half-changed bytes.
    crashFd = -1;
    const std::size_t n = std::min<std::size_t>(bytes.size(), sizeof crashBytes);
    for (std::size_t i = 0; i < n; ++i) crashBytes[i] = static_cast<unsigned char>(bytes[i]);
    crashLength = static_cast<sig_atomic_t>(n);
    if (n > 0) crashFd = fd_;
}

void ReleaseSerialKeyerFromSignal() {
    const int fd = crashFd;
    if (fd < 0) return;
    // A plain copy, because write does not take a volatile buffer.
    unsigned char bytes[sizeof crashBytes];
    const int n = crashLength;
    for (int i = 0; i < n; ++i) bytes[i] = crashBytes[i];
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes, static_cast<std::size_t>(n));
    ::tcdrain(fd);
}

void SerialLink::Close() {
    if (fd_ < 0) return;
    // Done before the descriptor is closed, so a later signal does not write to a number the
    // system may have given to another file.
    SetCrashBytes({});
    Flush();
    ::tcdrain(fd_);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace kelp::platform::linux_platform

/*
 * Drives the two byte links for CW keying, one over UDP and one over a serial line, against real
 * kernel endpoints on the same machine: a loopback datagram socket and a pseudo-terminal. Each
 * test holds the far end itself, so it can read exactly what a link wrote and send bytes back.
 * Write and Read report 0 or an errno value, while Open reports false and a text naming the
 * address or device.
 */
#include "platform/linux/cw_links.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/loopback.h"

namespace kelp::platform::linux_platform {
namespace {

TEST(CwLinksTest, AddressesSplitIntoHostAndPort) {
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"127.0.0.1:6789", true, "127.0.0.1", "6789"},
        {"keyer.local:7000", true, "keyer.local", "7000"},
        {"[::1]:6789", true, "::1", "6789"},
        {":6789", true, "127.0.0.1", "6789"},
        {"127.0.0.1", false, "", ""},
        {"box:", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string host, port;
        EXPECT_EQ(SplitAddress(c.address, host, port), c.ok) << c.address;
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(CwLinksTest, UdpLinkSendsDatagramsAndReadsRepliesWithoutWaiting) {
    int port = 0;
    const int daemon = BindLoopback(port);
    UdpLink link;
    std::string error;
    ASSERT_TRUE(link.Open("127.0.0.1:" + std::to_string(port), error)) << error;
    std::string got;
    EXPECT_EQ(link.Read(got), 0);  // nothing there: no wait, no error
    EXPECT_EQ(got, "");
    // The literal is in two pieces because \x takes every hex digit after it: written as one, the
    // digits 220 would join the escape code.
    ASSERT_EQ(link.Write("\x1b"
                         "220"),
              0);
    ASSERT_EQ(link.Write("CQ TEST"), 0);
    char buffer[64];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    // The sender's address is kept, since the link's own port is known only from a datagram it
    // sent and the replies below must go there.
    ssize_t n =
        ::recvfrom(daemon, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)),
              "\x1b"
              "220");
    n = ::recv(daemon, buffer, sizeof buffer, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), "CQ TEST");
    ::sendto(daemon, "hk1\r\n", 5, 0, reinterpret_cast<sockaddr*>(&from), size);
    ::sendto(daemon, "hk2\r\n", 5, 0, reinterpret_cast<sockaddr*>(&from), size);
    // Both replies are already waiting, and a single Read must collect them in order.
    EXPECT_EQ(link.Read(got), 0);
    EXPECT_EQ(got, "hk1\r\nhk2\r\n");
    ::close(daemon);
}

TEST(CwLinksTest, UdpLinkToAPortNobodyListensOnIsRefused) {
    int port = 0;
    ::close(BindLoopback(port));  // free again: nothing listens there
    UdpLink link;
    std::string error;
    // Open succeeds with nobody listening because UDP has no handshake; only a datagram sent can
    // bring a refusal back.
    ASSERT_TRUE(link.Open("127.0.0.1:" + std::to_string(port), error)) << error;
    const int first = link.Write("CQ");
    std::string got;
    const int second = link.Read(got);
    // The refusal comes back with the first call after the datagram.
    EXPECT_TRUE(first == ECONNREFUSED || second == ECONNREFUSED) << first << " " << second;
}

TEST(CwLinksTest, UdpLinkNamesABadAddress) {
    UdpLink link;
    std::string error;
    EXPECT_FALSE(link.Open("no-port", error));
    EXPECT_EQ(error, "no-port: not host:port");
    // After a failed Open there is no socket to write to, and Write must report that as an error
    // number.
    EXPECT_EQ(link.Write("CQ"), EBADF);
}

TEST(CwLinksTest, SerialLinkIsRaw1200EightDataTwoStopBitsOnAPty) {
    int master = -1, slave = -1;
    char name[64];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    SerialLink link;
    std::string error;
    ASSERT_TRUE(link.Open(name, 1200, error)) << error;
    termios modes{};
    // The modes belong to the terminal, not to one descriptor, so the slave opened here shows what
    // the link set through its own.
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    EXPECT_EQ(::cfgetospeed(&modes), static_cast<speed_t>(B1200));
    EXPECT_EQ(modes.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(modes.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(modes.c_cflag & PARENB, 0u);
    EXPECT_EQ(modes.c_lflag & ICANON, 0u);
    // Bytes pass unchanged both ways, the zero byte and CR included.
    const std::string command("\x00\x04\x55\r\n", 5);
    // The string is built with its length, 5, because its first byte is zero and would otherwise
    // end it at once.
    ASSERT_EQ(link.Write(command), 0);
    char buffer[16];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), command);
    ASSERT_EQ(::write(master, "\x55\xc0\r", 3), 3);
    std::string got;
    // The pty hands the bytes on asynchronously: wait for them with a deadline.
    pollfd ready{slave, POLLIN, 0};
    // At most 50 waits of 100 ms, so 5 s in all; the bytes may come in parts, and Read adds each
    // part to what is already in got.
    for (int i = 0; i < 50 && got.size() < 3; ++i) {
        ::poll(&ready, 1, 100);
        EXPECT_EQ(link.Read(got), 0);
    }
    EXPECT_EQ(got, "\x55\xc0\r");
    // What a crash handler sends (host close), and nothing once the line is closed.
    link.SetCrashBytes(std::string_view("\x0A\x00\x03", 3));
    // Called directly here, without a signal. It takes no link, so SetCrashBytes must have left
    // the bytes where it can find them.
    ReleaseSerialKeyerFromSignal();
    const ssize_t m = ::read(master, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(m)), std::string("\x0A\x00\x03", 3));
    link.Close();
    ReleaseSerialKeyerFromSignal();
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // The master no longer blocks, so an empty line gives -1 at once instead of hanging the test.
    EXPECT_LT(::read(master, buffer, sizeof buffer), 1);
    ::close(slave);
    ::close(master);
}

TEST(CwLinksTest, SerialLinkNamesADeviceThatCannotBeOpened) {
    SerialLink link;
    std::string error;
    EXPECT_FALSE(link.Open("/dev/kelp-no-such-keyer", 1200, error));
    EXPECT_EQ(error, "/dev/kelp-no-such-keyer: No such file or directory");
}

}  // namespace
}  // namespace kelp::platform::linux_platform

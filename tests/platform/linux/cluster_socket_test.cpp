// The cluster link on a real loopback socket: nobody listening leaves it disconnected and
// refusing posts; a node that asks for the call gets it, its lines arrive cleaned and bounded
// (a 100 kB line among them), a posted line reaches it, and a dropped connection is noticed.
#include "platform/linux/cluster_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link/cluster_lines.h"

namespace kelp::platform::linux_platform {
namespace {

int ListenLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd, 1), 0);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    return fd;
}

// Polls `done` every 10 ms for at most 5 s.
template <typename F>
bool Within5s(F&& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Reads from the client until `wanted` arrived as a line; false after 5 s.
bool ReadLine(int client, const std::string& wanted, std::string& seen) {
    char buffer[512];
    for (int i = 0; i < 500; ++i) {
        if (seen.find(wanted + "\r\n") != std::string::npos) return true;
        pollfd in{client, POLLIN, 0};
        if (::poll(&in, 1, 10) > 0) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
    }
    return false;
}

TEST(ClusterSocketTest, NobodyListeningMeansNotConnectedAndNoPost) {
    int port = 0;
    const int closed = ListenLoopback(port);
    ::close(closed);  // the port is free again: connecting is refused
    ClusterSocket link;
    link.Start({"127.0.0.1", port, "UA3DX", "", {}});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(link.Send("DX 14025.0 UA3AAA"));
    std::vector<std::string> lines;
    link.TakeLines(lines);
    EXPECT_TRUE(lines.empty());
}

TEST(ClusterSocketTest, LogsInReadsBoundedLinesPostsAndNoticesTheDrop) {
    int port = 0;
    const int listener = ListenLoopback(port);
    ClusterSocket link;
    link.Start({"127.0.0.1", port, "UA3DX", "", {"set/skimmer cw"}});
    const int client = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(client, 0);
    const std::string greeting = "Welcome\r\nlogin: ";
    ::send(client, greeting.data(), greeting.size(), MSG_NOSIGNAL);
    std::string seen;
    ASSERT_TRUE(ReadLine(client, "UA3DX", seen)) << seen;
    const std::string lines = "Hello UA3DX\r\n" + std::string(100 * 1024, 'x') +
                              "\r\nDX de W3LPL:  14025.0  UA3AAA  cq\a\a  1307Z\r\n";
    ::send(client, lines.data(), lines.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(ReadLine(client, "set/skimmer cw", seen)) << seen;

    std::vector<std::string> got;
    EXPECT_TRUE(Within5s([&] {
        link.TakeLines(got);
        return got.size() >= 4;
    }));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "Welcome");
    EXPECT_EQ(got[2], std::string(link::kClusterLineMax, 'x'));
    EXPECT_EQ(got[3], "DX de W3LPL:  14025.0  UA3AAA  cq  1307Z");
    EXPECT_TRUE(link.Connected());
    EXPECT_TRUE(link.Send("DX 14025.0 UA3AAA tnx"));
    EXPECT_TRUE(ReadLine(client, "DX 14025.0 UA3AAA tnx", seen)) << seen;

    ::close(client);
    EXPECT_TRUE(Within5s([&] { return !link.Connected(); }));
    ::close(listener);
}

}  // namespace
}  // namespace kelp::platform::linux_platform

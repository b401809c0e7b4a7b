// The broadcasts' sender on real loopback sockets: every datagram reaches every destination in
// order, a destination that refuses costs the others nothing, a full queue drops and counts,
// and what is queued at the end is still sent. Every wait is bounded.
#include "platform/linux/udp_broadcast.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/loopback.h"

namespace kelp::platform::linux_platform {
namespace {

constexpr int kWaitMs = 5000;

// The next datagram on `fd`, or "<none>" after the bounded wait.
std::string Receive(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kWaitMs) != 1) return "<none>";
    char buffer[2048];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    return n < 0 ? "<error>" : std::string(buffer, static_cast<std::size_t>(n));
}

std::string Loopback(int port) {
    return "127.0.0.1:" + std::to_string(port);
}

TEST(UdpBroadcast, EachDatagramReachesEveryDestinationAndAFullQueueDrops) {
    int portA = 0, portB = 0, portClosed = 0;
    const int a = BindLoopback(portA), b = BindLoopback(portB);
    ::close(BindLoopback(portClosed));  // nobody listens there: each send is refused
    UdpBroadcast sender(3);
    EXPECT_EQ(sender.Status().dropped, 0u);
    for (const char* text : {"one", "two", "three", "four", "five"}) sender.Send(text);
    EXPECT_EQ(sender.Status().dropped, 2u);
    sender.Start({Loopback(portA), Loopback(portClosed), Loopback(portB)});
    for (const int fd : {a, b}) {
        SCOPED_TRACE(fd == a ? "A" : "B");
        EXPECT_EQ(Receive(fd), "one");
        EXPECT_EQ(Receive(fd), "two");
        EXPECT_EQ(Receive(fd), "three");
    }
    sender.Send("six");
    EXPECT_EQ(Receive(a), "six");
    EXPECT_EQ(Receive(b), "six");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (sender.Status().sent < 12 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Four datagrams to each of the three destinations, the refused ones seen as refused.
    const BroadcastStatus status = sender.Status();
    EXPECT_EQ(status.sent, 12u);
    EXPECT_GE(status.failed, 1u);
    EXPECT_EQ(status.dropped, 2u);
    EXPECT_TRUE(status.unresolved.empty());
    EXPECT_FALSE(sender.StationName().empty());
    ::close(a);
    ::close(b);
}

TEST(UdpBroadcast, WhatIsQueuedAtTheEndIsStillSent) {
    int port = 0;
    const int fd = BindLoopback(port);
    {
        UdpBroadcast sender;
        sender.Start({Loopback(port)});
        for (int i = 0; i < 20; ++i) sender.Send("packet " + std::to_string(i));
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Receive(fd), "packet " + std::to_string(i));
    ::close(fd);
}

TEST(UdpBroadcast, NothingIsSentBeforeStartAndNoThreadRuns) {
    int port = 0;
    const int fd = BindLoopback(port);
    auto sender = std::make_unique<UdpBroadcast>();
    sender->Send("early");
    sender.reset();  // never started: the datagram is let go, nothing waits
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    ::close(fd);
}

}  // namespace
}  // namespace kelp::platform::linux_platform

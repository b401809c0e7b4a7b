#pragma once
// The broadcasts on Linux: a worker thread takes the datagrams from a bounded queue and sends
// each to every destination over a non-blocking UDP socket. The caller only queues, so neither
// a slow name look-up nor a destination that is down ever holds it up.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace kelp::platform::linux_platform {

class UdpBroadcast : public Broadcast {
  public:
    // The queue holds at most `capacity` datagrams; it takes datagrams from construction on,
    // and the thread, started by Start, sends them.
    explicit UdpBroadcast(std::size_t capacity = 256) : capacity_(capacity) {}
    // Sends what is queued, then ends the thread.
    ~UdpBroadcast() override;
    UdpBroadcast(const UdpBroadcast&) = delete;
    UdpBroadcast& operator=(const UdpBroadcast&) = delete;

    void Start(const std::vector<std::string>& destinations) override;
    void Send(std::string payload) override;
    BroadcastStatus Status() override;
    std::string StationName() override;

    // How long a destination whose name could not be resolved waits before the next try.
    static constexpr int kResolveRetryMs = 30'000;

  private:
    void Run(std::vector<std::string> destinations);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::size_t capacity_;
    bool stop_ = false;
    BroadcastStatus status_;
    std::thread worker_;
};

}  // namespace kelp::platform::linux_platform

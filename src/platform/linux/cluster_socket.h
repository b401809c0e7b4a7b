#pragma once
// The DX cluster node over TCP: one worker thread resolves the host, connects, logs in, reads
// lines and sends the posted ones, and connects again with a growing wait after a failure or a
// loss. The program's calls only exchange the queues with it under a mutex, so neither a slow
// name look-up, a node that floods nor one that stops answering ever holds up a key.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cluster.h"

namespace kelp::platform::linux_platform {

class ClusterSocket : public ClusterLink {
  public:
    // The lines kept for the program between two looks; beyond it, the oldest are dropped.
    static constexpr std::size_t kQueuedLines = 2000;
    static constexpr std::size_t kQueuedPosts = 32;

    ClusterSocket();
    ~ClusterSocket() override;
    ClusterSocket(const ClusterSocket&) = delete;
    ClusterSocket& operator=(const ClusterSocket&) = delete;

    void Start(const ClusterSettings& settings) override;
    bool Connected() override;
    void TakeLines(std::vector<std::string>& lines) override;
    bool Send(const std::string& line) override;

  private:
    void Work();
    // One connection, until it is lost or the object goes; true when the login got through.
    bool Serve(int fd);
    // Waits up to `ms` or until woken; false when stopping.
    bool Pause(int ms);
    void Wake();

    ClusterSettings settings_;
    std::mutex mutex_;
    std::deque<std::string> lines_;
    std::deque<std::string> posts_;
    bool connected_ = false;
    bool stop_ = false;
    int wakeFd_ = -1;
    std::thread worker_;
};

}  // namespace kelp::platform::linux_platform

#pragma once
// The keying thread: the only thread given real-time priority. It takes the edges the keyer
// hands over a little ahead of their time, sleeps to each one's instant on the monotonic clock
// (the last fraction of a millisecond a busy wait), writes the port and switches the sidetone.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "link/edge_schedule.h"
#include "platform/platform.h"

namespace kelp::platform::linux_platform {

using link::EdgeSchedule;

class KeyingThread : public EdgeKeying {
  public:
    KeyingThread(Clock& clock, KeyingPort& port, Speaker& speaker);
    ~KeyingThread() override;
    KeyingThread(const KeyingThread&) = delete;
    KeyingThread& operator=(const KeyingThread&) = delete;

    // Starts the thread; it asks for real-time priority first.
    void Start();
    std::int64_t LeadUs() const override { return kLeadUs; }
    void Post(const KeyEdge& edge) override;
    void Flush() override;
    KeyEdge Withdraw(std::int64_t nowUs) override;
    std::string PriorityNote() override;
    // How the keying thread is scheduled ("SCHED_FIFO 10", "normal"), for the benchmark.
    std::string Policy();

    // Edges are handed over this long ahead: more than the main thread is ever late by under
    // load, so only the keying thread's own wake-up counts.
    static constexpr std::int64_t kLeadUs = 40000;
    // The sleep ends this long before an edge; the rest is a busy wait.
    static constexpr std::int64_t kSpinUs = 300;
    static constexpr int kPriority = 10;

  private:
    void Run();
    void SleepUntil(std::int64_t deadlineUs);

    Clock& clock_;
    KeyingPort& port_;
    Speaker& speaker_;
    EdgeSchedule schedule_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<KeyEdge> queue_;
    KeyEdge lastApplied_;
    // Counts withdrawals: an edge waited for while one happened is looked at again, never
    // applied blindly.
    std::uint64_t withdrawals_ = 0;
    bool stop_ = false;
    bool priorityKnown_ = false;
    std::string note_, policy_;
    std::thread thread_;
};

}  // namespace kelp::platform::linux_platform

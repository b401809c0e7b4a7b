/*
 * Start gives one worker thread a copy of the destinations, and Run on that thread alone owns the
 * sockets. Send and Status touch only the queue and the counters, under a mutex that Run releases
 * while it looks up names or writes. Datagrams queued before Start wait for the worker.
 */
#include "platform/linux/udp_broadcast.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/linux/cw_links.h"

namespace kelp::platform::linux_platform {

namespace {

struct Target {
    std::string address;
    UdpLink link;
    bool open = false;
};

}  // namespace

UdpBroadcast::~UdpBroadcast() {
    {
        // Set under the mutex, so the worker cannot miss the stop between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void UdpBroadcast::Start(const std::vector<std::string>& destinations) {
    if (worker_.joinable()) return;
    worker_ = std::thread([this, destinations] { Run(destinations); });
}

void UdpBroadcast::Send(std::string payload) {
    {
        std::lock_guard lock(mutex_);
        // A full queue refuses the new datagram and keeps the older ones in order.
        if (queue_.size() >= capacity_) {
            ++status_.dropped;
            return;
        }
        queue_.push_back(std::move(payload));
    }
    wake_.notify_one();
}

BroadcastStatus UdpBroadcast::Status() {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string UdpBroadcast::StationName() {
    // Zero-filled with the last byte held back, so even a truncated name is terminated.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

void UdpBroadcast::Run(std::vector<std::string> destinations) {
    std::vector<std::unique_ptr<Target>> targets;
    for (std::string& address : destinations) {
        auto target = std::make_unique<Target>();
        target->address = std::move(address);
        targets.push_back(std::move(target));
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point resolveDue = Clock::now();
    // True at first so that the first pass opens the targets at once, before any datagram is
    // taken.
    bool anyClosed = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (anyClosed && Clock::now() >= resolveDue) {
            lock.unlock();
            std::vector<std::string> unresolved;
            for (auto& target : targets) {
                std::string error;
                if (!target->open) target->open = target->link.Open(target->address, error, true);
                if (!target->open) unresolved.push_back(target->address);
            }
            anyClosed = !unresolved.empty();
            // Counted from the end of the look-ups, so slow ones do not shorten the pause.
            resolveDue = Clock::now() + std::chrono::milliseconds(kResolveRetryMs);
            lock.lock();
            status_.unresolved = std::move(unresolved);
        }
        const auto ready = [this] { return stop_ || !queue_.empty(); };
        if (anyClosed) {
            wake_.wait_until(lock, resolveDue, ready);
        } else {
            wake_.wait(lock, ready);
        }
        // The queue is tested before the stop flag, so what is still queued goes out before the
        // thread ends. An empty queue without a stop means the retry is due.
        if (queue_.empty()) {
            if (stop_) return;
            continue;
        }
        const std::string payload = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        std::uint64_t sent = 0, failed = 0;
        for (auto& target : targets) {
            if (!target->open) continue;
            int error = target->link.Write(payload);
            // A connected socket reports the refusal of an earlier datagram on the next send,
            // which then is not sent: counted, and sent once more, so that a program that
            // has come up meanwhile gets it.
            if (error == ECONNREFUSED) {
                ++failed;
                error = target->link.Write(payload);
            }
            // One datagram refused and then accepted counts as one failed and one sent; refused
            // twice, as two failed.
            ++(error == 0 ? sent : failed);
        }
        lock.lock();
        status_.sent += sent;
        status_.failed += failed;
    }
}

}  // namespace kelp::platform::linux_platform

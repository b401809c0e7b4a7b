/*
 * Applies key edges at their instants on a thread of its own. Post queues an edge and wakes Run,
 * which sleeps towards the front edge with the mutex released, then applies it and removes it with
 * the mutex held. An edge therefore stays queued until it is applied, and Flush can take an empty
 * queue to mean that nothing is pending.
 */
#include "platform/linux/keying_thread.h"

#include <sys/prctl.h>
#include <time.h>

#include "platform/linux/realtime.h"

namespace kelp::platform::linux_platform {

KeyingThread::KeyingThread(Clock& clock, KeyingPort& port, Speaker& speaker)
    : clock_(clock), port_(port), speaker_(speaker) {}

KeyingThread::~KeyingThread() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so Run cannot miss it between testing its condition and going to
        // sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void KeyingThread::Start() {
    if (!thread_.joinable()) thread_ = ThreadWithoutSignals([this] { Run(); });
}

void KeyingThread::Post(const KeyEdge& edge) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(edge);
    }
    wake_.notify_one();
}

void KeyingThread::Flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() || !thread_.joinable(); });
}

KeyEdge KeyingThread::Withdraw(std::int64_t nowUs) {
    std::lock_guard lock(mutex_);
    const std::size_t kept = link::KeptWhenStopping(queue_, lastApplied_.keyDown, nowUs);
    if (kept < queue_.size()) {
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(kept), queue_.end());
        ++withdrawals_;
        if (queue_.empty()) done_.notify_all();
    }
    // The state keying will settle in: with three edges queued and one kept, that edge; with none
    // kept, the last one applied.
    return kept > 0 ? queue_[kept - 1] : lastApplied_;
}

std::string KeyingThread::PriorityNote() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return priorityKnown_ || !thread_.joinable(); });
    return note_;
}

std::string KeyingThread::Policy() {
    // Waits until Run has recorded the policy; it takes the mutex itself, so it must come before
    // the lock.
    PriorityNote();
    std::lock_guard lock(mutex_);
    return policy_;
}

void KeyingThread::SleepUntil(std::int64_t deadlineUs) {
    const std::int64_t wake = deadlineUs - kSpinUs;
    if (wake > clock_.MonotonicUs()) {
        timespec until{};
        until.tv_sec = static_cast<time_t>(wake / 1000000);
        until.tv_nsec = static_cast<long>(wake % 1000000) * 1000;
        // The deadline is absolute, so sleeping again after a signal does not lengthen the wait. A
        // deadline of 2000000 us gives 1 s and 999700000 ns.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    while (clock_.MonotonicUs() < deadlineUs) {
    }
}

void KeyingThread::Run() {
    // Wake-ups to the microsecond, not to the default 50 us slack.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    std::string note = MakeThisThreadRealTime(kPriority);
    {
        std::lock_guard lock(mutex_);
        note_ = std::move(note);
        policy_ = ThisThreadPolicy();
        priorityKnown_ = true;
    }
    done_.notify_all();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        const KeyEdge edge = queue_.front();
        const std::uint64_t withdrawals = withdrawals_;
        lock.unlock();
        SleepUntil(schedule_.AimFor(edge));
        // The edge is applied under the lock, so a withdrawal comes either wholly before it
        // (and the edge is never applied) or after it (and sees it applied).
        lock.lock();
        // The copied edge may no longer be queued, so the front is read afresh.
        if (withdrawals != withdrawals_) continue;
        if (edge.writeLine) port_.Write(edge.line);
        const std::int64_t applied = clock_.MonotonicUs();
        if (edge.toneHz > 0) {
            speaker_.ToneOn(edge.toneHz);
        } else if (edge.toneHz == 0) {
            // A negative tone leaves the speaker as it is.
            speaker_.ToneOff();
        }
        schedule_.Applied(edge, applied);
        lastApplied_ = edge;
        queue_.pop_front();
        if (queue_.empty()) done_.notify_all();
    }
    // Edges still queued at the stop are dropped unapplied, which also releases Flush.
    queue_.clear();
    done_.notify_all();
}

}  // namespace kelp::platform::linux_platform

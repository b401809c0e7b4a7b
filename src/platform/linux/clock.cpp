/*
 * Reads the system clocks and waits in two stages, a sleep that ends kSpinUs early and a loop that
 * reads the clock up to the deadline. Input or a signal can cut the sleep short; the time left is
 * then worked out again from the same absolute deadline, so interruptions do not add up.
 */
#include "platform/linux/clock.h"

#include <poll.h>

#include <cerrno>

namespace kelp::platform::linux_platform {

namespace {

// 1500250 gives 1 s and 500250000 ns. Both callers have checked that more than kSpinUs is left, so
// the value is positive.
timespec AsTimespec(std::int64_t us) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(us / 1000000);
    ts.tv_nsec = static_cast<long>(us % 1000000) * 1000;
    return ts;
}

}  // namespace

DateTime UtcOf(std::time_t seconds) {
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // tm counts years from 1900 and months from 0.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

DateTime LinuxClock::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return UtcOf(ts.tv_sec);
}

std::int64_t LinuxClock::MonotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

void LinuxClock::SleepUntilUs(std::int64_t deadlineUs) {
    std::int64_t left = deadlineUs - MonotonicUs();
    if (beforeWait_) beforeWait_(left);
    bool watching = inputFd_ >= 0 && onInput_;
    for (;;) {
        // Taken anew on each pass, because the hook and the input handler use up part of the wait.
        left = deadlineUs - MonotonicUs();
        if (left <= kSpinUs) break;
        if (watching) {
            pollfd fd{inputFd_, POLLIN, 0};
            const timespec timeout = AsTimespec(left - kSpinUs);
            const int ready = ppoll(&fd, 1, &timeout, nullptr);
            if (ready > 0) {
                onInput_();
                // A terminal that hung up stays "ready": sleep the rest without watching.
                if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) watching = false;
            } else if (ready < 0 && errno == EINTR && beforeWait_) {
                beforeWait_(deadlineUs - MonotonicUs());
            } else if (ready < 0) {
                watching = false;
            }
            continue;
        }
        const timespec until = AsTimespec(deadlineUs - kSpinUs);
        const int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        if (result == EINTR && beforeWait_) beforeWait_(deadlineUs - MonotonicUs());
        // The error comes back as the result, not in errno. After a real failure the loop below
        // waits out the whole rest, so the deadline still holds.
        if (result != 0 && result != EINTR) break;
    }
    while (MonotonicUs() < deadlineUs) {
    }
}

}  // namespace kelp::platform::linux_platform

#pragma once
// The system clock read as UTC, the monotonic clock, and waits on absolute deadlines: sleep
// until shortly before the deadline, then spin for the last fraction of a millisecond.
#include <cstdint>
#include <ctime>
#include <functional>

#include "platform/platform.h"

namespace kelp::platform::linux_platform {

// The UTC date and time of a system time.
DateTime UtcOf(std::time_t seconds);

class LinuxClock : public Clock {
  public:
    DateTime Now() override;
    std::int64_t MonotonicUs() override;
    void SleepUntilUs(std::int64_t deadlineUs) override;
    // Real-time priority belongs to the keying thread alone (KeyingThread); the program's own
    // thread stays at normal priority.

    // Called at the start of every wait (and again when a signal cut the sleep short) with the
    // time left in microseconds: the program refreshes the screen and looks for a stop there.
    void SetBeforeWait(std::function<void(std::int64_t)> hook) { beforeWait_ = std::move(hook); }
    // While a wait sleeps, input arriving on `fd` is handed to `onInput` at once, so a key
    // typed during a Morse element is taken in when it comes (its time is known), not when the
    // element ends.
    void SetInputWatch(int fd, std::function<void()> onInput) {
        inputFd_ = fd;
        onInput_ = std::move(onInput);
    }

    // The sleep ends this long before the deadline; the rest is a busy wait.
    static constexpr std::int64_t kSpinUs = 1000;

  private:
    std::function<void(std::int64_t)> beforeWait_;
    int inputFd_ = -1;
    std::function<void()> onInput_;
};

}  // namespace kelp::platform::linux_platform

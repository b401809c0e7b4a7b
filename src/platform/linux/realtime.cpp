#include "platform/linux/realtime.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/linux/shared_library.h"

namespace kelp::platform::linux_platform {

namespace {

constexpr const char* kService = "org.freedesktop.RealtimeKit1";
constexpr const char* kObject = "/org/freedesktop/RealtimeKit1";
constexpr std::uint64_t kCallTimeoutUs = 2'000'000;

bool SetFifo(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// The system bus library, loaded only when real-time priority has to be asked for: most runs
// never need it, and its loading would lengthen every start.
class BusLibrary {
  public:
    BusLibrary() {
        if (!lib_.Open("libsystemd.so.0")) return;
        loaded_ = lib_.Find(openSystem, "sd_bus_open_system") &&
                  lib_.Find(setCallTimeout, "sd_bus_set_method_call_timeout") &&
                  lib_.Find(getProperty, "sd_bus_get_property_trivial") &&
                  lib_.Find(callMethod, "sd_bus_call_method") &&
                  lib_.Find(errorFree, "sd_bus_error_free") &&
                  lib_.Find(closeUnref, "sd_bus_flush_close_unref");
    }
    bool Loaded() const { return loaded_; }

    decltype(&::sd_bus_open_system) openSystem = nullptr;
    decltype(&::sd_bus_set_method_call_timeout) setCallTimeout = nullptr;
    decltype(&::sd_bus_get_property_trivial) getProperty = nullptr;
    decltype(&::sd_bus_call_method) callMethod = nullptr;
    decltype(&::sd_bus_error_free) errorFree = nullptr;
    decltype(&::sd_bus_flush_close_unref) closeUnref = nullptr;

  private:
    SharedLibrary lib_;
    bool loaded_ = false;
};

// Closes the bus connection and frees the error on every way out.
struct Bus {
    BusLibrary& lib;
    sd_bus* bus = nullptr;
    // All members null, as SD_BUS_ERROR_NULL gives (a compound literal, not standard C++).
    sd_bus_error error{};
    ~Bus() {
        lib.errorFree(&error);
        if (bus) lib.closeUnref(bus);
    }
    std::string Why(int result) const {
        if (error.message) return error.message;
        return std::strerror(-result);
    }
};

template <typename T>
int ReadProperty(Bus& b, const char* name, char type, T& value) {
    b.lib.errorFree(&b.error);
    return b.lib.getProperty(b.bus, kService, kObject, kService, name, &b.error, type, &value);
}

std::string AskRealtimeKit(int priority) {
    BusLibrary lib;
    if (!lib.Loaded()) return "no system bus (the libsystemd library cannot be loaded)";
    Bus b{lib};
    int result = lib.openSystem(&b.bus);
    if (result < 0) return "no system bus (" + b.Why(result) + ")";
    lib.setCallTimeout(b.bus, kCallTimeoutUs);
    std::int32_t maxPriority = 0;
    std::int64_t maxRtTimeUs = 0;
    if ((result = ReadProperty(b, "MaxRealtimePriority", 'i', maxPriority)) < 0)
        return "RealtimeKit not available (" + b.Why(result) + ")";
    if ((result = ReadProperty(b, "RTTimeUSecMax", 'x', maxRtTimeUs)) < 0)
        return "RealtimeKit not available (" + b.Why(result) + ")";
    // The service grants real-time only to a process that cannot hog the CPU: the limit on
    // real-time CPU time without a blocking call must be set, and no higher than it allows.
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(maxRtTimeUs);
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) return "cannot set RLIMIT_RTTIME";
    const std::uint32_t granted = static_cast<std::uint32_t>(std::clamp(priority, 1, maxPriority));
    lib.errorFree(&b.error);
    result = lib.callMethod(b.bus, kService, kObject, kService, "MakeThreadRealtime", &b.error,
                            nullptr, "tu", static_cast<std::uint64_t>(gettid()), granted);
    if (result < 0) return "RealtimeKit refused (" + b.Why(result) + ")";
    return {};
}

// At normal priority, a short time slice: the fair scheduler then lets the thread preempt a
// busy one as soon as it wakes, instead of after the busy one's slice.
struct SchedAttr {  // the kernel's struct sched_attr
    std::uint32_t size, sched_policy;
    std::uint64_t sched_flags;
    std::int32_t sched_nice;
    std::uint32_t sched_priority;
    std::uint64_t sched_runtime, sched_deadline, sched_period;
};

void AskShortSlice() {
    SchedAttr attr{};
    attr.size = sizeof(attr);
    attr.sched_policy = SCHED_OTHER;
    attr.sched_runtime = 100'000;  // ns: the shortest slice the kernel takes
    syscall(SYS_sched_setattr, 0, &attr, 0);
}

}  // namespace

std::string MakeThisThreadRealTime(int priority) {
    if (SetFifo(priority)) return {};
    std::string why = AskRealtimeKit(priority);
    if (!why.empty()) AskShortSlice();
    return why;
}

std::thread ThreadWithoutSignals(std::function<void()> body) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return thread;
}

std::string ThisThreadPolicy() {
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) return "unknown";
    if (policy == SCHED_FIFO) return "SCHED_FIFO " + std::to_string(param.sched_priority);
    if (policy == SCHED_RR) return "SCHED_RR " + std::to_string(param.sched_priority);
    return "normal";
}

}  // namespace kelp::platform::linux_platform

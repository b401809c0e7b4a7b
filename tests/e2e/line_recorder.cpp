// A keying line for the real-terminal tests, loaded into kelp with LD_PRELOAD: the modem-line
// requests on the device named by KELP_LINE_DEVICE (a plain file standing in for a serial
// port) succeed, and every change of the lines is written to KELP_LINE_LOG as
// "<monotonic microseconds> <DTR> <RTS>". Every other request goes to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using IoctlFunction = int (*)(int, unsigned long, ...);

int lines = 0;
int logFd = -1;

bool IsTheDevice(int fd) {
    const char* device = std::getenv("KELP_LINE_DEVICE");
    if (device == nullptr) return false;
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    char wanted[PATH_MAX];
    if (realpath(device, wanted) == nullptr) return false;
    return std::strcmp(target, wanted) == 0;
}

void Record() {
    if (logFd < 0) {
        const char* name = std::getenv("KELP_LINE_LOG");
        if (name == nullptr) return;
        logFd = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (logFd < 0) return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char text[80];
    const int n = std::snprintf(text, sizeof text, "%lld %d %d\n",
                                static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000,
                                (lines & TIOCM_DTR) != 0, (lines & TIOCM_RTS) != 0);
    if (n > 0 && write(logFd, text, static_cast<std::size_t>(n)) < 0) return;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    const bool modemRequest =
        request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET || request == TIOCMGET;
    if (modemRequest && IsTheDevice(fd)) {
        int* value = static_cast<int*>(argument);
        const int before = lines;
        if (request == TIOCMBIS) lines |= *value;
        if (request == TIOCMBIC) lines &= ~*value;
        if (request == TIOCMSET) lines = *value;
        if (request == TIOCMGET) *value = lines;
        if (lines != before) Record();
        return 0;
    }
    static IoctlFunction next = reinterpret_cast<IoctlFunction>(dlsym(RTLD_NEXT, "ioctl"));
    return next(fd, request, argument);
}

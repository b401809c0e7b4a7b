/*
 * Opens or creates the folder's lock file and tries a non-blocking flock on it, so a second copy
 * fails at once instead of waiting.
 */
#include "platform/linux/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelp::platform::linux_platform {

bool LockFolder(const std::string& folder, std::string& error) {
    const std::string path = folder + "/.kelp.lock";
    // A file left from an earlier run does no harm, as only the flock counts; O_CLOEXEC stops an
    // exec'd child from keeping the lock alive.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        error = errno == EWOULDBLOCK
                    ? "another copy of kelp is running in this folder; end it first"
                    : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    return true;  // the descriptor stays open: the lock lasts as long as the process
}

}  // namespace kelp::platform::linux_platform

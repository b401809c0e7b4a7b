#include "platform/linux/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kelp::platform::linux_platform {

std::string LockFailureText(const std::string& folder, int error) {
    if (error != EACCES && error != EROFS && error != EPERM)
        return "cannot make " + folder + "/.kelp.lock: " + std::strerror(error);
    // The log, its backups and the exports are written beside the lock: say so, not just
    // which file could not be made.
    char resolved[PATH_MAX];
    const std::string named = ::realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
    return "the contest folder " + named + " cannot be written (" + std::strerror(error) +
           "): the log is kept there. Start kelp in a folder you may write to, or make this "
           "one writable (chmod u+w " +
           named + ")";
}

bool LockFolder(const std::string& folder, std::string& error) {
    const std::string path = folder + "/.kelp.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = LockFailureText(folder, errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK
                    ? "another copy of kelp is running in this folder; end it first"
                    : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    return true;  // the descriptor stays open: the lock lasts as long as the process
}

}  // namespace kelp::platform::linux_platform

#pragma once
// One copy of the program per contest folder: two copies on one log would each rewrite it from
// their own memory and drop the other's QSOs.
#include <string>

namespace kelp::platform::linux_platform {

// Takes an exclusive lock on ".kelp.lock" in the folder and keeps it until the process ends
// (the system releases it on every way out, a crash included). Returns false, with a reason,
// when another copy holds it or the lock file cannot be made.
bool LockFolder(const std::string& folder, std::string& error);

// Why the lock file could not be made: a folder that cannot be written (permissions, a
// read-only file system) is named as such, with what to do; other errors name the file.
std::string LockFailureText(const std::string& folder, int error);

}  // namespace kelp::platform::linux_platform

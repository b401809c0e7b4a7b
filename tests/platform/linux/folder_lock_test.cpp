/*
 * Checks that a folder's lock is granted once, that another folder has its own, and that a failure
 * names the lock file.
 */
#include "platform/linux/folder_lock.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace kelp::platform::linux_platform {
namespace {

TEST(FolderLock, ASecondCopyInTheSameFolderIsRefused) {
    fake::FakePlatform folder;  // a fresh temporary folder
    std::string error;
    EXPECT_TRUE(LockFolder(folder.Folder(), error)) << error;
    // Both requests come from one process, so a lock owned by the process, such as an fcntl record
    // lock, would be granted again.
    EXPECT_FALSE(LockFolder(folder.Folder(), error));
    EXPECT_NE(error.find("another copy"), std::string::npos) << error;
    fake::FakePlatform other;
    EXPECT_TRUE(LockFolder(other.Folder(), error)) << error;
}

TEST(FolderLock, AFolderThatCannotHoldTheLockIsNamed) {
    std::string error;
    EXPECT_FALSE(LockFolder("/nonexistent-kelp-folder", error));
    EXPECT_NE(error.find("/nonexistent-kelp-folder/.kelp.lock"), std::string::npos) << error;
}

}  // namespace
}  // namespace kelp::platform::linux_platform

#include "platform/linux/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// A folder that cannot be written is told as such, with what to do, not only which file could
// not be made; other errors still name the file.
TEST(FolderLock, AFolderThatCannotBeWrittenIsToldAsSuch) {
    fake::FakePlatform folder;
    for (const int error : {EACCES, EROFS}) {
        const std::string text = LockFailureText(folder.Folder(), error);
        EXPECT_EQ(text.find("the contest folder " + folder.Folder() + " cannot be written ("), 0u)
            << text;
        EXPECT_NE(text.find("Start kelp in a folder you may write to"), std::string::npos);
    }
    EXPECT_EQ(LockFailureText("/none", ENOENT),
              "cannot make /none/.kelp.lock: " + std::string(std::strerror(ENOENT)));

    // And from LockFolder itself, where the user is not allowed to write anywhere.
    const std::string readOnly = folder.Folder() + "/read-only";
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
    if (::access(readOnly.c_str(), W_OK) == 0) GTEST_SKIP() << "the user may write anywhere";
    std::string error;
    EXPECT_FALSE(LockFolder(readOnly, error));
    EXPECT_NE(error.find("/read-only cannot be written (Permission denied)"), std::string::npos)
        << error;
}

}  // namespace
}  // namespace kelp::platform::linux_platform

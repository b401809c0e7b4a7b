/*
 * Checks PosixFiles on a real directory, above all that LinkBackup gives the log a second name
 * without losing the log or leaving temporary files. The fixture makes a new directory for each
 * test and removes it afterwards. File operations return 0 for success.
 */
#include "platform/posix_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kelp::platform {
namespace {

class PosixFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string and
        // afterwards holds the real path.
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/kelp-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // rmdir removes only an empty directory, so the files go first.
        for (const std::string& name : Names()) ::unlink((dir_ + "/" + name).c_str());
        ::rmdir(dir_.c_str());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        DIR* dir = ::opendir(dir_.c_str());
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.' || std::strlen(entry->d_name) > 2)
                names.push_back(entry->d_name);
        ::closedir(dir);
        return names;
    }
    // rfind with position 0 matches only at the start of the name.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const std::string& name : Names())
            if (name.rfind(PosixFiles::kTemporaryPrefix, 0) == 0) found.push_back(name);
        return found;
    }
    std::string dir_;
};

// A run killed between making the backup and replacing the log leaves the backup as a second
// name of the log; the next backup must still leave no temporary file behind.
TEST_F(PosixFilesTest, BackupOfALogThatAlreadyIsTheBackupLeavesNoTemporary) {
    PosixFiles files(dir_);
    ASSERT_EQ(files.WriteAll("UA3ABC.log", "QSO 1\r\n"), 0);
    ASSERT_EQ(files.LinkBackup("UA3ABC.log", "UA3ABC.bak"), 0);
    // Log and backup are now one file. POSIX rename between two names of one file succeeds and
    // does nothing, so a temporary link would survive it.
    ASSERT_EQ(files.LinkBackup("UA3ABC.log", "UA3ABC.bak"), 0);
    EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
    std::string backup;
    ASSERT_EQ(files.ReadAll("UA3ABC.bak", backup), 0);
    EXPECT_EQ(backup, "QSO 1\r\n");
}

TEST_F(PosixFilesTest, BackupReplacesAnOlderBackupAndKeepsTheLog) {
    PosixFiles files(dir_);
    ASSERT_EQ(files.WriteAll("UA3ABC.bak", "old\r\n"), 0);
    ASSERT_EQ(files.WriteAll("UA3ABC.log", "new\r\n"), 0);
    ASSERT_EQ(files.LinkBackup("UA3ABC.log", "UA3ABC.bak"), 0);
    std::string backup, log;
    ASSERT_EQ(files.ReadAll("UA3ABC.bak", backup), 0);
    ASSERT_EQ(files.ReadAll("UA3ABC.log", log), 0);
    EXPECT_EQ(backup, "new\r\n");
    // The log must still be readable under its own name: the backup is linked, not moved.
    EXPECT_EQ(log, "new\r\n");
    EXPECT_TRUE(Temporaries().empty());
}

}  // namespace
}  // namespace kelp::platform

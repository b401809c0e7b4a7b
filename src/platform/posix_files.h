#pragma once
// Files through POSIX calls, relative to a base folder (the working directory in the program,
// a temporary folder in tests).
#include <sys/types.h>

#include <string>

#include "platform/platform.h"

namespace kelp::platform {

class PosixFiles : public Files {
  public:
    explicit PosixFiles(std::string baseDir = ".");

    bool Exists(const std::string& name) override;
    int ReadAll(const std::string& name, std::string& contents) override;
    int WriteAll(const std::string& name, std::string_view contents) override;
    int AppendSync(const std::string& name, std::string_view text) override;
    int Append(const std::string& name, std::string_view text) override;
    int ReplaceAtomic(const std::string& name, std::string_view contents) override;
    int LinkBackup(const std::string& name, const std::string& backup) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Erase(const std::string& name) override;
    int MakeWritable(const std::string& name) override;
    void CleanTemporaries() override;

    std::string PathOf(const std::string& name) const;
    // Temporary files carry this prefix, so a later start can find and remove them.
    static constexpr const char* kTemporaryPrefix = ".kelp-tmp-";

  protected:
    // One write(2) call; the test platform's small disk overrides it to run out of space.
    virtual ssize_t WriteSome(int fd, const char* data, std::size_t size);

  private:
    int WriteFully(int fd, std::string_view data);
    int SyncFolder();
    std::string TemporaryName(const std::string& name);
    int AppendText(const std::string& name, std::string_view text, bool sync);

    std::string base_;
    unsigned counter_ = 0;
};

}  // namespace kelp::platform

#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelp::platform {

namespace {

int WriteFully(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int CloseChecked(int fd, int error) {
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

bool TakeLine(std::string_view& text, std::string_view& line) {
    if (text.empty()) return false;
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    line = text.substr(0, end);
    std::size_t next = end;
    if (next < text.size())
        next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
    text.remove_prefix(next);
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string_view line;
    while (TakeLine(text, line)) lines.emplace_back(line);
    return lines;
}

bool CannotOpen(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case EPERM:
        case EISDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return true;
        default:
            return false;
    }
}

std::string ErrorText(int error) {
    return std::string(std::strerror(error));
}

PosixFiles::PosixFiles(std::string baseDir) : base_(std::move(baseDir)) {}

std::string PosixFiles::PathOf(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    return base_ + "/" + name;
}

bool PosixFiles::Exists(const std::string& name) {
    struct stat st {};
    return ::stat(PathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int PosixFiles::ReadAll(const std::string& name, std::string& contents) {
    contents.clear();
    int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return CloseChecked(fd, EISDIR);
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return CloseChecked(fd, errno);
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    return CloseChecked(fd, 0);
}

int PosixFiles::WriteAll(const std::string& name, std::string_view contents) {
    int fd = ::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    return CloseChecked(fd, WriteFully(fd, contents));
}

int PosixFiles::AppendSync(const std::string& name, std::string_view text) {
    int fd = ::open(PathOf(name).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = WriteFully(fd, text);
    if (error == 0 && ::fdatasync(fd) != 0) error = errno;
    return CloseChecked(fd, error);
}

std::string PosixFiles::TemporaryName(const std::string& name) {
    std::string leaf = name;
    if (auto slash = leaf.rfind('/'); slash != std::string::npos) leaf = leaf.substr(slash + 1);
    return std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(++counter_) + "-" + leaf;
}

int PosixFiles::SyncFolder() {
    int fd = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) != 0 ? errno : 0;
    return CloseChecked(fd, error);
}

int PosixFiles::ReplaceAtomic(const std::string& name, std::string_view contents) {
    std::string temporary = TemporaryName(name);
    std::string path = PathOf(temporary);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = WriteFully(fd, contents);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    error = CloseChecked(fd, error);
    if (error == 0 && ::rename(path.c_str(), PathOf(name).c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        return error;
    }
    return SyncFolder();
}

int PosixFiles::LinkBackup(const std::string& name, const std::string& backup) {
    std::string path = PathOf(TemporaryName(backup));
    if (::link(PathOf(name).c_str(), path.c_str()) != 0) return errno;
    const int error = ::rename(path.c_str(), PathOf(backup).c_str()) != 0 ? errno : 0;
    // When the backup already is a second name of the log (a run stopped between making the
    // backup and replacing the log), rename leaves both names in place: drop the temporary.
    ::unlink(path.c_str());
    return error != 0 ? error : SyncFolder();
}

int PosixFiles::Rename(const std::string& from, const std::string& to) {
    if (::rename(PathOf(from).c_str(), PathOf(to).c_str()) != 0) return errno;
    return SyncFolder();
}

int PosixFiles::Erase(const std::string& name) {
    return ::unlink(PathOf(name).c_str()) != 0 ? errno : 0;
}

int PosixFiles::MakeWritable(const std::string& name) {
    struct stat st {};
    if (::stat(PathOf(name).c_str(), &st) != 0) return errno;
    return ::chmod(PathOf(name).c_str(), (st.st_mode & 07777) | S_IWUSR) != 0 ? errno : 0;
}

void PosixFiles::CleanTemporaries() {
    DIR* dir = ::opendir(base_.c_str());
    if (dir == nullptr) return;
    const std::size_t prefixLength = std::strlen(kTemporaryPrefix);
    while (dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kTemporaryPrefix, prefixLength) == 0)
            ::unlink(PathOf(entry->d_name).c_str());
    }
    ::closedir(dir);
}

}  // namespace kelp::platform

#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelp::platform {

namespace {

int CloseChecked(int fd, int error) {
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Opens without blocking and accepts only a regular file: a FIFO would block the open or the
// read for good, and a device would be read or written as if it were the file.
// Nothing else is opened at all: opening a device can have effects of its own (a serial
// port raises its lines). The type is checked again on the open file, which cannot change.
int OpenRegular(const std::string& path, int flags, int& fd) {
    fd = -1;
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode))
        return kNotRegularFile;
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return CloseChecked(fd, errno);
    if (S_ISDIR(st.st_mode)) return CloseChecked(fd, EISDIR);
    if (!S_ISREG(st.st_mode)) return CloseChecked(fd, kNotRegularFile);
    // Writes and reads of a regular file never block; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return 0;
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
        case kNotRegularFile:
            return true;
        default:
            return false;
    }
}

std::string ErrorText(int error) {
    if (error == kNotRegularFile) return "not a regular file";
    return std::string(std::strerror(error));
}

PosixFiles::PosixFiles(std::string baseDir) : base_(std::move(baseDir)) {}

ssize_t PosixFiles::WriteSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int PosixFiles::WriteFully(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = WriteSome(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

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
    int fd = -1;
    if (int error = OpenRegular(PathOf(name), O_RDONLY, fd)) return error;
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
    return AppendText(name, text, true);
}

int PosixFiles::Append(const std::string& name, std::string_view text) {
    return AppendText(name, text, false);
}

int PosixFiles::AppendText(const std::string& name, std::string_view text, bool sync) {
    int fd = -1;
    if (int error = OpenRegular(PathOf(name), O_WRONLY | O_APPEND | O_CREAT, fd)) return error;
    const off_t before = ::lseek(fd, 0, SEEK_END);
    if (before < 0) return CloseChecked(fd, errno);
    int error = WriteFully(fd, text);
    if (error == 0 && sync && ::fdatasync(fd) != 0) error = errno;
    // All or nothing: a write cut short (a full disk) is taken back, so the file never ends in
    // a fragment of the text.
    if (error != 0 && ::ftruncate(fd, before) == 0 && sync) ::fdatasync(fd);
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
    if (!S_ISREG(st.st_mode)) return kNotRegularFile;  // a device's mode is not ours to change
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

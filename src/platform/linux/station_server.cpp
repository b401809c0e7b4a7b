/*
 * Prepares everything the engine needs and then replaces this process with it. RunStationServer
 * parses the arguments, gets the token, makes the store folder and resolves its path, writes the
 * configuration and calls execvp. Each step needs the result of the ones before it, and the first
 * failure ends the run with one line on stderr. Showing the token or only writing the
 * configuration leaves the sequence early with exit code 0.
 */
#include "platform/linux/station_server.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "link/station_server.h"
#include "platform/platform.h"

namespace kelp::platform::linux_platform {

namespace {

using link::StationServerSettings;

int Fail(const std::string& what) {
    std::fprintf(stderr, "kelp station-server: %s\n", what.c_str());
    return 1;
}

// The default server name: the host name up to its first dot, other characters than letters and
// digits turned into '-', at most 64 long. "shack_1.lan" gives "shack-1"; a failed call or an
// empty result gives "kelp".
std::string HostName() {
    // One byte more than is offered to gethostname, so a name cut short still ends in a zero.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return "kelp";
    std::string name;
    for (const char* c = host; *c != '\0' && *c != '.'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '-';
    }
    return name.empty() ? "kelp" : name.substr(0, 64);
}

// Writes `text` to `name` with mode 0600 whatever the file's mode was, synced.
int WritePrivate(const std::string& name, const std::string& text, bool exclusive) {
    // With `exclusive` an existing file is an error (EEXIST) and stays untouched; otherwise its
    // old contents are dropped.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = ::open(name.c_str(), flags, 0600);
    if (fd < 0) return errno;
    // The mode given to open counts only for a file it creates, so an existing one is narrowed
    // here, before the text goes in.
    int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    if (error == 0 && ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        error = errno != 0 ? errno : EIO;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    return error;
}

// The token in `file`, made when the file does not exist; empty with `problem` set on failure.
std::string FindToken(const std::string& file, std::string& problem) {
    // A symbolic link in place of the file makes open fail and is reported below, not followed.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        std::string token(256, '\0');
        const ssize_t n = ::read(fd, token.data(), token.size());
        struct stat st {};
        const bool statted = ::fstat(fd, &st) == 0;
        // Readable by others: made private again.
        if (statted && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        ::close(fd);
        // A failed read (n is -1) gives an empty token. The line ends are then cut, since the file
        // is written with one after the token.
        token.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
        if (!statted || !S_ISREG(st.st_mode) || !link::ValidStationToken(token)) {
            problem = file + " holds no station token";
            return {};
        }
        return token;
    }
    // Only a missing file leads to a new token. Any other error, such as no permission, stops
    // here, so a token the positions already use is not replaced.
    if (errno != ENOENT) {
        problem = file + ": " + ErrorText(errno);
        return {};
    }
    // 256 random bits, in hexadecimal.
    unsigned char bytes[32];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        problem = "no random numbers for a token";
        return {};
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    // Two digits for each byte, high half first: 0xA7 gives "a7", and the 32 bytes give 64 digits.
    for (const unsigned char b : bytes) {
        token += kDigits[b >> 4];
        token += kDigits[b & 15];
    }
    // Exclusive, so if another run made the file since the open above, this one fails instead of
    // overwriting that token.
    if (const int error = WritePrivate(file, token + "\n", true); error != 0) {
        problem = file + ": " + ErrorText(error);
        return {};
    }
    return token;
}

}  // namespace

int RunStationServer(const std::vector<std::string>& args) {
    StationServerSettings settings;
    std::string problem;
    if (!link::ParseStationServerArgs(args, settings, problem)) {
        std::fprintf(stderr, "kelp station-server: %s\n%s", problem.c_str(),
                     link::kStationServerUsage);
        return 2;
    }
    if (settings.name.empty()) settings.name = HostName();
    const std::string token = FindToken(settings.tokenFile, problem);
    if (token.empty()) return Fail(problem);
    // Only the token goes to stdout. A token file that did not exist has been made by now.
    if (settings.showToken) {
        std::printf("%s\n", token.c_str());
        return 0;
    }
    // A folder left by an earlier run is fine; realpath below needs it to exist.
    if (::mkdir(settings.store.c_str(), 0700) != 0 && errno != EEXIST) {
        return Fail(settings.store + ": " + ErrorText(errno));
    }
    char store[PATH_MAX];
    if (::realpath(settings.store.c_str(), store) == nullptr) {
        return Fail(settings.store + ": " + ErrorText(errno));
    }
    const std::string storePath = store;
    // Tested on the resolved path, so a plain name that links to such a folder is refused too.
    if (storePath.find_first_of("\"\\$") != std::string::npos) {
        return Fail(storePath + ": a store folder without quotes, backslashes or $");
    }
    const std::string config = link::StationServerConfig(settings, storePath, token);
    // Written anew at each start, so changes made to the file by hand are lost.
    if (const int error = WritePrivate(settings.config, config, false); error != 0) {
        return Fail(settings.config + ": " + ErrorText(error));
    }
    std::printf(
        "kelp station-server: %s, positions connect to %s; the token is in %s "
        "(kelp station-server --show-token prints it)\n",
        settings.name.c_str(), settings.listen.c_str(), settings.tokenFile.c_str());
    if (settings.writeOnly) {
        std::printf("%s\n", settings.config.c_str());
        return 0;
    }
    // execvp drops whatever is still in the stdio buffers, so the line above would be lost when
    // stdout is a pipe or a file.
    std::fflush(stdout);
    const char* argv[] = {"nats-server", "-c", settings.config.c_str(), nullptr};
    ::execvp(argv[0], const_cast<char* const*>(argv));
    // Reached only when execvp failed, as it does not return on success.
    return Fail("cannot run nats-server (Debian nats-server): " + ErrorText(errno));
}

}  // namespace kelp::platform::linux_platform

/*
 * One worker thread owns the TCP connection to the node and shares two queues and two flags with
 * the program's calls under one mutex. Work goes round Connect, Serve and Pause until the stop
 * flag is set. Received bytes pass through a ClusterSession, whose lines wait in one queue for
 * TakeLines; Send fills the other queue, which Serve empties onto the socket. An eventfd polled
 * beside the socket lets a post or a stop interrupt the polls in Serve and Pause.
 */
#include "platform/linux/cluster_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "link/cluster_lines.h"

namespace kelp::platform::linux_platform {

namespace {

// Bounds each address tried in Connect and each whole text in WriteAll: a name with two silent
// addresses takes 20 s to fail, beyond the look-up itself.
constexpr int kConnectTimeoutMs = 10000;
constexpr std::size_t kReadBytes = 4096;

// Read from the steady clock, so setting the system time neither stretches nor cuts a deadline.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A connected, non-blocking socket to host:port, or -1. The look-up may take long; it runs
// here, on the worker thread.
int Connect(const std::string& host, int port, int wakeFd) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int result = -1;
    for (addrinfo* a = found; a != nullptr && result < 0; a = a->ai_next) {
        const int fd =
            socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            result = fd;
            break;
        }
        if (errno == EINPROGRESS) {
            // The connect goes on in the background. A wake ends the wait with nothing set in
            // fds[0], so this address is given up; the wake count stays unread here, so Pause then
            // returns at once too.
            pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
            int error = 0;
            socklen_t length = sizeof error;
            // POLLOUT tells that the attempt is over, not that it succeeded; SO_ERROR tells which,
            // with 0 for connected.
            if (poll(fds, 2, kConnectTimeoutMs) > 0 && (fds[0].revents & (POLLOUT | POLLERR)) &&
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                result = fd;
                break;
            }
        }
        close(fd);
    }
    freeaddrinfo(found);
    return result;
}

// Writes the whole text; false when the connection is gone.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // One deadline covers the whole text: if the send buffer stays full for 4 s and then takes a
    // part, 6 s are left for the rest.
    const std::int64_t deadline = NowMs() + kConnectTimeoutMs;
    while (done < text.size()) {
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            const std::int64_t left = deadline - NowMs();
            if (left <= 0) return false;
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, static_cast<int>(left));
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

// Non-blocking, so that the read in Pause returns at once after a plain timeout, when the counter
// is still 0.
ClusterSocket::ClusterSocket() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ClusterSocket::~ClusterSocket() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // The flag is set before the wake, so the woken worker finds it. The descriptor is closed only
    // after the join, because the worker polls it until then.
    Wake();
    if (worker_.joinable()) worker_.join();
    if (wakeFd_ >= 0) close(wakeFd_);
}

void ClusterSocket::Start(const ClusterSettings& settings) {
    if (worker_.joinable()) return;
    // Copied before the thread exists, since the worker reads settings_ without the mutex; a
    // second Start returns above and leaves them alone.
    settings_ = settings;
    worker_ = std::thread([this] { Work(); });
}

bool ClusterSocket::Connected() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connected_;
}

void ClusterSocket::TakeLines(std::vector<std::string>& lines) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::string& line : lines_) lines.push_back(std::move(line));
    lines_.clear();
}

// True means queued, not sent. A post is refused while there is no connection or when 32 already
// wait.
bool ClusterSocket::Send(const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!connected_ || posts_.size() >= kQueuedPosts) return false;
        posts_.push_back(line);
    }
    Wake();
    return true;
}

void ClusterSocket::Wake() {
    const std::uint64_t one = 1;
    if (wakeFd_ < 0) return;
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

bool ClusterSocket::Pause(int ms) {
    pollfd wake{wakeFd_, POLLIN, 0};
    poll(&wake, 1, ms);
    std::uint64_t count = 0;
    // Reading resets the counter, which adds up the wakes since the last read; left set, it would
    // end the next wait at once.
    [[maybe_unused]] auto n = read(wakeFd_, &count, sizeof count);
    std::lock_guard<std::mutex> lock(mutex_);
    return !stop_;
}

void ClusterSocket::Work() {
    int failures = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        const int fd = Connect(settings_.host, settings_.port, wakeFd_);
        if (fd >= 0) {
            // After a login the count goes back to 0 and is raised to 1 below, so a lost session
            // is retried with the wait of a first failure.
            if (Serve(fd)) failures = 0;
            close(fd);
        }
        ++failures;
        if (!Pause(link::ClusterRetryMs(failures))) return;
    }
}

bool ClusterSocket::Serve(int fd) {
    link::ClusterSession session(settings_.call, settings_.password, settings_.commands);
    session.Begin();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connected_ = true;
        // Posts left from an earlier connection are dropped, not sent to the new one.
        posts_.clear();
    }
    std::vector<std::string> lines, replies;
    char buffer[kReadBytes];
    bool up = true;
    while (up) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto n = read(wakeFd_, &count, sizeof count);
        }
        std::deque<std::string> posts;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
            // Taking the whole queue at once frees the mutex before the writes, which can wait for
            // seconds.
            posts.swap(posts_);
        }
        // After a failed write `up` stays false, so the remaining posts are skipped and this round
        // is the last.
        for (const std::string& post : posts) up = up && WriteAll(fd, post + "\r\n");
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            // 0 means the node closed the connection; EAGAIN and EINTR only mean that nothing was
            // read this time.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
            if (n < 0) continue;
            lines.clear();
            replies.clear();
            session.Receive(std::string_view(buffer, static_cast<std::size_t>(n)), lines, replies);
            for (const std::string& reply : replies) up = up && WriteAll(fd, reply + "\r\n");
            // Locked only after the replies went out. With 1990 lines waiting, 30 new ones push
            // out the oldest 20.
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::string& line : lines) lines_.push_back(std::move(line));
            while (lines_.size() > kQueuedLines) lines_.pop_front();
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    connected_ = false;
    // A node that drops the line before the login was answered is waited for ever longer.
    return session.LoggedIn();
}

}  // namespace kelp::platform::linux_platform

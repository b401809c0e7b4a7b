// A scripted serial keyer for the real-terminal tests, on a pseudo-terminal pair it makes
// itself: it writes the name of the terminal end the program opens to NAME_FILE, answers the
// echo test and host open (version 23), keys its buffer at one character per 20 ms (echoing
// each, BUSY while it keys) and writes what it was told to LOG_FILE, one line each: "open",
// "close", "speed N", "text ..." (a run of text), "buffered speed N", "cancel speed", "ptt N",
// "clear". It runs until it is killed.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kCharTime = std::chrono::milliseconds(20);

int Arguments(std::uint8_t command) {
    static const int counts[32] = {1, 1, 1, 1, 2, 3, 1, 0, 0, 1, 0, 1, 1, 1, 1, 15,
                                   1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0};
    return command < 32 ? counts[command] : 0;
}

class Keyer {
  public:
    Keyer(int fd, std::FILE* log) : fd_(fd), log_(log) {}

    void Take(std::uint8_t b) {
        if (command_.empty() && b >= 0x20) {
            buffer_.push_back({b, true});
            return;
        }
        command_.push_back(b);
        const std::uint8_t c = command_[0];
        if (static_cast<int>(command_.size()) - 1 < Arguments(c)) return;
        if (c == 0x00 && command_.size() == 2 && command_[1] == 0x04) return;  // one more
        Execute();
        command_.clear();
    }

    // Keys what is due; the time until the next character is due.
    int Run() {
        const auto now = Clock::now();
        while (!buffer_.empty()) {
            const Item item = buffer_.front();
            if (!item.text) {
                if (!BufferedCommand()) break;
                continue;
            }
            if (!busy_) {
                busy_ = true;
                next_ = now + kCharTime;
                Send(0xC4);
            }
            if (now < next_)
                return static_cast<int>((next_ - now) / std::chrono::milliseconds(1)) + 1;
            next_ += kCharTime;
            buffer_.pop_front();
            if (!text_) Line("text ");
            text_ = true;
            run_ += static_cast<char>(item.byte);
            Send(item.byte);
        }
        FlushText();
        if (busy_ && buffer_.empty()) {
            busy_ = false;
            Send(0xC0);
        }
        return 50;
    }

  private:
    struct Item {
        std::uint8_t byte;
        bool text;
    };

    void Send(std::uint8_t b) {
        if (::write(fd_, &b, 1) != 1) std::perror("write");
    }
    void FlushText() {
        if (!text_) return;
        std::fprintf(log_, "%s\n", run_.c_str());
        std::fflush(log_);
        run_.clear();
        text_ = false;
    }
    void Line(const std::string& what) {
        if (what == "text ") {
            run_ = what;
            return;
        }
        FlushText();
        std::fprintf(log_, "%s\n", what.c_str());
        std::fflush(log_);
    }

    void Execute() {
        const std::uint8_t c = command_[0];
        if (c == 0x00) {
            if (command_[1] == 0x04) Send(command_[2]);
            if (command_[1] == 0x02) Send(23), Line("open");
            if (command_[1] == 0x03) Line("close");
            return;
        }
        if (c >= 0x18) {
            for (std::uint8_t b : command_) buffer_.push_back({b, false});
            return;
        }
        if (c == 0x02) Line("speed " + std::to_string(command_[1]));
        if (c == 0x0A) {
            Line("clear");
            buffer_.clear();
        }
    }

    bool BufferedCommand() {
        const std::uint8_t c = buffer_[0].byte;
        const std::size_t size = 1 + static_cast<std::size_t>(Arguments(c));
        if (buffer_.size() < size) return false;
        std::vector<std::uint8_t> cmd;
        for (std::size_t i = 0; i < size; ++i) cmd.push_back(buffer_[i].byte);
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
        if (c == 0x18) Line("ptt " + std::to_string(cmd[1]));
        if (c == 0x1C) Line("buffered speed " + std::to_string(cmd[1]));
        if (c == 0x1E) Line("cancel speed");
        return true;
    }

    int fd_;
    std::FILE* log_;
    std::vector<std::uint8_t> command_;
    std::deque<Item> buffer_;
    bool busy_ = false, text_ = false;
    std::string run_;
    Clock::time_point next_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NAME_FILE LOG_FILE\n", argv[0]);
        return 2;
    }
    int master = -1, slave = -1;
    char name[128];
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    std::FILE* log = std::fopen(argv[2], "w");
    if (log == nullptr) return 1;
    // Written whole under another name, then renamed: the test never reads half a name.
    const std::string temporary = std::string(argv[1]) + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr) return 1;
    std::fprintf(out, "%s\n", name);
    std::fclose(out);
    std::rename(temporary.c_str(), argv[1]);
    Keyer keyer(master, log);
    int wait = 50;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, wait) > 0 && (ready.revents & POLLIN)) {
            std::uint8_t bytes[256];
            const ssize_t n = ::read(master, bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i) keyer.Take(bytes[i]);
        }
        wait = keyer.Run();
    }
}

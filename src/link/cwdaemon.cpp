/*
 * Keys messages through a daemon and keeps a queue of those it has not yet confirmed. Send queues
 * a tagged message with a deadline and writes its datagrams; Poll reads the replies, takes
 * confirmed messages off the queue and reports progress. Poll has to be called regularly, because
 * replies and deadlines are handled nowhere else. When the queue empties by reply, abort or loss,
 * Finished restarts the timeline and sends a PTT release that had to wait.
 */
#include "link/cwdaemon.h"

#include <algorithm>
#include <cerrno>

namespace kelp::link {

namespace {

constexpr char kEsc = 0x1B;
constexpr int kSlowest = 4, kFastest = 60;  // the daemon's speed range
constexpr int kLongestPttDelay = 50;

// The daemon's sign for dot dot dot dash dot is '!'; the rest of the text is its own.
char DaemonCharacter(char c) {
    return c == '"' || c == '\'' ? '!' : c;
}

}  // namespace

// pttDelayMs_ reads the member settings_, since the parameter has been moved from by then. This
// relies on settings_ being declared before it.
CwdaemonKeyer::CwdaemonKeyer(ByteLink& link, Clock& clock, CwdaemonSettings settings)
    : link_(link),
      clock_(clock),
      settings_(std::move(settings)),
      pttDelayMs_(settings_.pttDelayMs) {}

void CwdaemonKeyer::Request(std::string_view datagram) {
    const int error = link_.Write(datagram);
    if (error != 0) Lost();
}

void CwdaemonKeyer::Escape(char code, std::string_view value) {
    // The braces build a string of exactly two characters, the escape and the code.
    std::string datagram{kEsc, code};
    datagram += value;
    Request(datagram);
}

void CwdaemonKeyer::SpeedRequest(int wpm) {
    // Clamping before the comparison means that asking for 70 when 60 is already set sends
    // nothing.
    wpm = std::clamp(wpm, kSlowest, kFastest);
    if (wpm == wpm_) return;
    wpm_ = wpm;
    Escape('2', std::to_string(wpm));
}

bool CwdaemonKeyer::Open(std::string& /*error*/, std::string& note) {
    open_ = true;
    // Set before the first requests, so that a refused one can turn it off again. Open itself
    // still succeeds, and Poll reports the state.
    answering_ = true;
    Escape('d', std::to_string(std::clamp(pttDelayMs_, 0, kLongestPttDelay)));
    // Shifts the 10..90 scale to -40..40, with the standard 50 becoming 0.
    Escape('7', std::to_string(std::clamp(settings_.weight, 10, 90) - 50));
    Escape('3', settings_.sidetone ? std::to_string(settings_.pitch) : "0");
    note = "cwdaemon " + settings_.address;
    return true;
}

void CwdaemonKeyer::Send(const std::vector<CwPart>& parts) {
    if (!open_) return;
    // The reply request goes with the last part that has text.
    std::size_t last = parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].text.empty()) last = i;
    // With no text there is nothing to confirm, so the message is not queued and never counts as
    // done.
    if (last == parts.size()) return;

    const std::int64_t now = clock_.MonotonicUs();
    // A message starts after those already handed over. If they end at 12 s and it is now 10 s, a
    // 3 s message with a 25 ms delay ends at 15.025 s and falls due at 17.025 s.
    const std::int64_t start = std::max(now, expectedEndUs_);
    expectedEndUs_ = start + (pttDelayMs_ + CwLengthMs(parts)) * 1000;
    Pending message{"k" + std::to_string(++sequence_), expectedEndUs_ + kGraceUs};
    // Queued before its datagrams go out, so a refused one finds it in the queue and Lost can drop
    // it.
    pending_.push_back(message);
    for (std::size_t i = 0; i <= last; ++i) {
        if (parts[i].text.empty()) continue;
        SpeedRequest(parts[i].wpm);
        if (i == last) Escape('h', message.tag);
        std::string text = parts[i].text;
        std::transform(text.begin(), text.end(), text.begin(), DaemonCharacter);
        Request(text);
    }
}

void CwdaemonKeyer::SetSpeed(int wpm) {
    if (open_) SpeedRequest(wpm);
}

void CwdaemonKeyer::SetPttDelay(int ms) {
    if (ms == pttDelayMs_) return;
    pttDelayMs_ = ms;
    if (open_) Escape('d', std::to_string(std::clamp(ms, 0, kLongestPttDelay)));
}

void CwdaemonKeyer::HoldPtt(bool on) {
    if (!open_) return;
    if (on) {
        // A new hold cancels a release that is still waiting, and PTT stays up without another
        // request.
        releaseWhenIdle_ = false;
        if (pttHeld_) return;
        pttHeld_ = true;
        Escape('a', "1");
        return;
    }
    if (!pttHeld_) return;
    // Dropping the hold drops PTT at once: wait until the daemon has keyed what it holds.
    if (!pending_.empty()) {
        releaseWhenIdle_ = true;
        return;
    }
    pttHeld_ = false;
    releaseWhenIdle_ = false;
    Escape('a', "0");
}

void CwdaemonKeyer::Abort() {
    if (!open_) return;
    Escape('4');
    // Aborted messages do not count as done, and a late reply to one finds no matching tag.
    pending_.clear();
    Finished();
}

// Nothing is left to key: a deferred release goes out, the timeline starts again.
void CwdaemonKeyer::Finished() {
    expectedEndUs_ = clock_.MonotonicUs();
    if (releaseWhenIdle_) {
        releaseWhenIdle_ = false;
        pttHeld_ = false;
        Escape('a', "0");
    }
}

void CwdaemonKeyer::Lost() {
    answering_ = false;
    if (pending_.empty()) return;
    // Emptied before Finished, whose release request may fail and lead back here; the empty queue
    // then ends the recursion.
    pending_.clear();
    Finished();
}

void CwdaemonKeyer::TakeReply(std::string_view line) {
    if (line.empty() || line.front() != 'h') return;  // "break" after an abort, echoes
    const std::string_view tag = line.substr(1);
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Pending& m) { return m.tag == tag; });
    if (it == pending_.end()) return;  // a message given up on already
    answering_ = true;
    // A reply also confirms the messages queued before its own. With k3, k4 and k5 waiting, "hk4"
    // adds 2 and leaves k5.
    done_ += static_cast<int>(it - pending_.begin()) + 1;
    pending_.erase(pending_.begin(), it + 1);
    if (pending_.empty()) Finished();
}

CwStatus CwdaemonKeyer::Poll() {
    if (!open_) return {};
    const int error = link_.Read(input_);
    // EAGAIN only says that nothing has arrived yet.
    if (error != 0 && error != EAGAIN) Lost();
    // An unfinished line stays in input_ for the next Poll. The view points into input_, so it
    // must be used before the erase.
    for (std::size_t end; (end = input_.find('\n')) != std::string::npos;) {
        std::string_view line(input_.data(), end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        TakeReply(line);
        input_.erase(0, end + 1);
    }
    // Messages are queued in the order they should end, so checking the first is enough. One
    // overdue message gives up the whole queue.
    if (!pending_.empty() && clock_.MonotonicUs() > pending_.front().deadlineUs) Lost();
    CwStatus status;
    status.busy = !pending_.empty();
    status.done = done_;
    status.answering = answering_;
    // Each report counts only the messages finished since the last one.
    done_ = 0;
    return status;
}

void CwdaemonKeyer::Close() {
    if (!open_) return;
    // Must run while open_ is still set, or Abort would do nothing. It may already drop PTT
    // through a waiting release, hence the test that follows.
    if (!pending_.empty()) Abort();
    if (pttHeld_) {
        pttHeld_ = false;
        Escape('a', "0");
    }
    open_ = false;
}

}  // namespace kelp::link

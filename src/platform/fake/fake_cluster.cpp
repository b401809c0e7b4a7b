/*
 * Plays a scripted cluster node: Connected, TakeLines and Send first catch up with the virtual
 * clock through Service, which runs the due events in time order and feeds the received bytes to
 * the login session.
 */
#include "platform/fake/fake_cluster.h"

namespace kelp::platform::fake {

void FakeCluster::Start(const ClusterSettings& s) {
    started = true;
    settings = s;
    session_ = link::ClusterSession(s.call, s.password, s.commands);
    session_.Begin();
}

void FakeCluster::Service() {
    if (!started) return;
    const std::int64_t now = clock_.MonotonicMs();
    while (!events_.empty() && events_.begin()->first <= now) {
        const std::int64_t at = events_.begin()->first;
        const Event e = std::move(events_.begin()->second);
        events_.erase(events_.begin());
        if (e.kind == Kind::Up) {
            // An Up while the node is already up must not restart the login.
            if (!up_) session_.Begin();
            up_ = true;
        } else if (e.kind == Kind::Down) {
            up_ = false;
        } else if (up_) {
            std::vector<std::string> replies;
            session_.Receive(e.bytes, lines_, replies);
            // Replies carry the event's own time, not the possibly later time at which the program
            // asked.
            for (std::string& reply : replies) sent.push_back({at, std::move(reply)});
        }
    }
}

bool FakeCluster::Connected() {
    Service();
    return started && up_;
}

void FakeCluster::TakeLines(std::vector<std::string>& lines) {
    Service();
    for (std::string& line : lines_) lines.push_back(std::move(line));
    lines_.clear();
}

bool FakeCluster::Send(const std::string& line) {
    if (!Connected()) return false;
    sent.push_back({clock_.MonotonicMs(), line});
    return true;
}

}  // namespace kelp::platform::fake

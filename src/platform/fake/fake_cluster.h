#pragma once
// The test cluster node: the bytes a node sends at given virtual times, the times it is up and
// down, and every line the program sent it (the login answers and the posted spots). The bytes
// go through the real session (login, line splitting, cleaning), so the program sees exactly
// what the Linux link would hand it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "link/cluster_lines.h"
#include "platform/cluster.h"
#include "platform/platform.h"

namespace kelp::platform::fake {

class FakeCluster : public ClusterLink {
  public:
    explicit FakeCluster(Clock& clock) : clock_(clock) {}

    void Start(const ClusterSettings& settings) override;
    bool Connected() override;
    void TakeLines(std::vector<std::string>& lines) override;
    bool Send(const std::string& line) override;

    // From virtual time `ms` on the node is up (a new connection, the login starts again) or
    // down (refused, or the connection lost). It is up from the start unless told otherwise.
    void Up(std::int64_t ms) { events_.insert({ms, {Kind::Up, {}}}); }
    void Down(std::int64_t ms) { events_.insert({ms, {Kind::Down, {}}}); }
    // The node sends `bytes` at virtual time `ms` (lost while it is down).
    void Receive(std::int64_t ms, std::string bytes) {
        events_.insert({ms, {Kind::Bytes, std::move(bytes)}});
    }

    struct Sent {
        std::int64_t ms;
        std::string text;
    };
    std::vector<Sent> sent;
    bool started = false;
    ClusterSettings settings;

  private:
    enum class Kind { Up, Down, Bytes };
    struct Event {
        Kind kind;
        std::string bytes;
    };
    // Takes the events due up to the current virtual time.
    void Service();

    Clock& clock_;
    std::multimap<std::int64_t, Event> events_;
    bool up_ = true;
    link::ClusterSession session_{"", "", {}};
    std::vector<std::string> lines_;
};

}  // namespace kelp::platform::fake

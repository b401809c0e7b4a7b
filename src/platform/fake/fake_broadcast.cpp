/*
 * Records each datagram once with its virtual time, while the sent count grows by one per
 * destination.
 */
#include "platform/fake/fake_broadcast.h"

#include <utility>

namespace kelp::platform::fake {

void FakeBroadcast::Start(const std::vector<std::string>& list) {
    started = true;
    destinations = list;
}

void FakeBroadcast::Send(std::string payload) {
    packets.push_back({clock_.MonotonicMs(), std::move(payload)});
    status.sent += destinations.size();
}

}  // namespace kelp::platform::fake

#pragma once
// Datagrams to the station's other programs (dashboards, mappers, antenna switches): each one
// goes to every destination. Every call returns at once; the sending runs elsewhere (a worker
// thread on Linux, a recording in the tests). A destination that is down or unknown costs
// nothing: what cannot be sent is let go.
#include <cstdint>
#include <string>
#include <vector>

namespace kelp::platform {

struct BroadcastStatus {
    std::uint64_t sent = 0;     // datagrams handed to the network, counted per destination
    std::uint64_t dropped = 0;  // datagrams let go because the queue was full
    std::uint64_t failed = 0;   // refusals and failed sends (a destination down, no route)
    std::vector<std::string> unresolved;  // destinations whose name is not known (yet)
};

class Broadcast {
  public:
    virtual ~Broadcast() = default;
    // Starts sending to the destinations, each "host:port". Names are resolved by the sender,
    // and tried again now and then while they cannot be.
    virtual void Start(const std::vector<std::string>& destinations) = 0;
    // Queues one datagram for every destination. When the queue is full it is dropped (and
    // counted) rather than waited for.
    virtual void Send(std::string payload) = 0;
    virtual BroadcastStatus Status() = 0;
    // The computer's name, as the packets name the station.
    virtual std::string StationName() = 0;
};

}  // namespace kelp::platform

#pragma once
// The test broadcasts: every datagram handed over is recorded with the virtual time it was
// sent at; nothing goes to a network.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kelp::platform::fake {

class FakeBroadcast : public Broadcast {
  public:
    explicit FakeBroadcast(Clock& clock) : clock_(clock) {}

    void Start(const std::vector<std::string>& destinations) override;
    void Send(std::string payload) override;
    BroadcastStatus Status() override { return status; }
    std::string StationName() override { return stationName; }

    struct Packet {
        std::int64_t ms;  // virtual time it was handed over
        std::string payload;
    };
    std::vector<Packet> packets;
    std::vector<std::string> destinations;
    bool started = false;
    std::string stationName = "SHACK-PC";
    BroadcastStatus status;

  private:
    Clock& clock_;
};

}  // namespace kelp::platform::fake

#pragma once
// The client side of a Station, shared by the Linux link and the test engine: the events waiting
// for their acknowledgement, the claims waiting for an answer, what came back from the engine and
// who was heard when. The program's calls put in and take out; the link takes the next request,
// reports its outcome and hands over what it reads. Not thread-safe: the Linux link guards it
// with its mutex.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/station.h"

namespace kelp::platform {

class StationQueue {
  public:
    explicit StationQueue(int ownPosition = 1) : own_(ownPosition) {}

    // The program's side (see Station).
    void Publish(std::string id, std::string payload);
    std::vector<std::string> TakeAcked();
    std::vector<StationEvent> TakeArrived();
    void Claim(std::string key, std::string value);
    std::vector<StationClaim> TakeClaims();
    StationStatus Status(std::int64_t nowMs) const;
    void Share(std::string text);
    std::vector<StationShared> TakeShared();

    // The link's side. The oldest event not yet acknowledged: published until it is.
    const StationEvent* NextPublish() const;
    // The engine acknowledged `id` (stored now or before).
    void Acked(const std::string& id);
    // The oldest claim not yet answered.
    const StationClaim* NextClaim() const;
    // The engine answered the oldest claim: its key holds `holder`.
    void Answered(const std::string& holder);

    // The shared texts waiting to go out (taken by the link), and one that arrived.
    std::vector<std::string> TakeOutgoing();
    void SharedArrived(StationShared shared);

    // The sequence the reading goes on from.
    std::uint64_t NextSequence() const { return read_ + 1; }
    enum class Arrival { Taken, Old, Gap };
    // An event read from the stream: Taken when it is the next one; Old when it was read before
    // (dropped); Gap when events before it are missing (dropped: the reading must start again
    // from NextSequence).
    Arrival Arrive(StationEvent event);
    // The stream holds `last` events: fewer than were read means it lost its tail; the reading
    // then starts again from sequence 1 (and the rewind is counted). True when it rewound.
    bool CheckStreamLength(std::uint64_t last);
    // The last sequence read (0: none yet).
    std::uint64_t LastRead() const { return read_; }
    // The engine holds the event `id` at `sequence`: when that is the last one read and another
    // event was read there, the servers have since settled on another history than the one
    // this position read (a replica that lagged served it); the reading then starts again from
    // sequence 1, as after a lost tail. True when it rewound.
    bool CheckReadAt(std::uint64_t sequence, const std::string& id);

    void SetLink(StationStatus::Link link, std::string problem = {});
    StationStatus::Link Link() const { return link_; }
    const std::string& Problem() const { return problem_; }
    // A presence beat of `position` (1..8) arrived at `nowMs`.
    void Heard(int position, std::int64_t nowMs);

  private:
    void Rewind();

    int own_;
    std::deque<StationEvent> pending_;  // sequence unused
    std::vector<std::string> acked_;
    std::deque<StationClaim> claims_;  // `holder` holds the value asked for
    std::vector<StationClaim> answers_;
    std::vector<StationEvent> arrived_;
    std::uint64_t read_ = 0;  // the last sequence read
    std::string readId_;      // and the id of the event read there
    std::uint32_t rewinds_ = 0;
    StationStatus::Link link_ = StationStatus::Link::Connecting;
    std::string problem_;
    std::deque<std::string> outgoing_;
    std::deque<StationShared> shared_;
    std::array<std::optional<std::int64_t>, kStationMaxPositions> heard_{};
};

}  // namespace kelp::platform

#pragma once
// The test station: one in-memory engine (an ordered stream that stores each message id once,
// and a bucket of keys created only if absent) shared by several test positions in virtual
// time. A position talks to the engine when one of its calls is made, in the order the calls
// are made: the position served first is the first in the stream and wins a race for a key.
// Knobs: a position cut off and back, acknowledgements late or lost after the event was stored
// (the position sends it again after the publish timeout), the whole engine down, its last
// events lost (every server's power cut), the ids it remembers forgotten, and events planted
// in the stream.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/station.h"
#include "platform/station_queue.h"

namespace kelp::platform::fake {

// How long a position waits for an acknowledgement before it publishes again.
inline constexpr std::int64_t kFakeStationPublishTimeoutMs = 2000;

class FakeStation;

class FakeStationEngine {
  public:
    std::vector<StationEvent> stream;  // stream[i].sequence == i + 1
    std::map<std::string, std::string> keys;
    // The station's credential and name; a position giving others is refused.
    std::string token = "secret";
    std::string name = "R1AA";

    // Stores an event under `id` unless the id is held already; returns its sequence.
    std::uint64_t Store(const std::string& id, const std::string& payload);
    // Appends an event whatever its id (a foreign or malformed one, or an id stored again after
    // the duplicate window forgot it); returns its sequence.
    std::uint64_t Append(const std::string& id, const std::string& payload);
    // From now on every id is stored again when published (the duplicate window lost them).
    void ForgetIds() { ids_.clear(); }
    // The last `count` events are gone, with their ids (a power cut of every server).
    void LoseTail(std::size_t count);
    // The servers settle on a history that holds `event` (an id stored already or not) at
    // `sequence`, the events from there on one place later: what a replica that lagged and then
    // led makes of the stream.
    void Diverge(std::uint64_t sequence, const std::string& id, const std::string& payload);
    // The engine cannot be reached from `nowMs` on (true), or can again (false).
    void SetDown(bool down, std::int64_t nowMs);
    bool Down() const { return down_; }
    std::int64_t DownSinceMs() const { return downSinceMs_; }

    // `message` ("<position> <text>", or anything) reaches every connected position as a shared
    // message from the engine's subject.
    void ShareRaw(const std::string& message);

    // Serves every position once, in the order they were made.
    void ServeAll();

    void Join(FakeStation* position) { positions_.push_back(position); }
    void Leave(FakeStation* position);
    const std::vector<FakeStation*>& Positions() const { return positions_; }

  private:
    std::map<std::string, std::uint64_t> ids_;
    std::vector<FakeStation*> positions_;
    bool down_ = false;
    std::int64_t downSinceMs_ = 0;
};

class FakeStation : public Station {
  public:
    FakeStation(VirtualClock& clock, FakeStationEngine& engine);
    ~FakeStation() override;
    FakeStation(const FakeStation&) = delete;
    FakeStation& operator=(const FakeStation&) = delete;

    void Start(const StationSettings& settings) override;
    void Publish(std::string id, std::string payload) override;
    std::vector<std::string> TakeAcked() override;
    std::vector<StationEvent> TakeArrived() override;
    void Claim(std::string key, std::string value) override;
    std::vector<StationClaim> TakeClaims() override;
    StationStatus Status() override;
    void Share(std::string text) override;
    std::vector<StationShared> TakeShared() override;

    // A shared message arrives (dropped while cut off, malformed, or this position's own).
    void Deliver(const std::string& message);

    // Knobs. Cut off from the engine (true) or back (false), from now.
    void Cut(bool cut);
    // Acknowledgements arrive this long after the event was stored.
    std::int64_t ackDelayMs = 0;
    // The next `count` acknowledgements are lost after their events were stored.
    void LoseAcks(int count) { lostAcks_ += count; }
    // Claims wait unanswered while set, until AnswerClaims, as they do on a real link between
    // two turns of the program's loop.
    bool holdClaims = false;
    void AnswerClaims();

    // Talks to the engine now: sends, reads, answers (every call above does this first).
    void Serve();
    // Whether it can reach the engine now, and since when it could not (when it cannot).
    bool Connected() const;
    std::int64_t UnreachableSinceMs() const;
    int Position() const { return settings.position; }
    StationSettings settings;
    bool started = false;
    // How many times each id was sent to the engine (the first time included).
    std::map<std::string, int> sends;

  private:
    void Send(std::int64_t nowMs);
    void Read();

    VirtualClock& clock_;
    FakeStationEngine& engine_;
    StationQueue queue_;
    bool cut_ = false;
    std::int64_t cutSinceMs_ = 0;
    bool everUp_ = false;
    // The publish waiting for its acknowledgement.
    bool inFlight_ = false;
    bool ackLost_ = false;
    std::int64_t sentAtMs_ = 0;
    int lostAcks_ = 0;
};

}  // namespace kelp::platform::fake

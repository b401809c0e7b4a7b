#pragma once
// The station's shared log on the engine (platform/station.h): one worker thread owns the
// connection and works the queue: it publishes the oldest unacknowledged event (synchronously,
// with its id, again and again until acknowledged: an asynchronous publish can vanish across a
// reconnect), answers the claims, reads the stream in order and beats the position's presence
// every few seconds. The program's calls only exchange the queue's contents with it under a
// mutex, so no key, QSO or message ever waits for the network.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/station.h"
#include "platform/station_queue.h"

namespace kelp::platform::linux_platform {

class NatsSession;

// Between two presence beats.
inline constexpr int kStationBeatMs = 3000;
// After the first connection of a run, how long the position listens to the others' beats
// before it publishes or claims anything: long enough to hear a computer already running as
// the same position, which answers the newcomer's first beat at once.
inline constexpr int kStationListenMs = 1000;

class NatsStation : public Station {
  public:
    NatsStation() = default;
    ~NatsStation() override;
    NatsStation(const NatsStation&) = delete;
    NatsStation& operator=(const NatsStation&) = delete;

    void Start(const StationSettings& settings) override;
    void Publish(std::string id, std::string payload) override;
    std::vector<std::string> TakeAcked() override;
    std::vector<StationEvent> TakeArrived() override;
    void Claim(std::string key, std::string value) override;
    std::vector<StationClaim> TakeClaims() override;
    StationStatus Status() override;
    void Share(std::string text) override;
    std::vector<StationShared> TakeShared() override;

  private:
    void Work();
    // Runs one opened session until its connection closes or the link stops.
    void Serve(NatsSession& session, std::uint64_t streamLast);
    // One round of a connected session: publishes, claims, reading; false to end the session.
    bool Round(NatsSession& session);
    // Sends the shared texts waiting and takes those that arrived.
    void Exchange(NatsSession& session);
    // A request had no answer / one had an answer.
    void Unanswered();
    void Answered();
    // Waits `ms` or until the link stops; false when it stops.
    bool Pause(int ms);
    void SetLink(StationStatus::Link link, std::string problem = {});
    // Looks the event last read up in the stream; another one there starts the reading again
    // from sequence 1. False when the new reading could not be begun.
    bool CheckRead(NatsSession& session);
    // Takes the beats that arrived: another run with this position's number is a second
    // computer set up as the same position. True when a run not heard before beat.
    bool TakeHeard(NatsSession& session, std::int64_t nowMs);
    // Whether this position may publish and claim now: not while it first listens, nor while
    // another computer runs as the same position.
    bool MaySend(std::int64_t nowMs) const;
    static std::int64_t NowMs();

    StationSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    StationQueue queue_;
    bool stop_ = false;
    bool everUp_ = false;
    int unanswered_ = 0;  // the worker's own
    // The worker's own: this run's mark in the beats; until when it listens first (0: not
    // connected yet in this run); until when a twin's beat holds it back.
    std::string run_;
    std::int64_t listenUntilMs_ = 0;
    std::int64_t twinUntilMs_ = 0;
    bool heldBack_ = true;  // MaySend was false at the last look
    // The run last heard beating as each position (1..8).
    std::array<std::string, kStationMaxPositions> runs_;
    std::thread worker_;
};

}  // namespace kelp::platform::linux_platform

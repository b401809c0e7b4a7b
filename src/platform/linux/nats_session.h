#pragma once
// One connection to the station's engine through its client library: connects with the
// station's credential, finds or makes the station's stream and bucket, reads the stream from a
// given sequence (an ordered consumer) and beats the position's presence. Every call blocks for
// at most about two seconds; only the station's worker thread makes them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/nats_api.h"
#include "platform/station.h"

namespace kelp::platform::linux_platform {

// How long a publish, a claim or a request to the engine waits for its answer.
inline constexpr int kStationRequestMs = 2000;
// How long a connect to one server may take (a LAN answers at once; a computer switched off
// does not answer at all), so a quit never waits long for a link that is trying servers.
inline constexpr int kStationConnectMs = 1000;
// The stream remembers message ids this long: longer than any contest and its log check.
inline constexpr std::int64_t kStationDuplicatesS = 10LL * 24 * 3600;

class NatsSession {
  public:
    enum class Outcome { Ok, Down, Refused };

    explicit NatsSession(const NatsApi& api) : api_(api) {}
    ~NatsSession();
    NatsSession(const NatsSession&) = delete;
    NatsSession& operator=(const NatsSession&) = delete;

    // Connects and finds (or makes) the stream and the bucket; `last` gets the stream's last
    // sequence. On failure `problem` says why, in the program's words.
    Outcome Open(const StationSettings& settings, std::uint64_t& last, std::string& problem);
    // The stream's last sequence, asked again (after a reconnect). Found: it is there; Gone:
    // the engine holds it no more (its store was wiped); Unknown: no answer.
    enum class Stream { Found, Gone, Unknown };
    Stream StreamLast(std::uint64_t& last);
    // Reads the stream from `sequence` on (dropping an earlier reading).
    bool Follow(std::uint64_t sequence);
    // The id of the event the stream holds at `sequence`, as its leader has it; false when
    // there was no answer.
    bool IdAt(std::uint64_t sequence, std::string& id);

    // False while the library reconnects; `closed` when it gave up (never, as set up).
    bool Connected(bool& closed);
    // Publishes one event with its id; true once the engine acknowledged it. Otherwise
    // `problem` is empty when there was no answer, or says why the engine turned it down.
    bool Publish(const StationEvent& event, std::string& problem);
    // Creates `key` with `value` unless it exists; true with what the key holds then.
    bool Claim(const std::string& key, const std::string& value, std::string& holder);
    // The next event of the stream, waiting at most `waitMs`; false when none came.
    bool NextEvent(int waitMs, StationEvent& event);
    // Announces this position and this run of it (`run`: letters and digits, unique to the
    // run), and takes the announcements since the last call, this run's own included.
    struct Heard {
        int position = 0;
        std::string run;
    };
    void Beat(const std::string& run);
    std::vector<Heard> TakeHeard();
    // Sends one shared message ("<position> <text>") on the station's sharing subject, and
    // takes up to `most` of the messages that arrived there (this position's own included).
    void Share(const std::string& message);
    std::vector<std::string> TakeShared(std::size_t most);

  private:
    std::string LastError(natsStatus status);
    Outcome FindStream(std::uint64_t& last, std::string& problem);
    Outcome FindBucket(std::string& problem);

    const NatsApi& api_;
    StationSettings settings_;
    std::string stream_, eventSubject_, hereSubject_, shareSubject_;
    int replicas_ = 1;
    natsOptions* options_ = nullptr;
    natsConnection* connection_ = nullptr;
    jsCtx* js_ = nullptr;
    kvStore* bucket_ = nullptr;
    natsSubscription* reading_ = nullptr;
    natsSubscription* presence_ = nullptr;
    natsSubscription* sharing_ = nullptr;
};

}  // namespace kelp::platform::linux_platform

#pragma once
// The station's shared log: the positions of a multi-operator station append their events to
// one ordered, de-duplicating stream held by the station's engine and read every position's
// events back from it in the stream's order; a key-value bucket beside it hands out things only
// one position may have (a serial number) by create-if-absent. Every call returns at once: the
// calls only queue requests and take results, the link to the engine runs elsewhere (a worker
// thread on Linux, virtual time in the tests).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp::platform {

inline constexpr int kStationMaxPositions = 8;
// The largest event payload: a larger one is never sent (the engine could never take it, and
// it would hold up every event after it).
inline constexpr std::size_t kStationMaxPayload = 64 * 1024;
// A position not heard from for this long is missing.
inline constexpr int kStationPresenceMs = 15000;

struct StationSettings {
    // The engine's servers, "nats://host:port" each; tried in turn, for ever.
    std::vector<std::string> servers;
    int position = 1;  // 1..kStationMaxPositions
    // The station's credential, sent to the engine and nowhere else.
    std::string token;
    // What names the station's stream and bucket (StationStreamName): the station's call, as the
    // program gives it; positions of one station must give the same.
    std::string name;
};

// One event of the stream: its place in the stream (1, 2, ...), the id it was published with
// and its text, as published.
struct StationEvent {
    std::uint64_t sequence = 0;
    std::string id;
    std::string payload;
};

// A text one position shared with the others (Station::Share), with the position it came from.
struct StationShared {
    int position = 0;
    std::string text;
};
// The longest text shared; a longer one is never sent, and one arriving is dropped.
inline constexpr std::size_t kStationMaxShared = 512;
// Shared texts waiting to go out, and arrived texts waiting to be taken: beyond this many the
// newest going out are dropped, and the oldest arrived.
inline constexpr std::size_t kStationSharedQueue = 2000;

// The outcome of a Claim: `won` when the key holds the value claimed (this request created it,
// perhaps on an earlier try whose answer was lost); otherwise `holder` is the value the key
// already held. A value unique to each request (the position and a number of its own) makes
// `won` mean this very request.
struct StationClaim {
    std::string key;
    bool won = false;
    std::string holder;
};

struct StationStatus {
    // Connecting: not yet reached since the start; Up: connected and the stream is being read;
    // Down: lost, reconnecting; Refused: the engine turned this position away (a wrong
    // credential, another station's engine), retried but not expected to change by itself.
    enum class Link { Connecting, Up, Down, Refused };
    Link link = Link::Connecting;
    // Bit p-1 set: position p was heard within kStationPresenceMs (this one's own bit while Up).
    std::uint8_t positions = 0;
    // What is wrong, in the program's words (a Refused one short enough for the position's note
    // on screen: "token refused"), for Down and Refused, and while Up an event the
    // engine turned down (it is offered again); never holds the credential.
    std::string problem;
    std::uint64_t lastSequence = 0;  // the last sequence handed out by TakeArrived
    std::size_t unacked = 0;         // events published and not yet acknowledged
    // Counts the times the engine was found holding fewer events than were read from it (every
    // server lost its last unsynced writes at once, or the stream was made anew). The reading
    // then starts again from sequence 1: the caller rebuilds what it made of the stream and
    // publishes again what the stream lacks.
    std::uint32_t rewinds = 0;
};

class Station {
  public:
    virtual ~Station() = default;
    // Starts the link; it connects, reads the stream and reconnects after a loss (with a
    // growing pause), until the object is destroyed. Called once.
    virtual void Start(const StationSettings& settings) = 0;
    // Queues an event. It is published with `id` as its message id and published again with the
    // same id (after a timeout, an error or a reconnect) until the engine acknowledges it; the
    // engine stores an id once however often it is sent, so a publish whose answer was lost and
    // that is sent again is stored once. Ids are the caller's: unique per event, stable across
    // restarts, so that an event re-sent after a restart is recognised too. A payload over
    // kStationMaxPayload is dropped and named in the status's problem.
    virtual void Publish(std::string id, std::string payload) = 0;
    // The ids the engine acknowledged (stored, or already held) since the last call, in the
    // order acknowledged.
    virtual std::vector<std::string> TakeAcked() = 0;
    // The stream's events that arrived since the last call: in the stream's order, each
    // sequence once, the first call's from sequence 1 (this position's own events included).
    // After a reconnect the reading goes on after the last sequence handed out; after a rewind
    // (StationStatus::rewinds) it starts again at sequence 1, so an event whose sequence is not
    // above the one handed out before it marks the rewind.
    virtual std::vector<StationEvent> TakeArrived() = 0;
    // Asks for `key` with `value`: the key is created only if it does not exist (never
    // compare-and-set). Queued until the engine answers; the answer comes from TakeClaims.
    // Keys are letters, digits, '-', '_', '.' (not at either end).
    virtual void Claim(std::string key, std::string value) = 0;
    // The answers to Claim since the last call.
    virtual std::vector<StationClaim> TakeClaims() = 0;
    virtual StationStatus Status() = 0;
    // Hands `text` to every other position at once: a plain message beside the stream, neither
    // stored nor acknowledged nor sent again; while the link is not Up it is dropped. For what
    // is short-lived and many (cluster spots), never for what must not be lost.
    virtual void Share(std::string text) = 0;
    // The texts the other positions shared since the last call, oldest first (never this
    // position's own).
    virtual std::vector<StationShared> TakeShared() = 0;
};

// The stream's name for a station: "KELP_" and the name in capitals, each character other than
// a letter, digit, '-' or '_' (a '/' in a call) turned into '_'. The bucket of claims is the
// stream's name with "_CLAIMS" after it; the event subject is "kelp.<stream>.event" and the
// presence subject "kelp.<stream>.here".
std::string StationStreamName(std::string_view name);

// The message a shared text travels in ("<position> <text>"), and a message read back: nothing
// for a malformed one (no position 1..kStationMaxPositions, a text too long) or one of `own`.
std::string SharedMessage(int position, std::string_view text);
std::optional<StationShared> ReadSharedMessage(std::string_view message, int own);

// Whether `key` may be claimed (see Claim).
bool ValidClaimKey(std::string_view key);

}  // namespace kelp::platform

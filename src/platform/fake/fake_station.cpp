/*
 * Carries events, claims and shared texts between each position's queue and the engine's stream,
 * keys and list of positions. No thread or timer runs here: work is done inside the calls, mostly
 * through Serve, so an acknowledgement that falls due in virtual time is noticed at the next call.
 * The engine keeps plain pointers that the positions enter and remove themselves, so it must
 * outlive them.
 */
#include "platform/fake/fake_station.h"

#include <algorithm>
#include <utility>

namespace kelp::platform::fake {

std::uint64_t FakeStationEngine::Store(const std::string& id, const std::string& payload) {
    if (const auto it = ids_.find(id); it != ids_.end()) return it->second;
    return Append(id, payload);
}

std::uint64_t FakeStationEngine::Append(const std::string& id, const std::string& payload) {
    const std::uint64_t sequence = stream.size() + 1;
    stream.push_back({sequence, id, payload});
    ids_[id] = sequence;
    return sequence;
}

// A count beyond the stream empties it. With 5 events and a count of 2, sequences 4 and 5 go and
// the next append gets 4 again. The ids are erased before the resize, while the events can still
// be read.
void FakeStationEngine::LoseTail(std::size_t count) {
    count = std::min(count, stream.size());
    for (std::size_t i = stream.size() - count; i < stream.size(); ++i) ids_.erase(stream[i].id);
    stream.resize(stream.size() - count);
}

void FakeStationEngine::Diverge(std::uint64_t sequence, const std::string& id,
                                const std::string& payload) {
    // Sequences outside the stream are pulled to its ends: with 3 events, 0 inserts at the front
    // and 9 becomes 4. For 2, the old events 2 and 3 become 3 and 4.
    const std::size_t at = std::clamp<std::size_t>(sequence, 1, stream.size() + 1) - 1;
    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(at), {0, id, payload});
    for (std::size_t i = at; i < stream.size(); ++i) stream[i].sequence = i + 1;
    ids_[id] = at + 1;
}

void FakeStationEngine::SetDown(bool down, std::int64_t nowMs) {
    // Repeating the call while already down keeps the first instant.
    if (down && !down_) downSinceMs_ = nowMs;
    down_ = down;
}

void FakeStationEngine::ShareRaw(const std::string& message) {
    for (FakeStation* position : positions_) position->Deliver(message);
}

void FakeStationEngine::ServeAll() {
    for (FakeStation* position : positions_) position->Serve();
}

void FakeStationEngine::Leave(FakeStation* position) {
    positions_.erase(std::remove(positions_.begin(), positions_.end(), position), positions_.end());
}

FakeStation::FakeStation(VirtualClock& clock, FakeStationEngine& engine)
    : clock_(clock), engine_(engine) {
    engine_.Join(this);
}

FakeStation::~FakeStation() {
    engine_.Leave(this);
}

void FakeStation::Start(const StationSettings& s) {
    settings = s;
    started = true;
    queue_ = StationQueue(s.position);
    Serve();
}

void FakeStation::Publish(std::string id, std::string payload) {
    queue_.Publish(std::move(id), std::move(payload));
    Serve();
}

std::vector<std::string> FakeStation::TakeAcked() {
    Serve();
    return queue_.TakeAcked();
}

std::vector<StationEvent> FakeStation::TakeArrived() {
    Serve();
    return queue_.TakeArrived();
}

void FakeStation::Claim(std::string key, std::string value) {
    queue_.Claim(std::move(key), std::move(value));
    Serve();
}

std::vector<StationClaim> FakeStation::TakeClaims() {
    Serve();
    return queue_.TakeClaims();
}

StationStatus FakeStation::Status() {
    Serve();
    const std::int64_t now = clock_.MonotonicMs();
    for (const FakeStation* other : engine_.Positions()) {
        // A position that has never been up is left out; one now cut off counts as heard when it
        // became unreachable.
        if (other == this || !other->started || !other->everUp_) continue;
        queue_.Heard(other->Position(), other->Connected() ? now : other->UnreachableSinceMs());
    }
    return queue_.Status(now);
}

void FakeStation::Share(std::string text) {
    Serve();
    queue_.Share(std::move(text));
    Serve();
}

std::vector<StationShared> FakeStation::TakeShared() {
    Serve();
    return queue_.TakeShared();
}

void FakeStation::Deliver(const std::string& message) {
    if (!Connected()) return;
    if (auto shared = ReadSharedMessage(message, Position())) queue_.SharedArrived(*shared);
}

void FakeStation::Cut(bool cut) {
    if (cut && !cut_) cutSinceMs_ = clock_.MonotonicMs();
    cut_ = cut;
    Serve();
}

bool FakeStation::Connected() const {
    return started && !cut_ && !engine_.Down();
}

// Meaningful only while cut off or down. Cut at 3000 and down at 5000 gives 3000, the earlier.
std::int64_t FakeStation::UnreachableSinceMs() const {
    if (cut_ && engine_.Down()) return std::min(cutSinceMs_, engine_.DownSinceMs());
    return cut_ ? cutSinceMs_ : engine_.DownSinceMs();
}

void FakeStation::Serve() {
    if (!started) return;
    using Link = StationStatus::Link;
    // Credentials come before reachability, so a wrong token is refused even while the engine is
    // down.
    if (settings.token != engine_.token) {
        queue_.SetLink(Link::Refused, "token refused");
        return;
    }
    if (StationStreamName(settings.name) != StationStreamName(engine_.name)) {
        queue_.SetLink(Link::Refused, "another station");
        return;
    }
    if (!Connected()) {
        // An answer on its way is lost with the link; the event is published again later.
        inFlight_ = false;
        if (everUp_) queue_.SetLink(Link::Down, "the station's engine cannot be reached");
        return;
    }
    everUp_ = true;
    queue_.SetLink(Link::Up);
    Read();
    Send(clock_.MonotonicMs());
    if (!holdClaims) AnswerClaims();
    for (const std::string& text : queue_.TakeOutgoing()) {
        const std::string message = SharedMessage(Position(), text);
        for (FakeStation* other : engine_.Positions())
            if (other != this) other->Deliver(message);
    }
    // The second read brings in what Send has just stored.
    Read();
}

void FakeStation::AnswerClaims() {
    if (!Connected()) return;
    while (const StationClaim* claim = queue_.NextClaim()) {
        // emplace leaves an existing key alone, so a later claimant is answered with the first
        // holder.
        const auto [it, created] = engine_.keys.emplace(claim->key, claim->holder);
        queue_.Answered(it->second);
    }
}

// One publish is in flight at a time. With a delay of 300, an event sent at 1000 is still waiting
// at 1200; at 1300 it is acknowledged and the next is sent. With no delay one call empties the
// queue.
void FakeStation::Send(std::int64_t nowMs) {
    while (true) {
        if (!inFlight_) {
            const StationEvent* next = queue_.NextPublish();
            if (next == nullptr) return;
            // A repeated id adds nothing to the stream while the engine remembers it, but still
            // counts in sends.
            engine_.Store(next->id, next->payload);
            ++sends[next->id];
            inFlight_ = true;
            sentAtMs_ = nowMs;
            ackLost_ = lostAcks_ > 0;
            if (ackLost_) --lostAcks_;
        }
        if (ackLost_) {
            if (nowMs - sentAtMs_ < kFakeStationPublishTimeoutMs) return;
            inFlight_ = false;  // timed out: the same id goes again
            continue;
        }
        if (nowMs - sentAtMs_ < ackDelayMs) return;
        inFlight_ = false;
        queue_.Acked(queue_.NextPublish()->id);
    }
}

void FakeStation::Read() {
    // The length check must come first: the stream may have lost its tail, and the index below
    // needs the last sequence read to lie within it.
    queue_.CheckStreamLength(engine_.stream.size());
    if (const std::uint64_t last = queue_.LastRead(); last > 0)
        queue_.CheckReadAt(last, engine_.stream[last - 1].id);
    for (std::uint64_t s = queue_.NextSequence(); s <= engine_.stream.size(); ++s) {
        queue_.Arrive(engine_.stream[s - 1]);
    }
}

}  // namespace kelp::platform::fake

/*
 * Keeps each request in a first-in, first-out queue until its outcome is reported, so a link that
 * lost its connection finds the same front entry again from NextPublish or NextClaim. Acked and
 * Answered then move the outcome to a result list, which the matching Take call empties. Reading
 * hangs on one number, the last sequence read: Arrive accepts only its successor, and the two
 * Check calls set it back to 0 when the engine's stream no longer matches.
 */
#include "platform/station_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kelp::platform {

void StationQueue::Publish(std::string id, std::string payload) {
    const auto same = [&id](const StationEvent& e) { return e.id == id; };
    // Only ids still waiting are compared, and the payload queued first stays. An id already
    // acknowledged is queued again and left to the engine to recognise.
    if (std::any_of(pending_.begin(), pending_.end(), same)) return;
    if (payload.size() > kStationMaxPayload) {
        problem_ = "an event too large for the station was not sent (" + id + ")";
        return;
    }
    pending_.push_back({0, std::move(id), std::move(payload)});
}

std::vector<std::string> StationQueue::TakeAcked() {
    return std::exchange(acked_, {});
}

std::vector<StationEvent> StationQueue::TakeArrived() {
    return std::exchange(arrived_, {});
}

void StationQueue::Claim(std::string key, std::string value) {
    if (!ValidClaimKey(key)) {
        // A bad key is answered here as lost with an empty holder, so the caller still gets an
        // answer and the claim queue never holds it.
        answers_.push_back({std::move(key), false, {}});
        return;
    }
    claims_.push_back({std::move(key), false, std::move(value)});
}

std::vector<StationClaim> StationQueue::TakeClaims() {
    return std::exchange(answers_, {});
}

StationStatus StationQueue::Status(std::int64_t nowMs) const {
    StationStatus status;
    status.link = link_;
    status.problem = problem_;
    status.lastSequence = read_;
    status.unacked = pending_.size();
    status.rewinds = rewinds_;
    for (int p = 1; p <= kStationMaxPositions; ++p) {
        const auto& at = heard_[static_cast<std::size_t>(p - 1)];
        // A beat exactly kStationPresenceMs old no longer counts.
        const bool recent = at && nowMs - *at < kStationPresenceMs;
        const bool self = p == own_ && link_ == StationStatus::Link::Up;
        // Position 3 sets 1 << 2 = 4; position 8 sets 128, the top bit of the byte.
        if (recent || self) status.positions |= static_cast<std::uint8_t>(1U << (p - 1));
    }
    return status;
}

void StationQueue::Share(std::string text) {
    if (link_ != StationStatus::Link::Up || text.size() > kStationMaxShared ||
        outgoing_.size() >= kStationSharedQueue)
        return;
    outgoing_.push_back(std::move(text));
}

std::vector<StationShared> StationQueue::TakeShared() {
    std::vector<StationShared> taken(std::make_move_iterator(shared_.begin()),
                                     std::make_move_iterator(shared_.end()));
    // Moving the elements out leaves emptied texts behind in the deque, so it must be cleared as
    // well.
    shared_.clear();
    return taken;
}

std::vector<std::string> StationQueue::TakeOutgoing() {
    std::vector<std::string> taken(std::make_move_iterator(outgoing_.begin()),
                                   std::make_move_iterator(outgoing_.end()));
    outgoing_.clear();
    return taken;
}

void StationQueue::SharedArrived(StationShared shared) {
    shared_.push_back(std::move(shared));
    while (shared_.size() > kStationSharedQueue) shared_.pop_front();
}

const StationEvent* StationQueue::NextPublish() const {
    return pending_.empty() ? nullptr : &pending_.front();
}

void StationQueue::Acked(const std::string& id) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&id](const StationEvent& e) { return e.id == id; });
    // A second acknowledgement of the same event ends here, so its id is reported once.
    if (it == pending_.end()) return;
    pending_.erase(it);
    acked_.push_back(id);
}

const StationClaim* StationQueue::NextClaim() const {
    return claims_.empty() ? nullptr : &claims_.front();
}

void StationQueue::Answered(const std::string& holder) {
    if (claims_.empty()) return;
    StationClaim claim = std::move(claims_.front());
    claims_.pop_front();
    // Compare first: until the next line overwrites it, `holder` is still the value asked for.
    claim.won = claim.holder == holder;
    claim.holder = holder;
    answers_.push_back(std::move(claim));
}

StationQueue::Arrival StationQueue::Arrive(StationEvent event) {
    if (event.sequence <= read_) return Arrival::Old;
    // With 5 read, 5 is Old, 6 is Taken and 7 is a Gap. A Gap leaves `read_` alone, so
    // NextSequence still gives 6.
    if (event.sequence != read_ + 1) return Arrival::Gap;
    read_ = event.sequence;
    // Copied before the event is moved away below; CheckReadAt compares against it.
    readId_ = event.id;
    arrived_.push_back(std::move(event));
    return Arrival::Taken;
}

bool StationQueue::CheckStreamLength(std::uint64_t last) {
    if (last >= read_) return false;
    Rewind();
    return true;
}

bool StationQueue::CheckReadAt(std::uint64_t sequence, const std::string& id) {
    if (sequence == 0 || sequence != read_ || id == readId_) return false;
    Rewind();
    return true;
}

void StationQueue::Rewind() {
    read_ = 0;
    readId_.clear();
    // Events not yet taken belong to the abandoned history and would otherwise precede the new
    // sequence 1. Waiting events and claims are kept.
    arrived_.clear();
    ++rewinds_;
}

void StationQueue::SetLink(StationStatus::Link link, std::string problem) {
    link_ = link;
    problem_ = std::move(problem);
    // Shared texts are for now: what could not go out is not sent later.
    if (link_ != StationStatus::Link::Up) outgoing_.clear();
}

void StationQueue::Heard(int position, std::int64_t nowMs) {
    if (position < 1 || position > kStationMaxPositions) return;
    heard_[static_cast<std::size_t>(position - 1)] = nowMs;
}

}  // namespace kelp::platform

/*
 * Hands log changes, the radio's state and cluster spots to the broadcast sender as encoded
 * packets. StartBroadcasts must run first: it sets Active only when there are destinations and a
 * sender, and the other entry points return at once without it, which is why they use the sender
 * with no null test. The radio values last sent are kept in p.broadcasts and decide whether the
 * next radio packet is due.
 */
#include "operating/broadcasts.h"

#include <algorithm>

#include "link/broadcast_xml.h"

namespace kelp::operating {

namespace {

using Kind = ui::LogChange::Kind;

// The QSO's place in the list now, found by its id; the list's size when it is gone.
std::size_t PlaceOf(const Program& p, const ui::LogChange& change) {
    // The id lines run parallel to the QSO list, so an index in one is the place in the other.
    const auto& ids = p.log.Ids.lines;
    const auto found = std::find(ids.begin(), ids.end(), change.id);
    // The test for an empty id keeps a change without one from matching a blank id line.
    if (change.id.empty() || found == ids.end()) return p.log.QsoList.size();
    return static_cast<std::size_t>(found - ids.begin());
}

void SendContact(Program& p, const ui::LogChange& change, bool replace) {
    // The record as it stands now, when the QSO is still there: a change is queued before the
    // rewrite scores it, and the packet tells the points.
    const std::size_t at = PlaceOf(p, change);
    const bool there = at < p.log.QsoList.size();
    const std::string& record = there ? p.log.QsoList[at] : change.record;
    const auto& frequencies = p.log.Frequency.lines;
    // The frequency lines may be fewer than the QSOs; an empty text makes ContactOfQso use the
    // band's edge.
    const std::string frequency = there && at < frequencies.size() ? frequencies[at] : "";
    link::ContactPacket packet = ContactOfQso(p, record, frequency, change.id);
    // The former record is built into a packet just for its call, which is thus trimmed like the
    // new one.
    if (replace) packet.oldCall = ContactOfQso(p, change.before, "", change.id).call;
    p.platform.broadcast->Send(link::EncodeContact(packet, replace));
}

}  // namespace

void StartBroadcasts(Program& p) {
    const auto& destinations = p.options.broadcast.destinations;
    if (destinations.empty() || p.platform.broadcast == nullptr) return;
    auto& b = p.broadcasts;
    b.Active = true;
    b.StationName = p.platform.broadcast->StationName();
    p.platform.broadcast->Start(destinations);
    p.log.FollowChanges = true;
}

void BroadcastLogChange(Program& p, const ui::LogChange& change) {
    if (!p.broadcasts.Active) return;
    switch (change.kind) {
        case Kind::Logged:
        case Kind::Undeleted:
            return SendContact(p, change, false);
        case Kind::Replaced:
            return SendContact(p, change, true);
        case Kind::Deleted:
            // The record comes with the change itself, so no place in the list is looked up.
            p.platform.broadcast->Send(
                link::EncodeContactDelete(DeleteOfQso(p, change.record, change.id)));
            return;
    }
}

void BroadcastRadio(Program& p) {
    auto& b = p.broadcasts;
    if (!b.Active || !p.rig.Active || p.platform.rig == nullptr) return;
    const platform::RigStatus s = p.platform.rig->Status();
    const bool online = s.online && s.polls > 0;
    const std::int64_t now = p.clock().MonotonicMs();
    // A negative LastRadioMs counts as a change, so the packet goes out without waiting.
    const bool changed = b.LastRadioMs < 0 || online != b.LastRadioOnline ||
                         s.frequencyHz != b.LastRadioHz || s.mode != b.LastRadioMode;
    // Unchanged values sent at 50000 ms are held back at 59999 and repeated at 60000.
    if (!changed && now - b.LastRadioMs < kRadioEveryMs) return;
    // Every packet restarts the interval, also one caused by a change.
    b.LastRadioMs = now;
    b.LastRadioOnline = online;
    b.LastRadioHz = s.frequencyHz;
    b.LastRadioMode = s.mode;
    p.platform.broadcast->Send(link::EncodeRadio(RadioOfStatus(p, s)));
}

void BroadcastSpot(Program& p, const SpotReport& spot) {
    if (!p.broadcasts.Active) return;
    p.platform.broadcast->Send(link::EncodeSpot(SpotOfReport(p, spot, p.clock().Now())));
}

}  // namespace kelp::operating

#pragma once
// The broadcasts to the station's other programs (dashboards, mappers, antenna switches): each
// QSO logged, changed, deleted or undeleted, the radio's frequency and mode, and the cluster's
// spots, as XML datagrams to the `[broadcast] destinations`. Nothing here waits: the packets
// are queued to the sender. Without destinations none of this does anything.
#include "operating/broadcast_packets.h"
#include "ui/program.h"

namespace kelp::operating {

// The radio packet goes out on every change of frequency, mode or link state, and after this
// long without one while the rig link runs.
inline constexpr std::int64_t kRadioEveryMs = 10'000;

// At start-up, before the log is opened: starts the sender and has the log's changes followed
// (so each QSO gets its id).
void StartBroadcasts(Program& p);
// One change of the log as its packet.
void BroadcastLogChange(Program& p, const ui::LogChange& change);
// Between keys and while CW goes out: the radio packet, when it is due.
void BroadcastRadio(Program& p);
// A spot of the cluster as a `<spot>` packet.
void BroadcastSpot(Program& p, const SpotReport& spot);

}  // namespace kelp::operating

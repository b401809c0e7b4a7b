#pragma once
// This position's events in the station's stream: each change to its log is published as one
// event with a number never given before, and the log is compared with what the stream holds so
// that whatever the stream lacks (after a crash, a restart, a reconnect, an engine that lost its
// last writes) is published again, unasked. The log file stays the truth of this position's
// QSOs; the stream only carries them.
#include <cstddef>
#include <string>

#include "link/station_event.h"
#include "ui/program.h"

namespace kelp::log {

// Event numbers are taken in blocks: "<base>.qev" holds the highest number that may have been
// given out, written and synced before any number of the block is used.
inline constexpr std::uint64_t kEventNumberBlock = 32;

// At start, once the log is open: the highest number kept in "<base>.qev".
void LoadEventNumbers(Program& p);

// Publishes one event of this position's QSO, with its frequency line and its portable note.
// False (and nothing published) when the next number could not be kept on disk first; the
// comparison with the stream sends it later.
bool PublishQsoEvent(Program& p, link::QsoEventKind kind, const std::string& qsoId,
                     const std::string& record, const std::string& frequency,
                     const std::string& portable);

// Publishes a new period started at this position, begun after its QSOs of now; the event's
// id, or empty when its number could not be kept on disk first.
std::string PublishPeriodStart(Program& p);

// Compares the log with the stream's fold and publishes what the stream lacks: a QSO it does not
// hold, holds otherwise, or holds as deleted; a delete for a QSO the log no longer has. Returns
// how many events went out.
std::size_t PublishWhatStreamLacks(Program& p);

}  // namespace kelp::log

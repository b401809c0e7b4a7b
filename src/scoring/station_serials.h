#pragma once
// The serials of a station whose positions share one sequence ([station] serials = station).
// Every number a position keys or logs is one it won from the station's engine by creating the
// number's key (create-if-absent, never compare-and-set), so no two positions ever send the
// same number. The number of a QSO is asked for when its entry is begun, so it is there before
// the exchange is sent: the numbers rise across the station in the order the QSOs are begun.
// Beside it each position holds a reserve of numbers in its own range (rules/station_serials.h)
// for the QSOs it makes while it cannot reach the engine; without one it sends no number and
// logs none. Nothing here waits for the engine: the requests are queued and the answers taken
// once per main-loop turn.
#include <cstddef>
#include <cstdint>

#include "ui/program.h"

namespace kelp::scoring {

// The numbers held in reserve (each good for one QSO while the engine cannot be reached).
inline constexpr std::size_t kSerialReserveSize = 25;
// A number held for a QSO that was begun and then cleared serves the next QSO only this long
// after it was won; older, it is left as a gap and a new one is asked for.
inline constexpr std::int64_t kCandidateFreshMs = 30000;

// Whether the station hands out the serials: [station] with serials = station, the station's
// engine service there and the OPERATING logging mode (a paper log's numbers were sent
// already). Off, SentSerial steps as it always did and nothing below does anything.
bool StationSerialsOn(const Program& p);

// Once per main-loop turn: takes the engine's answers, asks for what is missing and shows on
// the status line the number the next QSO sends.
void FollowStationSerials(Program& p);

// Whether the QSO on the entry line has a number to send and log (always, when off or when
// both entry fields are empty: '#' then repeats the last QSO's exchange).
bool StationSerialAvailable(const Program& p);
// '#' is about to be sent with text in the entry: the QSO's number (taken now if this QSO has
// none yet) goes into SentSerial and SentExchange. False when there is none to be had.
bool TakeSerialForSending(Program& p);
// The QSO is being logged: the number it keyed, or one taken now if it never sent '#', goes
// into SentSerial and SentExchange. False when there is none (StationSerialAvailable said so).
bool TakeSerialForLogging(Program& p);
// The entry line was cleared without logging: the next '#' belongs to a new QSO.
void EndSerialQso(Program& p);
// A QSO of another position, logged with `serial`, came from the station's stream: the next
// number asked for is above it.
void NoteStationSerial(Program& p, std::uint16_t serial);

}  // namespace kelp::scoring

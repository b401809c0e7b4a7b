#pragma once
// The serial numbers of a station whose positions share one sequence ([station] serials =
// station): what this position holds, what it asked the station's engine for, and the number
// of the QSO on the entry line. Unused without it: SentSerial steps as it always did.
#include <cstdint>
#include <set>
#include <string>

namespace kelp::ui {

struct SerialState {
    bool Started = false;  // the first turn after the log was read has set the rest up
    // The value this run claims with, "<position>-<start>": a key holding it was won in this
    // run; one holding "<position>-" and another start was this position's before a restart.
    std::string ClaimValue;

    // The station's sequence: the highest number known to be claimed (by anyone), the number
    // held for the next QSO (0: none), when it was won, and the number asked for (0: none).
    std::uint16_t Highest = 0;
    std::uint16_t Candidate = 0;
    std::int64_t CandidateAtMs = 0;
    std::uint16_t Asked = 0;

    // The reserve: the numbers held in this position's own range for the QSOs made while the
    // engine cannot be reached, the next number of the range to ask for, and the ones asked
    // for and not answered yet (all asked at once, so a restart refills in one answer).
    std::set<std::uint16_t> Reserve;
    std::uint16_t ReserveNext = 0;
    std::set<std::uint16_t> ReserveAsked;
    // The highest number of the range in the log when the run began, and the first held number
    // above it, passed over (0: none yet): it may have been keyed in a QSO the log never got.
    std::uint16_t ReserveUsedTop = 0;
    std::uint16_t ReservePassed = 0;
    // "<base>.srs" beside the log: every reserve number this position took, one a line, so a
    // QSO deleted from the log still tells a restart that its number went out. Set by the top
    // layer once the log is open; empty: none kept.
    std::string ReserveFile;
    // "<base>.rsv": every reserve number this position won, one a line, so that a position
    // started again holds its reserve at once, before any server answers. Set with ReserveFile.
    std::string HeldFile;

    // The number keyed or logged for the QSO on the entry line (0: none); TakenInQso: this QSO
    // took it. A number taken in a QSO whose entry was cleared stays the one logged until a new
    // QSO sends '#' (then it is a gap).
    std::uint16_t Taken = 0;
    bool TakenInQso = false;

    std::string Shown;  // what the sent-number field shows, as last drawn
};

}  // namespace kelp::ui

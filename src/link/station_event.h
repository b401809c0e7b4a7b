#pragma once
// The events of the station's shared log as text: one line per event, safe to carry anywhere a
// line of text goes. A position's change to its log (a QSO logged, a line edited, a delete, an
// undelete) becomes one event named by the position and the event's number in the position's
// own sequence.
//
//   KELP1|<station>|<position>|<number>|<kind>|<QSO id>|<record>|<frequency>[|<portable>]
//
// Fields are separated by '|'; inside a field '%', '|' and every byte outside 32..126 are written
// as '%' and two capital hex digits, so the text is printable ASCII and holds no line end. The
// record is the QSO list record (the removed one for a delete), the frequency the QSO's line of
// the frequency side file (Hz, or empty when not known), the portable note what the portable
// rule learned with the QSO ("UA1ABC/3 22", its line of the portable side file): the line alone
// cannot tell it again, so every position learns it just before it scores the QSO. A QSO that
// taught nothing has no ninth field. The decoder is strict: anything else is refused with a
// reason, and nothing is guessed.
//
// A new period started at a position is an event of its own ("period"): its QSO id is the id
// of the position's last QSO before the decision (twelve zeros when it had none), its record
// the decision's mark ("NEW") and its frequency empty. It begins the new period for every
// position at its place in the stream.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelp::link {

enum class QsoEventKind : std::uint8_t { Logged, Replaced, Deleted, Undeleted, Period };

struct QsoEvent {
    std::string station;       // the station's name, as StationStreamName is given it
    int position = 1;          // 1..8
    std::uint64_t number = 0;  // 1, 2, ... in the position's own sequence, never used twice
    QsoEventKind kind = QsoEventKind::Logged;
    std::string qsoId;      // 12 lower-case hexadecimal digits, the log's id of the QSO
    std::string record;     // the QSO list record, 1..53 bytes
    std::string frequency;  // decimal Hz, at most 11 digits, or empty
    std::string portable;   // "<cut call> <oblast>", at most 24 bytes, or empty
};

inline constexpr std::size_t kEventRecordMax = 53;
inline constexpr std::size_t kEventPortableMax = 24;

// The event's message id: "<position>-<number>".
std::string QsoEventId(int position, std::uint64_t number);

// The event's line. Encoding a valid event and decoding it gives it back.
std::string EncodeQsoEvent(const QsoEvent& event);

// The event of a line, when it is one of `station`'s (names compared as StationStreamName
// compares them: letters in any case); otherwise nothing, and `reason` says why.
std::optional<QsoEvent> DecodeQsoEvent(std::string_view text, std::string_view station,
                                       std::string& reason);

// The QSO id a period event carries when the position had logged no QSO before it.
inline constexpr std::string_view kNoQsoId = "000000000000";

// The kind's word in the line ("logged", "replaced", "deleted", "undeleted", "period").
std::string_view QsoEventKindName(QsoEventKind kind);

}  // namespace kelp::link

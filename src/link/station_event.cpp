/*
 * Turns a log event into one line of '|'-separated text and back. The encoder writes the fields in
 * a fixed order and checks nothing; the decoder splits the raw line first, then checks field by
 * field and stops at the first failure with its reason. Both directions share one rule for which
 * bytes stand for themselves, so a text has a single accepted spelling. Size limits apply to the
 * unescaped bytes, except for the limit on the whole line.
 */
#include "link/station_event.h"

#include <array>
#include <charconv>
#include <vector>

#include "platform/station.h"

namespace kelp::link {

namespace {

constexpr std::string_view kMagic = "KELP";
constexpr std::string_view kVersion = "1";
constexpr char kSeparator = '|';
constexpr std::size_t kFields = 8;  // a ninth with a portable note
constexpr std::size_t kStationMax = 20;
constexpr std::size_t kQsoIdDigits = 12;
constexpr std::size_t kFrequencyDigitsMax = 11;
constexpr std::size_t kNumberDigitsMax = 19;  // below 10^19, so it fits 64 bits
// The longest valid line fits: 5 for magic and version, 60 for an escaped station, 1, 19, 9, 12,
// 159 for an escaped record, 11, 72 for an escaped note and 8 separators make 356.
constexpr std::size_t kLineMax = 400;

// In the order of QsoEventKind: the encoder indexes this with the enum value and the decoder casts
// the index back, so the two must change together.
constexpr std::array<std::string_view, 5> kKindNames{"logged", "replaced", "deleted", "undeleted",
                                                     "period"};

constexpr char kHex[] = "0123456789ABCDEF";

bool Plain(unsigned char c) {
    return c >= 32 && c <= 126 && c != '%' && c != kSeparator;
}

void AppendEscaped(std::string& out, std::string_view field) {
    for (const char ch : field) {
        // Unsigned, because a byte above 127 held in a signed char would give a negative index
        // into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (Plain(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

// Lower-case digits give -1 as well, so "%7c" is refused where "%7C" is read as '|'.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The field's bytes, or nothing when an escape is broken or written where none was needed
// (one text, one encoding: a line that differs from what the encoder writes is not ours).
std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c != '%') {
            if (!Plain(c)) return std::nullopt;
            out += field[i];
            continue;
        }
        // Two characters must follow the '%': in "%7" i is 0 and 2 >= 2 refuses it, while "%7C"
        // has size 3 and passes.
        if (i + 2 >= field.size()) return std::nullopt;
        const int high = HexValue(field[i + 1]), low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        // "%41" would be 'A', which stands for itself, so the escape is refused.
        if (Plain(byte)) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

bool AllOf(std::string_view text, bool (*test)(char)) {
    for (const char c : text)
        if (!test(c)) return false;
    return true;
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}
bool Printable(char c) {
    return c >= 32 && c <= 126;
}
bool LowerHex(char c) {
    return Digit(c) || (c >= 'a' && c <= 'f');
}

// A decimal number without a sign or leading zeros, 1..max digits.
std::optional<std::uint64_t> Number(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || !AllOf(text, Digit)) return std::nullopt;
    // "0" alone passes here; callers that need at least 1 test for it themselves.
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    std::uint64_t value = 0;
    // The result needs no check: the text is all digits, and no caller allows more than 19 of
    // them.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Gives at least one field, possibly empty, and keeps empty ones: "a||b" makes three. The fields
// are views into `text` and live no longer than its characters.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(kSeparator, start);
        fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// Lets a failed check set the reason and return the empty result in one statement; on success
// `reason` is left as it was.
std::optional<QsoEvent> Refuse(std::string& reason, std::string text) {
    reason = std::move(text);
    return std::nullopt;
}

}  // namespace

std::string QsoEventId(int position, std::uint64_t number) {
    return std::to_string(position) + "-" + std::to_string(number);
}

// The kind must be one of the five enumerators, since its value is the index.
std::string_view QsoEventKindName(QsoEventKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::string EncodeQsoEvent(const QsoEvent& e) {
    std::string out;
    out += kMagic;
    out += kVersion;
    out += kSeparator;
    AppendEscaped(out, e.station);
    out += kSeparator;
    out += std::to_string(e.position);
    out += kSeparator;
    out += std::to_string(e.number);
    out += kSeparator;
    out += QsoEventKindName(e.kind);
    out += kSeparator;
    AppendEscaped(out, e.qsoId);
    out += kSeparator;
    AppendEscaped(out, e.record);
    out += kSeparator;
    AppendEscaped(out, e.frequency);
    // With no note the separator is left out too, because the decoder refuses an empty ninth
    // field.
    if (!e.portable.empty()) {
        out += kSeparator;
        AppendEscaped(out, e.portable);
    }
    return out;
}

std::optional<QsoEvent> DecodeQsoEvent(std::string_view text, std::string_view station,
                                       std::string& reason) {
    if (text.size() > kLineMax) return Refuse(reason, "too long");
    if (text.substr(0, kMagic.size()) != kMagic) return Refuse(reason, "not a KELP event");
    // Splitting comes before unescaping, so a '|' carried inside a field as "%7C" does not count
    // as a separator.
    const std::vector<std::string_view> fields = Split(text);
    // The rest of the first field is the version: "KELP12" gives "12". It is tested before the
    // field count, so a line of another version is reported as such even if its layout differs.
    const std::string_view version = fields[0].substr(kMagic.size());
    if (version != kVersion) return Refuse(reason, "event version " + std::string(version));
    if (fields.size() != kFields && fields.size() != kFields + 1)
        return Refuse(reason, std::to_string(fields.size()) + " fields, not 8 or 9");

    QsoEvent e;
    const auto name = Unescaped(fields[1]);
    if (!name || name->empty() || name->size() > kStationMax)
        return Refuse(reason, "no station name");
    if (platform::StationStreamName(*name) != platform::StationStreamName(station))
        return Refuse(reason, "of another station");
    // Keeps the spelling of the line, which may differ from that of `station`.
    e.station = *name;

    const auto position = Number(fields[2], 1);
    if (!position || *position < 1 || *position > platform::kStationMaxPositions)
        return Refuse(reason, "bad position");
    e.position = static_cast<int>(*position);
    const auto number = Number(fields[3], kNumberDigitsMax);
    if (!number || *number == 0) return Refuse(reason, "bad event number");
    e.number = *number;

    bool known = false;
    for (std::size_t k = 0; k < kKindNames.size(); ++k) {
        // The words differ from each other, so at most one index matches and becomes the kind.
        if (fields[4] != kKindNames[k]) continue;
        e.kind = static_cast<QsoEventKind>(k);
        known = true;
    }
    if (!known) return Refuse(reason, "unknown kind");

    // Compared without unescaping: '%' is no hexadecimal digit, so an escaped id fails here.
    if (fields[5].size() != kQsoIdDigits || !AllOf(fields[5], LowerHex))
        return Refuse(reason, "bad QSO id");
    e.qsoId = fields[5];

    const auto record = Unescaped(fields[6]);
    if (!record || record->empty() || record->size() > kEventRecordMax)
        return Refuse(reason, "bad QSO record");
    e.record = *record;

    // An empty field passes, as AllOf is true for no characters. The digits stay text, so leading
    // zeros are allowed, unlike in Number.
    if (fields[7].size() > kFrequencyDigitsMax || !AllOf(fields[7], Digit))
        return Refuse(reason, "bad frequency");
    e.frequency = fields[7];

    if (fields.size() > kFields) {
        const auto portable = Unescaped(fields[8]);
        // Tested after unescaping: the note may contain '%' or '|', but no control byte or byte
        // above 126.
        if (!portable || portable->empty() || portable->size() > kEventPortableMax ||
            !AllOf(*portable, Printable))
            return Refuse(reason, "bad portable note");
        e.portable = *portable;
    }
    return e;
}

}  // namespace kelp::link

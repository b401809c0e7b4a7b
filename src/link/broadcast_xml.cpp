/*
 * Builds XML text from packet structs by walking tables that pair a tag with a struct member.
 * Every public Encode function passes its packet and the matching table to one template, which
 * writes the root, the application's element and then one element per table row, escaping the
 * values on the way. The order of elements therefore comes from the tables here, not from the
 * structs. The small text helpers at the end serve a caller that fills a packet before encoding
 * it. Nothing is kept between calls.
 */
#include "link/broadcast_xml.h"

#include <cstdio>

namespace kelp::link {

namespace {

// Holds a pointer to a string member, so one loop can read the fields of whatever packet type the
// table is for. A member of another type would not fit: numbers and flags must be text before they
// reach the packet.
template <typename Packet>
struct Field {
    const char* tag;
    std::string Packet::*value;
};

using C = ContactPacket;
// A member added to the struct is not sent until it has a row here. XML tags are case sensitive,
// so the mix of "points" and "RoverLocation" has to stay as it is.
constexpr Field<C> kContactFields[] = {
    {"contestname", &C::contestName},
    {"contestnr", &C::contestNr},
    {"timestamp", &C::timestamp},
    {"mycall", &C::myCall},
    {"operator", &C::operatorCall},
    {"band", &C::band},
    {"rxfreq", &C::rxFreq},
    {"txfreq", &C::txFreq},
    {"mode", &C::mode},
    {"call", &C::call},
    {"countryprefix", &C::countryPrefix},
    {"wpxprefix", &C::wpxPrefix},
    {"stationprefix", &C::stationPrefix},
    {"continent", &C::continent},
    {"snt", &C::snt},
    {"sntnr", &C::sntNr},
    {"rcv", &C::rcv},
    {"rcvnr", &C::rcvNr},
    {"gridsquare", &C::gridSquare},
    {"exchange1", &C::exchange1},
    {"section", &C::section},
    {"comment", &C::comment},
    {"qth", &C::qth},
    {"name", &C::name},
    {"power", &C::power},
    {"misctext", &C::miscText},
    {"zone", &C::zone},
    {"prec", &C::prec},
    {"ck", &C::ck},
    {"ismultiplier1", &C::isMultiplier1},
    {"ismultiplier2", &C::isMultiplier2},
    {"ismultiplier3", &C::isMultiplier3},
    {"points", &C::points},
    {"radionr", &C::radioNr},
    {"RoverLocation", &C::roverLocation},
    {"RadioInterfaced", &C::radioInterfaced},
    {"NetworkedCompNr", &C::networkedCompNr},
    {"IsOriginal", &C::isOriginal},
    {"NetBiosName", &C::netBiosName},
    {"IsRunQSO", &C::isRunQso},
    {"Run1Run2", &C::run1Run2},
    {"ContactType", &C::contactType},
    {"StationName", &C::stationName},
    {"ID", &C::id},
    {"IsClaimedQso", &C::isClaimedQso},
    {"oldcall", &C::oldCall},
};

using D = ContactDeletePacket;
constexpr Field<D> kDeleteFields[] = {
    {"timestamp", &D::timestamp},     {"call", &D::call}, {"contestnr", &D::contestNr},
    {"StationName", &D::stationName}, {"ID", &D::id},
};

using R = RadioPacket;
// The spelling of a tag belongs to its packet: the radio number is "RadioNr" here but "radionr" in
// the contact table.
constexpr Field<R> kRadioFields[] = {
    {"StationName", &R::stationName},
    {"RadioNr", &R::radioNr},
    {"Freq", &R::freq},
    {"TXFreq", &R::txFreq},
    {"Mode", &R::mode},
    {"OpCall", &R::opCall},
    {"IsRunning", &R::isRunning},
    {"FocusEntry", &R::focusEntry},
    {"Antenna", &R::antenna},
    {"Rotors", &R::rotors},
    {"FocusRadioNr", &R::focusRadioNr},
    {"IsStereo", &R::isStereo},
    {"IsSplit", &R::isSplit},
    {"ActiveRadioNr", &R::activeRadioNr},
    {"IsTransmitting", &R::isTransmitting},
    {"FunctionKeyCaption", &R::functionKeyCaption},
    {"RadioName", &R::radioName},
    {"IsConnected", &R::isConnected},
};

using S = SpotPacket;
constexpr Field<S> kSpotFields[] = {
    {"StationName", &S::stationName},
    {"dxcall", &S::dxCall},
    {"frequency", &S::frequency},
    {"spottercall", &S::spotterCall},
    {"timestamp", &S::timestamp},
    {"action", &S::action},
    {"mode", &S::mode},
    {"comment", &S::comment},
    {"status", &S::status},
};

// Only the value is escaped, so the tag must already be a valid XML name. An empty value still
// gives its element, as in `<qth></qth>`.
void Element(std::string& out, std::string_view tag, std::string_view value) {
    out += '\t';
    out += '<';
    out += tag;
    out += '>';
    out += XmlEscape(value);
    out += "</";
    out += tag;
    out += ">\n";
}

// The document: the declaration, the root, the application's name and the fields in order.
template <typename Packet, std::size_t N>
std::string Encode(std::string_view root, const Packet& packet, const Field<Packet> (&fields)[N]) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    out += root;
    out += ">\n";
    Element(out, "app", kBroadcastApp);
    // The array reference carries its length N, so a new row is picked up with no count to adjust.
    // A row {"band", &C::band} and a band of "14" give `<band>14</band>`.
    for (const auto& field : fields) Element(out, field.tag, packet.*field.value);
    out += "</";
    out += root;
    out += ">\n";
    return out;
}

// The length of the valid UTF-8 sequence at `at`, 0 when there is none (overlong forms,
// surrogates and values above U+10FFFF are not valid).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    // Plain char may be signed, and a byte such as 0xE2 would then be negative and fail every
    // range test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    std::size_t length = 0;
    unsigned value = 0;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 upwards would pass U+10FFFF, so none of them is accepted as a first byte.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, value = first & 0x1Fu;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, value = first & 0x0Fu;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, value = first & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop would read beyond
    // it.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = value << 6 | (byte(at + i) & 0x3Fu);
    }
    // The first byte alone still lets through E0 80 80 (value 0) or F4 90 80 80 (0x110000), so the
    // value is checked too. Two-byte forms need no check, because a first byte of 0xC2 already
    // starts at 0x80.
    if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
        (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
        return 0;
    return length;
}

}  // namespace

// `replace` changes the root element only; the fields are the same, so `oldcall` is present in
// both kinds.
std::string EncodeContact(const ContactPacket& packet, bool replace) {
    return Encode(replace ? "contactreplace" : "contactinfo", packet, kContactFields);
}

std::string EncodeContactDelete(const ContactDeletePacket& packet) {
    return Encode("contactdelete", packet, kDeleteFields);
}

std::string EncodeRadio(const RadioPacket& packet) {
    return Encode("RadioInfo", packet, kRadioFields);
}

std::string EncodeSpot(const SpotPacket& packet) {
    return Encode("spot", packet, kSpotFields);
}

std::string XmlEscape(std::string_view text) {
    static constexpr std::pair<char, const char*> kEntities[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            out += length == 0 ? std::string_view("?") : text.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        ++i;
        // Tabs and line ends are dropped as well, with no blank in their place, so words parted
        // only by a tab run together.
        if (c < 0x20 || c == 0x7F) continue;
        const char* entity = nullptr;
        for (const auto& [markup, replacement] : kEntities)
            if (c == static_cast<unsigned char>(markup)) entity = replacement;
        // The input is read once and the output never again, so the '&' of an inserted entity is
        // not escaped a second time.
        if (entity != nullptr) {
            out += entity;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string TenHzText(std::int64_t hz) {
    // Integer division cuts off, so half a unit is added first: 14025345 becomes 14025350 / 10 =
    // 1402535.
    return std::to_string((hz + 5) / 10);
}

std::string KhzText(std::int64_t hz) {
    // Rounding comes before the split, so a carry reaches the whole kHz: 14025960 gives 140260
    // tenths and then "14026.0".
    const std::int64_t tenths = (hz + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string TimestampText(const platform::DateTime& at) {
    char text[32];
    // The fields are written as they come, with no time zone conversion. The widths only pad with
    // zeros; an oversized value is cut to the buffer by snprintf.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", at.year, at.month, at.day,
                  at.hour, at.minute, at.second);
    return text;
}

std::string TrueFalse(bool value) {
    // Not every flag takes these words: packet defaults such as isRunQso use "0" instead, so the
    // form depends on the field.
    return value ? "True" : "False";
}

}  // namespace kelp::link

#pragma once
// The XML datagrams the station's other programs take: a QSO added (`<contactinfo>`), changed
// (`<contactreplace>`) or deleted (`<contactdelete>`), the radio's state (`<RadioInfo>`) and a
// cluster spot (`<spot>`). Each packet is one XML document, one element per field in a fixed
// order, every value escaped. Values are texts already in the packet's units; the helpers
// below give the units the programs expect.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kelp::link {

inline constexpr const char* kBroadcastApp = "KELP";

struct ContactPacket {
    std::string contestName, contestNr = "1", timestamp, myCall, operatorCall;
    std::string band;            // MHz: "3.5", "14"
    std::string rxFreq, txFreq;  // 10 Hz units
    std::string mode, call, countryPrefix, wpxPrefix, stationPrefix, continent;
    std::string snt, sntNr, rcv, rcvNr, gridSquare, exchange1, section, comment, qth, name;
    std::string power, miscText, zone, prec, ck;
    std::string isMultiplier1 = "0", isMultiplier2 = "0", isMultiplier3 = "0", points = "0";
    std::string radioNr = "1", roverLocation, radioInterfaced = "0", networkedCompNr = "0";
    std::string isOriginal = "True", netBiosName, isRunQso = "0", run1Run2 = "1", contactType;
    std::string stationName, id, isClaimedQso = "True", oldCall;
};

struct ContactDeletePacket {
    std::string timestamp, call, contestNr = "1", stationName, id;
};

struct RadioPacket {
    std::string stationName, radioNr = "1", freq, txFreq, mode, opCall, isRunning = "False";
    std::string focusEntry = "0", antenna = "0", rotors, focusRadioNr = "1", isStereo = "False";
    std::string isSplit = "False", activeRadioNr = "1", isTransmitting = "False";
    std::string functionKeyCaption, radioName, isConnected = "False";
};

struct SpotPacket {
    std::string stationName, dxCall;
    std::string frequency;  // kHz with one decimal: "14025.4"
    std::string spotterCall, timestamp, action = "add", mode, comment, status;
};

// `replace`: a changed QSO (`<contactreplace>`), else an added one (`<contactinfo>`).
std::string EncodeContact(const ContactPacket& packet, bool replace);
std::string EncodeContactDelete(const ContactDeletePacket& packet);
std::string EncodeRadio(const RadioPacket& packet);
std::string EncodeSpot(const SpotPacket& packet);

// The text as XML character data: the five markup characters as entities, control
// characters left out (XML cannot carry them), and every byte that is not part of a valid
// UTF-8 sequence as "?".
std::string XmlEscape(std::string_view text);

// A frequency in Hz as 10 Hz units, rounded: 14025340 -> "1402534".
std::string TenHzText(std::int64_t hz);
// A frequency in Hz as kHz with one decimal, rounded: 14025340 -> "14025.3".
std::string KhzText(std::int64_t hz);
// "YYYY-MM-DD HH:MM:SS".
std::string TimestampText(const platform::DateTime& at);
std::string TrueFalse(bool value);

}  // namespace kelp::link

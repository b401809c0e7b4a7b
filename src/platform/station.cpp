/*
 * Builds and checks the texts a station shares: stream names, messages that open with the sender's
 * position, and claim keys. The functions keep no state; ReadSharedMessage undoes SharedMessage
 * for one-digit positions.
 */
#include "platform/station.h"

#include <cctype>
#include <string>

namespace kelp::platform {

namespace {

bool NameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

}  // namespace

std::string StationStreamName(std::string_view name) {
    std::string stream = "KELP_";
    for (const char c : name) {
        if (!NameCharacter(c)) {
            stream += '_';
        } else {
            stream += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return stream;
}

std::string SharedMessage(int position, std::string_view text) {
    return std::to_string(position) + " " + std::string(text);
}

std::optional<StationShared> ReadSharedMessage(std::string_view message, int own) {
    // The position must be a single digit: "3 abc" gives position 3 and "abc", "12 abc" is
    // rejected, and "3 " is accepted with an empty text.
    if (message.size() < 2 || message[1] != ' ') return std::nullopt;
    const int position = message[0] - '0';
    if (position < 1 || position > kStationMaxPositions || position == own) return std::nullopt;
    if (message.size() - 2 > kStationMaxShared) return std::nullopt;
    return StationShared{position, std::string(message.substr(2))};
}

bool ValidClaimKey(std::string_view key) {
    if (key.empty() || key.front() == '.' || key.back() == '.') return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Reading one past i stays in range, because the last character is already known not to be
        // a dot.
        if (key[i] == '.' && key[i + 1] == '.') return false;
        if (key[i] != '.' && !NameCharacter(key[i])) return false;
    }
    return true;
}

}  // namespace kelp::platform

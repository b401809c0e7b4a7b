#include "rules/points_table.h"

#include <optional>
#include <string>

#include "platform/platform.h"

namespace kelp::rules {

namespace {

constexpr std::size_t kRowsRead = 7;
constexpr std::size_t kLineRead = 70;
constexpr std::size_t kFieldsPerRow = 7;
constexpr std::size_t kDigitsPerField = 2;

// One field: its first two characters as a number. Only digits count, so a field that is
// empty or not a number leaves the entry as it is.
std::optional<std::uint8_t> FieldPoints(std::string_view field) {
    field = field.substr(0, kDigitsPerField);
    if (field.empty()) return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return static_cast<std::uint8_t>(value);
}

void ReadRow(QsoPointsRow& row, std::string_view line) {
    line = line.substr(0, kLineRead);
    std::size_t position = 0;
    for (std::size_t zone = 1; zone <= kFieldsPerRow && position < line.size(); ++zone) {
        std::size_t end = line.find(' ', position);
        if (end == std::string_view::npos) end = line.size();
        if (auto points = FieldPoints(line.substr(position, end - position))) row[zone] = *points;
        position = end + 1;
    }
}

}  // namespace

QsoPointsRow QsoPointsOfZone(std::string_view pointsText, int ownZone) {
    QsoPointsRow row = kBuiltInQsoPoints;
    if (ownZone < 1 || static_cast<std::size_t>(ownZone) > kRowsRead) return row;
    const auto lines = platform::SplitLines(pointsText);
    if (lines.size() >= static_cast<std::size_t>(ownZone)) ReadRow(row, lines[ownZone - 1u]);
    return row;
}

}  // namespace kelp::rules

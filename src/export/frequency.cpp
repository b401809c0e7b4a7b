/*
 * Reads the side file into a list with one entry per line, looked up by position, where 0 means
 * unknown from the parser through to the kHz fallback.
 */
#include "export/frequency.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace kelp::exports {

namespace {

// The lower edge of bands 1..6 in kHz.
constexpr std::int64_t kLowerEdgeKhz[] = {0, 1800, 3500, 7000, 14000, 21000, 28000};

}  // namespace

FrequencyList ReadFrequencies(std::string_view sideFileText) {
    FrequencyList list;
    for (const std::string& line : platform::SplitLines(sideFileText)) {
        const std::size_t end = line.find_last_not_of(" \t");
        const std::string text = end == std::string::npos ? "" : line.substr(0, end + 1);
        // The twelve-digit limit keeps std::stoll from overflowing; a sign, a decimal point or a
        // leading blank makes the line count as unknown.
        const bool number =
            !text.empty() && text.size() <= 12 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        list.push_back(number ? std::stoll(text) : 0);
    }
    return list;
}

std::int64_t FrequencyOfQso(const FrequencyList& list, std::size_t index) {
    return index < list.size() ? list[index] : 0;
}

std::int64_t FrequencyKhz(std::int64_t hz, int band) {
    // Whole kHz, cut off and not rounded: 14025900 Hz gives 14025.
    if (hz > 0) return hz / 1000;
    // The clamp keeps the index inside the table, so band 0 gives 1800.
    return kLowerEdgeKhz[std::clamp(band, 1, 6)];
}

}  // namespace kelp::exports

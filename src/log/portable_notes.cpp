#include "log/portable_notes.h"

#include <charconv>

#include "scoring/analysis.h"

namespace kelp::log {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string PortableNote(const Program& p) {
    const auto& taught = p.scoring.PortableTaught;
    if (taught.call.empty()) return {};
    return taught.call.Str() + " " + std::to_string(taught.oblast);
}

std::string LearnPortableNote(Program& p, std::string_view note, std::string_view call) {
    note = Trimmed(note);
    const std::size_t blank = note.rfind(' ');
    if (blank == std::string_view::npos) return {};
    const std::string_view taughtCall = Trimmed(note.substr(0, blank));
    const std::string_view number = note.substr(blank + 1);
    unsigned oblast = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), oblast);
    if (error != std::errc() || end != number.data() + number.size() ||
        oblast > scoring::kOblastUnknown || taughtCall != Trimmed(call))
        return {};
    scoring::AppendException(p, taughtCall, static_cast<std::uint8_t>(oblast));
    return std::string(note);
}

}  // namespace kelp::log

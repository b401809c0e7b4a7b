#include "log/station_copy.h"

#include <charconv>

#include "log/log_file.h"

namespace kelp::log {

namespace {

void AppendPrintable(std::string& line, std::string_view text, char lowest) {
    for (char c : text) line += c >= lowest && c <= '~' ? c : '?';
}

}  // namespace

std::string StationCopyName(const Program& p) {
    return LogBaseName(p) + ".stn";
}

std::string StationCopyLine(const platform::StationEvent& event) {
    std::string line = std::to_string(event.sequence);
    line += ' ';
    AppendPrintable(line, event.id.empty() ? std::string_view("?") : event.id, '!');
    line += ' ';
    AppendPrintable(line, event.payload, ' ');
    line += '\n';
    return line;
}

std::vector<platform::StationEvent> ReadStationCopy(std::string_view text) {
    std::vector<platform::StationEvent> events;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) break;  // the last line, cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        platform::StationEvent event;
        const auto [rest, error] =
            std::from_chars(line.data(), line.data() + line.size(), event.sequence);
        const std::string_view after(rest,
                                     static_cast<std::size_t>(line.data() + line.size() - rest));
        const std::size_t space = after.find(' ', 1);
        if (error != std::errc() || after.size() < 2 || after[0] != ' ' ||
            space == std::string_view::npos)
            continue;
        event.id = after.substr(1, space - 1);
        event.payload = after.substr(space + 1);
        events.push_back(std::move(event));
    }
    return events;
}

void KeepStationCopy(Program& p, const std::vector<platform::StationEvent>& arrived) {
    auto& st = p.station;
    if (arrived.empty()) return;
    // From the last event that starts the stream again (its sequence not above the one before)
    // the copy is written anew; the first events of a run always start it again.
    std::size_t from = 0;
    bool anew = st.CopySequence == 0;
    std::uint64_t last = st.CopySequence;
    for (std::size_t i = 0; i < arrived.size(); ++i) {
        if (last > 0 && arrived[i].sequence <= last) {
            from = i;
            anew = true;
        }
        last = arrived[i].sequence;
    }
    st.CopySequence = last;
    if (!anew && !st.CopyWhole) return;  // waits for the stream to be read again
    std::string text;
    for (std::size_t i = from; i < arrived.size(); ++i) text += StationCopyLine(arrived[i]);
    const std::string name = StationCopyName(p);
    const int error = anew ? p.files().ReplaceAtomic(name, text) : p.files().Append(name, text);
    st.CopyWhole = error == 0;
    // A copy with a hole is no copy: none is better than one that lacks events.
    if (error != 0) p.files().Erase(name);
}

}  // namespace kelp::log

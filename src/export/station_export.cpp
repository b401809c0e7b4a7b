/*
 * Builds one log of a whole station out of one position's own files and the stream copy beside
 * them. ReadStationLog checks and reads the files, takes the station's name from the log's header
 * and hands the texts to MergeStationLog. That folds the stream's events into an ordered list of
 * QSOs and walks it, writing other positions' QSOs from their records and this position's from its
 * own log. Own QSOs the walk did not reach follow at the end.
 */
#include "export/station_export.h"

#include <unordered_map>

#include "log/station_copy.h"
#include "rules/periods.h"
#include "rules/qso_line.h"
#include "rules/station_fold.h"
#include "rules/station_serials.h"

namespace kelp::exports {

namespace {

constexpr std::string_view kStationTag = "Station  : ";

struct OwnQso {
    std::string line, frequency, portable;
    bool placed = false;
};

// The station's name as the positions give it: the own call of the header, cut to 10.
std::string StationName(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.rfind(kStationTag, 0) == 0) {
            // With spaces alone after the tag, find_last_not_of returns npos; npos + 1 is 0, so
            // the whole name is erased and ReadStationLog reports the header line as missing.
            std::string name = line.substr(kStationTag.size(), 10);
            name.erase(name.find_last_not_of(' ') + 1);
            return name;
        }
    return {};
}

std::uint16_t SerialOfLine(std::string_view line) {
    return rules::SerialOfExchange(rules::ReadQsoLine(line).sent);
}

}  // namespace

StationLog MergeStationLog(const OwnLogFiles& own, std::string_view copy, std::string_view station,
                           int position, int fallbackYear) {
    StationLog merged;
    const std::vector<std::string> lines = platform::SplitLines(own.log);
    const std::vector<std::string> ids = platform::SplitLines(own.ids);
    const std::vector<std::string> frequencies = platform::SplitLines(own.frequencies);
    const std::vector<std::string> notes = platform::SplitLines(own.portable);
    std::vector<OwnQso> qsos;
    std::unordered_map<std::string, std::size_t> byId;
    std::string year = std::to_string(fallbackYear);
    std::size_t lineNumber = 0;
    for (const std::string& line : lines) {
        if (!rules::IsQsoLine(line)) {
            merged.text += line + "\r\n";
            ++lineNumber;
            continue;
        }
        const std::size_t index = qsos.size();
        // Ids match QSO lines by their order among the QSOs, not by line number. Of two equal ids
        // emplace keeps the first; the second QSO, like one without an id, is placed at the end.
        if (index < ids.size()) byId.emplace(ids[index], index);
        if (index == 0) {
            const std::string date = rules::ReadQsoLine(line).date;
            if (date.size() == 11) year = date.substr(7);
        }
        qsos.push_back({line, index < frequencies.size() ? frequencies[index] : std::string(),
                        index < notes.size() ? notes[index] : std::string()});
    }
    merged.positionOfLine.assign(lineNumber + 1, 0);

    int carried = 0;  // new periods waiting for the next QSO placed
    // Each QSO enters the result through here, which keeps the text and the per-QSO lists in step.
    // Several waiting periods give one mark.
    const auto place = [&](int at, const std::string& line, const std::string& frequency,
                           const std::string& portable) {
        merged.text += line + "\r\n";
        merged.frequencies += frequency + "\r\n";
        merged.portableNotes.push_back(portable);
        merged.positionOfLine.push_back(at);
        merged.periodMarks.emplace_back(carried > 0 ? rules::kNewPeriodMark
                                                    : rules::kSamePeriodMark);
        merged.serials.push_back(SerialOfLine(line));
        carried = 0;
    };

    rules::StationFold fold;
    fold.station = std::string(station);
    for (const platform::StationEvent& event : log::ReadStationCopy(copy)) {
        std::string reason;
        if (rules::ApplyStationEvent(fold, event, reason) == rules::FoldOutcome::Refused)
            merged.refused.push_back(event.id + ": " + reason);
    }
    std::size_t nextPeriod = 0;
    for (std::size_t i = 0; i < fold.qsos.size(); ++i) {
        // `periods` holds indexes into `fold.qsos`. A start at a QSO that is not placed, such as a
        // deleted one, stays in `carried` and marks the next one placed.
        for (; nextPeriod < fold.periods.size() && fold.periods[nextPeriod] <= i; ++nextPeriod)
            ++carried;
        const rules::StationQso& q = fold.qsos[i];
        if (q.position != position) {
            if (!q.deleted)
                place(q.position, rules::LineOfRecord(q.record, year), q.frequency, q.portable);
            continue;
        }
        // This position's own QSOs are as its log has them, wherever the stream holds them.
        const auto found = byId.find(q.qsoId);
        if (found == byId.end() || qsos[found->second].placed) continue;
        qsos[found->second].placed = true;
        const OwnQso& ownQso = qsos[found->second];
        place(position, ownQso.line, ownQso.frequency, ownQso.portable);
    }
    // Starts beyond the stream's last QSO go to the first own QSO left over; with none left they
    // are dropped.
    carried += static_cast<int>(fold.periods.size() - nextPeriod);
    for (OwnQso& q : qsos)
        if (!q.placed) place(position, q.line, q.frequency, q.portable);
    return merged;
}

std::string StationCopyOfLog(const std::string& logName) {
    const std::string_view ending = ".log";
    std::string base = logName;
    if (base.size() > ending.size() && base.ends_with(ending))
        base.resize(base.size() - ending.size());
    return base + ".stn";
}

std::string ReadStationLog(platform::Files& files, const std::string& logName,
                           const link::StationOptions& options, int fallbackYear, StationLog& out) {
    if (!options.enabled)
        return "Options.ini has no [station] section: this folder is no position of a station";
    const std::string copyName = StationCopyOfLog(logName);
    const std::string base = copyName.substr(0, copyName.size() - 4);
    if (!files.Exists(copyName))
        return copyName +
               ": no copy of the station's stream (it is kept while KELP runs here "
               "with the station's engine)";
    std::string log, ids, frequencies, portable, copy;
    const std::pair<std::string, std::string*> reads[] = {{logName, &log},
                                                          {copyName, &copy},
                                                          {base + ".qid", &ids},
                                                          {base + ".frq", &frequencies},
                                                          {base + ".prt", &portable}};
    for (const auto& [name, text] : reads) {
        // Side files may be absent: their texts stay empty and the merge uses empty values. The
        // log and the copy are not skipped, so failing to read either ends with an error.
        if (name != logName && name != copyName && !files.Exists(name)) continue;
        if (int error = files.ReadAll(name, *text))
            return name + ": cannot read: " + platform::ErrorText(error);
    }
    const std::string station = StationName(platform::SplitLines(log));
    if (station.empty()) return logName + ": the header has no \"Station  : \" line";
    // `out` changes here alone, after the checks have passed. The views handed over point at the
    // local strings, which live until the merge has returned.
    out = MergeStationLog({log, ids, frequencies, portable}, copy, station, options.position,
                          fallbackYear);
    return {};
}

}  // namespace kelp::exports

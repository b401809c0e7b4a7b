// The partial-check list over every call the station knows of. The worked table's calls are
// looked up through two indexes built from it when it has changed (the calls worked in this
// contest, and the stations data), MASTER.SCP through its own; the table's records give the
// marks (worked on this band, known) of the calls listed.
#include "scoring/partial_check.h"

#include <algorithm>

#include "platform/text.h"
#include "rules/call_index.h"
#include "rules/worked.h"
#include "ui/screen.h"

namespace kelp::scoring {

namespace {

using namespace ui::colour;  // NOLINT: the colour names

using rules::CallIndex;
using rules::kKnownMark;
using rules::kQraMark;
using rules::WorkedRecord;
constexpr std::size_t kCallLength = rules::kWorkedCallLength;
constexpr std::size_t kShortestForOneEdit = 3;

// The colour of each kind of call in the list, on the blue pane.
constexpr std::uint8_t kDupeColour = kLightRed;           // worked on this band in this period
constexpr std::uint8_t kWorkedColour = kLightGreen;       // worked in this contest
constexpr std::uint8_t kElsewhereColour = kLightMagenta;  // worked only at other positions
constexpr std::uint8_t kStationsColour = kLightGrey;      // Stns.dta
constexpr std::uint8_t kScpColour = kLightCyan;           // MASTER.SCP
constexpr std::uint8_t kOneEditColour = kYellow;          // one edit away from the typed call

std::string_view Trimmed(std::string_view call) {
    while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    return call;
}

std::string_view CallOf(const WorkedRecord& r) {
    return Trimmed(rules::CallOf(r));
}

// A record logging added, or a known one whose station has been worked.
bool IsWorked(const WorkedRecord& r) {
    return r[kKnownMark] != '*' || r[kQraMark] == '+';
}

std::vector<std::string> SortedDistinct(std::vector<std::string> calls) {
    std::sort(calls.begin(), calls.end());
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    return calls;
}

void IndexTable(Program& p) {
    auto& k = p.scoring.Known;
    const auto& table = p.scoring.WorkedTable;
    if (k.IndexedAt == p.scoring.TableChanges && k.IndexedSize == table.size()) return;
    std::vector<std::string> worked, stations;
    for (const WorkedRecord& r : table) {
        const std::string_view call = CallOf(r);
        if (call.empty()) continue;
        if (IsWorked(r)) worked.emplace_back(call);
        if (r[kKnownMark] == '*') stations.emplace_back(call);
    }
    worked = SortedDistinct(std::move(worked));
    k.workedCount = worked.size();
    k.worked.Rebuild(std::move(worked));
    k.stations = CallIndex(SortedDistinct(std::move(stations)));
    k.IndexedAt = p.scoring.TableChanges;
    k.IndexedSize = table.size();
}

void IndexScp(ui::KnownCalls& k) {
    if (k.scpText.empty()) return;
    k.scp = CallIndex(rules::ParseScp(k.scpText));
    k.scpText = std::string();
}

struct List {
    std::vector<ListedCall> calls;
    std::size_t limit;
    bool Full() const { return calls.size() >= limit; }
    bool Add(std::string_view call, std::uint8_t colour) {
        calls.push_back({platform::PaddedTo(call, kCallLength), colour});
        return !Full();
    }
};

// The calls one edit away from the typed call, from every source, that do not contain it
// (those are listed already).
std::vector<std::string> OneEditAway(const ui::KnownCalls& k, std::string_view typed) {
    std::vector<std::string> near = k.worked.OneEditAway(typed);
    for (const CallIndex* index : {&k.stations, &k.scp})
        for (const std::uint32_t id : index->OneEditAway(typed)) near.emplace_back(index->Call(id));
    std::erase_if(near,
                  [&](const std::string& call) { return call.find(typed) != std::string::npos; });
    return SortedDistinct(std::move(near));
}

}  // namespace

std::vector<ListedCall> PartialCheckList(Program& p, std::string_view typedText,
                                         std::size_t limit) {
    const std::string_view typed = Trimmed(typedText);
    List list{{}, limit};
    if (typed.size() < 2 || limit == 0) return list.calls;
    IndexTable(p);
    IndexScp(p.scoring.Known);
    const ui::KnownCalls& k = p.scoring.Known;
    const auto& table = p.scoring.WorkedTable;
    const int band = p.setup.Band;

    k.worked.ForEachContaining(typed, [&](std::string_view call) {
        std::size_t at = 0;
        const bool dupe =
            rules::FindWorked(p.scoring, call, at) && rules::WorkedOnBand(table[at], band);
        if (dupe) return list.Add(call, kDupeColour);
        const bool elsewhere = p.station.Active && !p.station.OwnCalls.contains(std::string(call));
        return list.Add(call, elsewhere ? kElsewhereColour : kWorkedColour);
    });
    // Every record of a known call: a call given twice in the stations data is listed twice.
    if (!list.Full())
        k.stations.ForEachContaining(typed, [&](std::uint32_t id) {
            const std::string_view call = k.stations.Call(id);
            if (k.worked.Has(call)) return true;
            std::size_t at = 0;
            rules::FindWorked(p.scoring, call, at);
            for (; at < table.size() && CallOf(table[at]) == call; ++at)
                if (!list.Add(call, kStationsColour)) return false;
            return true;
        });
    if (!list.Full())
        k.scp.ForEachContaining(typed, [&](std::uint32_t id) {
            const std::string_view call = k.scp.Call(id);
            if (k.worked.Has(call) || k.stations.Has(call)) return true;
            return list.Add(call, kScpColour);
        });

    // With only the stations data, the list is what it always was.
    const bool onlyStations = k.workedCount == 0 && k.scp.size() == 0;
    if (onlyStations || list.Full() || typed.size() < kShortestForOneEdit) return list.calls;
    if (k.worked.Has(typed) || k.stations.Has(typed) || k.scp.Has(typed)) return list.calls;
    for (const std::string& call : OneEditAway(k, typed))
        if (!list.Add(call, kOneEditColour)) break;
    return list.calls;
}

void LoadScpCalls(Program& p) {
    const std::string name = p.options.calls.scp;
    std::string contents;
    if (const int error = p.files().ReadAll(name, contents)) {
        if (platform::CannotOpen(error)) return;
        throw ProgramExit{1, "I/O error " + std::to_string(error) + " reading " + name + ": " +
                                 platform::ErrorText(error)};
    }
    // Told once: the file is indexed later, at the first look-up.
    if (const rules::ScpSkipped skipped = rules::SkippedScpLines(contents); skipped.lines > 0) {
        const bool one = skipped.lines == 1;
        ui::ShowNotice(p,
                       std::string(name.substr(0, 24)) + ": " + std::to_string(skipped.lines) +
                           (one ? " LINE IS NOT A CALL SIGN" : " LINES ARE NOT CALL SIGNS"),
                       (one ? "It is line " : "The first is line ") +
                           std::to_string(skipped.firstLine) + " (a call: letters, digits, \"/\").",
                       one ? "It is left out of the partial check."
                           : "They are left out of the partial check.",
                       false);
    }
    p.scoring.Known.scpText = std::move(contents);
}

// The indexes stay current: the call joins the worked calls. Indexes already out of date are
// rebuilt when next needed anyway.
void NoteLoggedCall(Program& p, std::string_view call10) {
    auto& k = p.scoring.Known;
    const std::size_t size = p.scoring.WorkedTable.size();
    if (k.IndexedAt != p.scoring.TableChanges ||
        (size != k.IndexedSize && size != k.IndexedSize + 1))
        return;
    const std::string_view call = Trimmed(call10);
    if (!call.empty() && !k.worked.Has(call)) {
        k.worked.Add(call);
        ++k.workedCount;
    }
    k.IndexedSize = size;
}

}  // namespace kelp::scoring

/*
 * Makes rising hexadecimal ids for QSOs and queues log changes that carry them. The last id given
 * is held in the log state and seeded from the id list on first use. A queued change copies its id
 * from that list, so the id must be there first.
 */
#include "log/log_changes.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "log/side_file.h"

namespace kelp::log {

namespace {

constexpr int kIdDigits = 12;

// Blank, partly hexadecimal or overflowing text gives 0, which callers take as no id.
std::uint64_t IdValue(const std::string& id) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value, 16);
    return error == std::errc() && end == id.data() + id.size() ? value : 0;
}

std::uint64_t UtcSecond(Program& p) {
    const platform::DateTime now = p.clock().Now();
    using namespace std::chrono;
    const sys_days day{year{now.year} / month{static_cast<unsigned>(now.month)} /
                       static_cast<unsigned>(now.day)};
    const auto seconds = day.time_since_epoch() + hours{now.hour} + minutes{now.minute} +
                         std::chrono::seconds{now.second};
    // A time before 1970 gives 0, as a negative count would turn into a huge unsigned one.
    return static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, duration_cast<std::chrono::seconds>(seconds).count()));
}

std::uint64_t HighestId(const ui::SideFile& ids) {
    // The deleted QSO's id counts too, so no new QSO takes it.
    std::uint64_t highest = IdValue(ids.deleted);
    for (const std::string& id : ids.lines) highest = std::max(highest, IdValue(id));
    return highest;
}

}  // namespace

std::string NewQsoId(Program& p) {
    auto& log = p.log;
    if (log.LastQsoId == 0) log.LastQsoId = HighestId(log.Ids);
    // Ids rise even within one second or after the clock goes back: second 1700000000 gives
    // 0006553f1000, then 0006553f1001.
    log.LastQsoId = std::max(log.LastQsoId + 1, UtcSecond(p) * 16);
    char text[kIdDigits + 1];
    std::snprintf(text, sizeof text, "%012llx", static_cast<unsigned long long>(log.LastQsoId));
    return text;
}

void GiveMissingIds(Program& p) {
    auto& ids = p.log.Ids;
    // Resized even when no ids are made, to stay parallel to the QSO list.
    ids.lines.resize(p.log.QsoList.size());
    if (!p.log.FollowChanges) return;
    for (std::string& id : ids.lines)
        if (IdValue(id) == 0) id = NewQsoId(p);
}

void NoteLogChange(Program& p, ui::LogChange::Kind kind, std::size_t index, std::string before) {
    auto& log = p.log;
    if (!log.FollowChanges || index >= log.QsoList.size()) return;
    ui::LogChange change;
    change.kind = kind;
    change.index = index;
    change.id = index < log.Ids.lines.size() ? log.Ids.lines[index] : std::string();
    change.record = log.QsoList[index];
    change.before = std::move(before);
    log.Changes.push_back(std::move(change));
}

}  // namespace kelp::log

/*
 * Keeps the side files' lines in memory and brings the files on disk into step with them. A
 * rewrite replaces a file whole, while logging a QSO appends a single line where it can. Position
 * alone ties a line to its QSO, so a blank line still counts, and `stale` remembers that the disk
 * missed a write.
 */
#include "log/side_file.h"

#include <algorithm>

#include "log/log_file.h"
#include "log/open_log.h"
#include "platform/platform.h"

namespace kelp::log {

namespace {

// True for no lines at all as well, so an empty log creates no side file.
bool AllEmpty(const std::vector<std::string>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); });
}

std::string TextOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

std::string SideFileName(const Program& p, const SideFile& side) {
    return LogBaseName(p) + "." + side.extension;
}

std::array<SideFile*, 4> SideFiles(Program& p) {
    return {&p.log.Portable, &p.log.Frequency, &p.log.Periods, &p.log.Ids};
}

// Only a file that cannot be opened counts as having no lines; another read error ends the
// program.
std::vector<std::string> ReadSideFile(Program& p, const SideFile& side) {
    const std::string name = SideFileName(p, side);
    std::string contents;
    if (int error = p.files().ReadAll(name, contents)) {
        if (platform::CannotOpen(error)) return {};
        throw ProgramExit{1, FileErrorReport("Cannot read", name, error)};
    }
    return platform::SplitLines(contents);
}

void WriteSideFile(Program& p, SideFile& side) {
    const std::string name = SideFileName(p, side);
    // A file that exists is rewritten even when all its lines are empty, or its old text would
    // stay.
    if (AllEmpty(side.lines) && !p.files().Exists(name)) {
        side.stale = false;
        return;
    }
    if (int error = p.files().ReplaceAtomic(name, TextOf(side.lines)))
        throw ProgramExit{1, FileErrorReport("Cannot write", name, error)};
    side.stale = false;
}

void BackupSideFile(Program& p, const SideFile& side, std::string_view suffix) {
    const std::string name = SideFileName(p, side);
    if (!p.files().Exists(name)) return;
    const std::string backup = name + std::string(suffix);
    if (int error = p.files().LinkBackup(name, backup))
        throw ProgramExit{1, FileErrorReport("Cannot keep the backup of", name, error)};
}

void AppendSideLine(Program& p, SideFile& side, std::string line) {
    const std::string name = SideFileName(p, side);
    side.lines.push_back(line);
    const bool exists = p.files().Exists(name);
    // Blank lines wait in memory until there is something to keep: after three blanks, a fourth
    // line "x" creates the file with all four, so "x" stands at its QSO's position.
    if (!exists && AllEmpty(side.lines)) return;
    // After a missed write an append would land one position too early, so the whole file is
    // written instead.
    const int error = side.stale || !exists ? p.files().ReplaceAtomic(name, TextOf(side.lines))
                                            : p.files().AppendSync(name, line + "\r\n");
    side.stale = error != 0;
}

void DropLastSideLine(SideFile& side) {
    // Cleared first, so that a line dropped earlier cannot come back with another QSO.
    side.deleted.clear();
    if (side.lines.empty()) return;
    side.deleted = std::move(side.lines.back());
    side.lines.pop_back();
}

void RestoreSideLine(SideFile& side) {
    // Adds a line even when none was kept; the empty one holds the QSO's place.
    side.lines.push_back(std::move(side.deleted));
    side.deleted.clear();
}

void EraseSideLine(SideFile& side, std::size_t index) {
    if (index < side.lines.size())
        side.lines.erase(side.lines.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace kelp::log

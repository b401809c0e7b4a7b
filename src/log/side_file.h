#pragma once
// Side files beside the log: "<base>.<extension>", one line per QSO line of the log, matched by
// position, for what the log has no column for. They share the log's durability: the line of a
// QSO is synced before the QSO's line is appended to the log; every rewrite of the log rewrites
// them atomically, after keeping the old file as "<name>.old"; the start-up keeps the file as
// "<name>.bak" beside the log's ".bak"; delete and undelete take a QSO's line with the QSO, and
// the editor's deletion of a QSO takes its line; a temporary file left by a crash is removed
// with the log's own at the next start.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/program.h"

namespace kelp::log {

using ui::SideFile;

std::string SideFileName(const Program& p, const SideFile& side);
// Every side file of the log, for what they all share.
std::array<SideFile*, 4> SideFiles(Program& p);

// The lines of the file as it stands (none when there is no file).
std::vector<std::string> ReadSideFile(Program& p, const SideFile& side);
// Writes the file whole from `side.lines`, atomically; a file that does not exist and would
// hold only empty lines is not created. An I/O error ends the program with a report.
void WriteSideFile(Program& p, SideFile& side);
// Keeps a copy of the file as "<name><suffix>" (".bak", ".old"), when there is a file.
void BackupSideFile(Program& p, const SideFile& side, std::string_view suffix);
// The line of the QSO being logged, before its line goes into the log: appended and synced
// (the file written whole when it missed a write or is to be created). A failed write is
// made good by the next one, or by the next rewrite.
void AppendSideLine(Program& p, SideFile& side, std::string line);
// Delete and undelete of the last QSO: its line leaves with it and comes back with it.
void DropLastSideLine(SideFile& side);
void RestoreSideLine(SideFile& side);
// The editor removed the QSO at `index` (0-based): its line goes too, so the lines after it
// stay with their QSOs.
void EraseSideLine(SideFile& side, std::size_t index);

}  // namespace kelp::log

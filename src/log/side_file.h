#pragma once
// Side files: data the log line has no column for, kept beside the log as `<base>.<ext>` with
// one line per QSO record, matched by position. Each is as durable as the log: the line of a new
// QSO is appended and synced right after the QSO line, the whole file is written atomically
// after the start-up replay and with every rewrite (editor, delete, undelete), and it gets the
// log's ".bak" and ".old" copies as `<base>.<ext>.bak` and `<base>.<ext>.old`.
// The side files in use are those in LogState::SideFiles; with none, nothing here touches a
// file.
#include <string>

#include "ui/program.h"

namespace kelp::log {

std::string SideFileName(const Program& p, const ui::SideFile& file);

// At the start of a session, before the log is replayed: the ".bak" copy of every side file that
// exists, and its lines read into memory.
void OpenSideFiles(Program& p);
// After the replay: each side file gets exactly one line per QSO record (missing lines empty,
// extra lines dropped) and is written whole.
void FitSideFiles(Program& p);
// After a QSO record was added and its log line written: each side file takes its `pending`
// line (then empty again) for the new record.
void AppendSideLines(Program& p);
// With every rewrite of the log: the ".old" copy of each side file, then the file written
// whole from memory.
void RewriteSideFiles(Program& p);

// The QSO list changes: the record at `index` (0-based) removed by the editor; the last one
// removed for undelete; the removed one put back as the newest.
void EraseSideLines(Program& p, std::size_t index);
void DeleteLastSideLines(Program& p);
void UndeleteSideLines(Program& p);

}  // namespace kelp::log

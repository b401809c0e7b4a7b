#pragma once
// The QSOs' ids and the queue of the log's changes, for the programs that follow the log. Both
// are kept only while something follows it (LogState::FollowChanges); without that no id is made
// and the id file is never written.
#include <cstddef>
#include <string>

#include "ui/program.h"

namespace kelp::log {

// The id of a QSO being logged: 12 hexadecimal digits, each above every id before it and at
// least the UTC second of now times 16, so that ids keep rising across restarts.
std::string NewQsoId(Program& p);
// At start: every QSO without an id (a log begun while nothing followed it) is given one.
void GiveMissingIds(Program& p);
// Queues a change of the QSO at `index` with its id and record; for a delete, called while the
// QSO is still in the list.
void NoteLogChange(Program& p, ui::LogChange::Kind kind, std::size_t index,
                   std::string before = {});

}  // namespace kelp::log

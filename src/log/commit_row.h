#pragma once
// Committing one row of the log editor to its QSO list record.
#include <cstddef>
#include <string>
#include <string_view>

#include "ui/program.h"

namespace kelp::log {

struct CommittedRow {
    bool deleted = false;  // the row's call was blank (or sorted before "1"): the QSO is gone
    std::string sent;      // the sent exchange read from the row, padded to 5
};

// Reads the edited row text as words (band, mode, time, call, sent, received), completes the
// received number and writes the result into QSO list record `record` (1-based, at most
// QsoCount), or removes that record when the call is blank. The points are left to the
// rewrite of the log.
CommittedRow CommitRow(Program& p, std::string_view rowText, std::size_t record);

}  // namespace kelp::log

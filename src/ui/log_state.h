#pragma once
// The log records: the in-memory list of logged QSOs, the award texts of the QSO being logged,
// the previous QSO's band, the QSO kept for undelete and the append-failure state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bounded_text.h"
#include "rules/worked.h"

namespace kelp::ui {

struct LogState {
    // One record per QSO, at most 53 characters, laid out as the QSO list record. No ceiling.
    std::vector<std::string> QsoList;
    // QSO points, QRA points, zone points, oblast code of the QSO being scored.
    rules::PointTexts PointTexts;
    std::uint8_t LastBand = 0;  // 0 = none
    std::string DeletedQso;     // empty = nothing to undelete
    // Set when appending a QSO line failed; the next append or rewrite carries the QSO.
    bool AppendFailed = false;

    std::size_t QsoCount() const { return QsoList.size(); }
};

}  // namespace kelp::ui

#pragma once
// The partial-check list: the calls containing the typed text, from the calls worked in this
// contest, the stations data (Stns.dta) and MASTER.SCP, each in its own colour; and when the
// typed call is in none of them, the calls one edit away from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/program.h"

namespace kelp::scoring {

struct ListedCall {
    std::string call;     // as the table holds it: blank-padded to 10
    std::uint8_t colour;  // text colour on the blue pane
};

// At most `limit` calls for the typed text (two characters or more), in the order they are
// listed: worked calls, stations data, MASTER.SCP, then the calls one edit away.
std::vector<ListedCall> PartialCheckList(Program& p, std::string_view typed, std::size_t limit);

// Reads MASTER.SCP (or the file Options.ini [calls] scp names, from the options already read)
// from the contest folder; without it there are no such calls. Lines that are not call signs
// are left out and told once, in a notice with their count and the first one's number.
void LoadScpCalls(Program& p);

// A QSO with this call was just logged live and the table holds its record.
void NoteLoggedCall(Program& p, std::string_view call10);

}  // namespace kelp::scoring

#include "operating/key_table.h"

#include <cstdint>

#include "keyer/morse.h"
#include "scoring/analysis.h"
#include "ui/entry.h"

namespace kelp::operating {

namespace {

using namespace ui;  // NOLINT: the entry line's handlers fill most of the table

template <std::uint8_t kCommand>
void Queue(Program& p) {
    QueueCommand(p, kCommand);
}

void ToggleSoundHandler(Program& p) {
    keyer::ToggleSound(p);
}
void StopKeyHandler(Program& p) {
    keyer::StopKey(p);
}

// Leaving the call field analyses a call of three or more characters first.
void SwitchFieldHandler(Program& p) {
    if (p.entry.ActiveField != 2 && p.entry.CallField.size() > 2) scoring::AnalyseCall(p);
    SwitchField(p);
}

struct TableEntry {
    std::uint8_t first, last;
    KeyHandler handler;
};

// Plain keys and their handlers; every other code does nothing.
const TableEntry kKeyTable[] = {
    {8, 8, DeleteBeforeCursor},    {9, 9, SwitchFieldHandler}, {13, 13, Queue<20>},
    {19, 19, ToggleSoundHandler},  {23, 23, ClearEntry},       {27, 27, StopKeyHandler},
    {32, 32, SwitchFieldHandler},  {34, 34, Queue<14>},        {43, 43, Queue<11>},
    {44, 44, Queue<14>},           {45, 45, Queue<12>},        {47, 47, InsertCallCharacter},
    {48, 57, InsertCharacter},     {61, 61, Queue<11>},        {63, 63, InsertCallCharacter},
    {65, 90, InsertCallCharacter}, {92, 92, Queue<13>},        {95, 95, Queue<12>},
    {124, 124, Queue<13>},
};

}  // namespace

void FillKeyHandlerTable(Program& p) {
    p.keyHandlers.fill(ui::NoOperation);
    for (const auto& e : kKeyTable)
        for (int code = e.first; code <= e.last; ++code) p.keyHandlers[code] = e.handler;
}

}  // namespace kelp::operating

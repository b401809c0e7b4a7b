#pragma once
// The entry line: running the key handler table, the editing operations, the entry state and
// the cursor. The table itself is filled by the top layer.
#include <cstdint>

#include "ui/program.h"

namespace kelp::ui {

// Runs the table entry of an (upper-cased) code with CurrentKey set to it.
void RunKeyHandler(Program& p, std::uint8_t code);

// Handlers.
void NoOperation(Program& p);
void DeleteBeforeCursor(Program& p);
// From the number field back to the call field, or on to the number field. The key table
// analyses a call of three or more characters before it leaves the call field.
void SwitchField(Program& p);
void ClearEntry(Program& p);
void InsertCallCharacter(Program& p);
void InsertCharacter(Program& p);
void QueueCommand(Program& p, std::uint8_t command);

// Editing operations of the hot keys. Del in the call field changes the call: the hot key then
// shows the dupe information again.
void DeleteAtCursor(Program& p);
void ClearActiveField(Program& p);
void CursorHome(Program& p);
void CursorLeft(Program& p);
void CursorRight(Program& p);
void CursorEnd(Program& p);

// (call entered) + 2 (number entered) + 4 x CqMode.
int EntryState(const Program& p);
void PlaceCursor(Program& p);
// Selects the number window (37,21)-(42,21) and redraws NumberField there.
void RedrawNumberField(Program& p);
// Selects the call window (20,21)-(30,21) and redraws CallField there.
void RedrawCallField(Program& p);

}  // namespace kelp::ui

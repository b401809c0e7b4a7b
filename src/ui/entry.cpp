/*
 * Edits the two-field entry line, call and number, one keystroke at a time: RunKeyHandler stores
 * the code in CurrentKey, and the handler it takes from the table changes the field text and
 * redraws it. CursorColumn counts from 1, so column n edits index n - 1. Several handlers draw in
 * whatever window is selected, which therefore has to be the active field's; PlaceCursor selects
 * it.
 */
#include "ui/entry.h"

#include "ui/screen.h"

namespace kelp::ui {

namespace {

constexpr int kRow = 21;
// One cell wider than the ten characters of CallField, so the cursor has a place after the last
// one.
constexpr int kCallLeft = 20, kCallRight = 30;
constexpr int kNumberLeft = 37, kNumberRight = 42;

void SelectCallWindow(Program& p) {
    p.screen().Window(kCallLeft, kRow, kCallRight, kRow);
}
void SelectNumberWindow(Program& p) {
    p.screen().Window(kNumberLeft, kRow, kNumberRight, kRow);
}

// Clears the current window and writes the text from its first cell.
void Redraw(Program& p, std::string_view text) {
    p.screen().ClrScr();
    p.screen().Write(text);
}

void PutCursor(Program& p) {
    p.screen().GotoXY(p.entry.CursorColumn, 1);
}

std::size_t ActiveLength(const Program& p) {
    return p.entry.ActiveField == 1 ? p.entry.CallField.size() : p.entry.NumberField.size();
}

}  // namespace

void NoOperation(Program& p) {
    (void)p;
}

void RunKeyHandler(Program& p, std::uint8_t code) {
    p.console.CurrentKey = code;
    p.keyHandlers[code](p);
}

void QueueCommand(Program& p, std::uint8_t command) {
    p.console.PendingCommand = command;
}

void InsertCallCharacter(Program& p) {
    auto& e = p.entry;
    // Column 10 still takes the tenth character; at column 11 the cursor stands after a full
    // field.
    if (e.ActiveField != 1 || e.CursorColumn > 10) return;
    e.CallField.Insert(e.CursorColumn - 1u, static_cast<char>(p.console.CurrentKey));
    ++e.CursorColumn;
    Redraw(p, e.CallField.View());
    p.console.EntryChanged = 1;
}

void InsertCharacter(Program& p) {
    auto& e = p.entry;
    if (e.ActiveField == 1) {
        InsertCallCharacter(p);
        return;
    }
    if (e.CursorColumn > 5) return;
    e.NumberField.Insert(e.CursorColumn - 1u, static_cast<char>(p.console.CurrentKey));
    ++e.CursorColumn;
    SelectNumberWindow(p);
    Redraw(p, e.NumberField.View());
    PutCursor(p);
}

void DeleteBeforeCursor(Program& p) {
    auto& e = p.entry;
    if (e.ActiveField == 1) {
        if (e.CursorColumn > 1) {
            // Stepping back first gives the right index: from column 3 it goes to 2 and erases
            // index 1, the second character.
            --e.CursorColumn;
            e.CallField.Erase(e.CursorColumn - 1u);
            Redraw(p, e.CallField.View());
            p.console.EntryChanged = 1;
        }
    } else if (e.CursorColumn > 1) {
        --e.CursorColumn;
        e.NumberField.Erase(e.CursorColumn - 1u);
        Redraw(p, e.NumberField.View());
    } else {
        // At the start of the number field nothing is erased; the cursor moves to the end of the
        // call.
        e.ActiveField = 1;
        e.CursorColumn = static_cast<std::uint8_t>(e.CallField.size() + 1);
        SelectCallWindow(p);
    }
    PutCursor(p);
}

void DeleteAtCursor(Program& p) {
    auto& e = p.entry;
    if (e.ActiveField == 1) {
        e.CallField.Erase(e.CursorColumn - 1u);
        Redraw(p, e.CallField.View());
    } else {
        e.NumberField.Erase(e.CursorColumn - 1u);
        Redraw(p, e.NumberField.View());
        PutCursor(p);
    }
}

void SwitchField(Program& p) {
    auto& e = p.entry;
    if (e.ActiveField == 2) {
        e.ActiveField = 1;
        e.CursorColumn = static_cast<std::uint8_t>(e.CallField.size() + 1);
        SelectCallWindow(p);
        PutCursor(p);
        return;
    }
    e.ActiveField = 2;
    SelectNumberWindow(p);
    Redraw(p, e.NumberField.View());
    // Redraw has left the screen cursor after the last character, the column stored here, so
    // PutCursor is not needed.
    e.CursorColumn = static_cast<std::uint8_t>(e.NumberField.size() + 1);
}

void ClearEntry(Program& p) {
    auto& e = p.entry;
    e.CallField.Clear();
    e.NumberField.Clear();
    // Reaches column 53, past the number field's own 42, so text to its right goes too. The call
    // window is selected last to match ActiveField 1.
    p.screen().Window(37, kRow, 53, kRow);
    p.screen().ClrScr();
    SelectCallWindow(p);
    p.screen().ClrScr();
    e.ActiveField = 1;
    e.CursorColumn = 1;
    p.console.EntryChanged = 1;
}

void ClearActiveField(Program& p) {
    auto& e = p.entry;
    p.screen().ClrScr();
    e.CursorColumn = 1;
    if (e.ActiveField == 1) {
        e.CallField.Clear();
        p.console.EntryChanged = 1;
    } else {
        e.NumberField.Clear();
    }
}

void CursorHome(Program& p) {
    p.entry.CursorColumn = 1;
}

void CursorLeft(Program& p) {
    if (p.entry.CursorColumn >= 2) --p.entry.CursorColumn;
}

void CursorRight(Program& p) {
    // Stops one past the text: with three characters, column 3 moves to 4 and 4 stays.
    if (p.entry.CursorColumn <= ActiveLength(p)) ++p.entry.CursorColumn;
}

void CursorEnd(Program& p) {
    p.entry.CursorColumn = static_cast<std::uint8_t>(ActiveLength(p) + 1);
}

int EntryState(const Program& p) {
    return (p.entry.CallField.empty() ? 0 : 1) + (p.entry.NumberField.empty() ? 0 : 2) +
           4 * p.setup.CqMode;
}

void PlaceCursor(Program& p) {
    if (p.entry.ActiveField == 1)
        SelectCallWindow(p);
    else
        SelectNumberWindow(p);
    PutCursor(p);
}

// Leaves the number window selected even while the call field is active; PlaceCursor goes back to
// the active one.
void RedrawNumberField(Program& p) {
    SelectNumberWindow(p);
    Redraw(p, p.entry.NumberField.View());
}

void RedrawCallField(Program& p) {
    SelectCallWindow(p);
    Redraw(p, p.entry.CallField.View());
}

}  // namespace kelp::ui

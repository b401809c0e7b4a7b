#pragma once
// Pieces shared by the setup screens: the keys that end a screen, the one-line item drawer,
// the list chooser and the text editing keys. Used only inside the setup folder.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/keys.h"
#include "ui/program.h"

namespace kelp::setup::parts {

// Plain key codes.
constexpr std::uint8_t kBackspace = 8, kTab = 9, kCtrlEnter = 10, kEnter = 13, kEsc = 27;

// The arrow hint under a list label: up arrow, space, down arrow (code page 437).
constexpr std::string_view kArrows = "\x18 \x19";
constexpr std::string_view kPreviousSetupHint = "CTRL+ENTER for previous setup";

// Alt+X on a setup screen: the screen back to light grey on black, and the program ends at
// once; nothing is saved.
[[noreturn]] void EndAtOnce(Program& p);

// Raises ProgramExit when the key is Alt+X.
void EndOnAltX(Program& p, const ui::Key& key);

// Enough of the previous setup is known for the Ctrl+Enter shortcut on the later screens.
bool PreviousSetupKnown(const Program& p);

// Shows the previous-setup hint at (column, row) in light grey on black, or clears its place.
void ShowPreviousSetupHint(Program& p, int column, int row, bool shown);

// A label box in light grey on black over columns left..right of one row.
void ShowLabel(Program& p, int left, int right, int row, std::string_view label);

// One item of a list over columns left..right of a row: the current one black on light grey,
// the others light grey on black; `chosen` draws it white on black (the screen was left).
enum class ItemLook { Other, Current, Chosen };
void ShowItem(Program& p, int left, int right, int row, std::string_view text, ItemLook look);

// Parks the cursor in a one-cell black window.
void HideCursor(Program& p, int column, int row);

// What the Ctrl+Enter shortcut needs: on the Station screen exactly the configuration file's
// three items, on the later screens the previous setup (5 or more items).
enum class Needs { Nothing, ConfigurationItems, PreviousSetup };

// A key that ends a screen: plain code or extended scan code, the step it sets, and what it
// needs to be known.
struct ExitKey {
    std::uint8_t code;
    bool extended;
    std::uint8_t step;
    Needs needs;
};
// The step a key sets, or `ownStep` when it is not one of the exits (or its condition fails).
std::uint8_t StepOfKey(const Program& p, const ui::Key& key, std::span<const ExitKey> exits,
                       std::uint8_t ownStep);

// Moves of a list chooser, bound to extended keys.
enum class Move { First, Last, Previous, Next };
struct MoveKey {
    std::uint8_t scan;
    Move move;
};

// A vertical list of one-line items, one per row from `firstRow`.
struct ChoiceList {
    int left, right, firstRow;
    std::span<const std::string_view> items;
    std::span<const MoveKey> moves;
    std::span<const ExitKey> exits;
    int cursorColumn, cursorRow;  // where the cursor is hidden
};
// Draws the list and lets the operator move through it while `SetupStep` holds `ownStep`;
// `value` (1-based) follows every move. A value outside the list starts at the first item.
void RunChoice(Program& p, const ChoiceList& list, std::uint8_t& value, std::uint8_t ownStep);

// The common text editing keys. `cursor` is 0-based, at most the text's length. Returns true
// when the key was one of them (consumed, even if it changed nothing).
template <std::size_t N>
bool EditText(BoundedText<N>& text, std::size_t& cursor, const ui::Key& key,
              bool (*permitted)(std::uint8_t)) {
    namespace scan = ui::scan;
    if (key.extended) {
        switch (key.code) {
            case scan::kDel:
                text.Erase(cursor);
                return true;
            case scan::kLeft:
                if (cursor > 0) --cursor;
                return true;
            case scan::kRight:
                if (cursor < text.size()) ++cursor;
                return true;
            case scan::kHome:
                cursor = 0;
                return true;
            case scan::kEnd:
                cursor = text.size();
                return true;
            default:
                return false;
        }
    }
    if (key.code == kBackspace) {
        if (cursor > 0) text.Erase(--cursor);
        return true;
    }
    if (key.code == kEsc) {
        text.Clear();
        cursor = 0;
        return true;
    }
    if (!permitted(key.code)) return false;
    // A full text loses its last character; at the very end nothing more goes in.
    if (cursor < N) {
        text.Insert(cursor, static_cast<char>(key.code));
        ++cursor;
    }
    return true;
}

}  // namespace kelp::setup::parts

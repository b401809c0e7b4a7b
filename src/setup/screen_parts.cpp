/*
 * Draws the small boxes of the setup screens and turns keys into list moves or into the next setup
 * step. RunChoice draws through ShowItem, then reads keys for as long as SetupStep holds the
 * caller's own step; a key that is no move goes to StepOfKey, whose answer becomes the new step.
 * Alt+X leaves by throwing ProgramExit, so callers get no return from it.
 */
#include "setup/screen_parts.h"

#include "ui/screen.h"

namespace kelp::setup::parts {

void EndAtOnce(Program& p) {
    ui::ResetScreen(p);
    throw ProgramExit{0, {}};
}

void EndOnAltX(Program& p, const ui::Key& key) {
    if (key.IsExtended(ui::scan::kAltX)) EndAtOnce(p);
}

bool PreviousSetupKnown(const Program& p) {
    // KELP.ini counts at most 3 items (own call, logging mode, CW port), so reading that file
    // alone does not reach 5.
    return p.setupScreens.KnownItems >= 5;
}

void ShowPreviousSetupHint(Program& p, int column, int row, bool shown) {
    // One cell wider than the text: a one-row window scrolls when its last cell is written.
    ui::ScreenBox(p, column, row, column + static_cast<int>(kPreviousSetupHint.size()), row, 0, 7);
    if (shown) p.screen().Write(kPreviousSetupHint);
}

void ShowLabel(Program& p, int left, int right, int row, std::string_view label) {
    ui::ScreenBox(p, left, row, right, row, 0, 7);
    p.screen().Write(label);
}

void ShowItem(Program& p, int left, int right, int row, std::string_view text, ItemLook look) {
    struct Colours {
        int background, foreground;
    };
    // Indexed by ItemLook, so the rows must keep the order Other, Current, Chosen.
    constexpr Colours kLooks[] = {{0, 7}, {7, 0}, {0, 15}};
    const Colours c = kLooks[static_cast<int>(look)];
    ui::ScreenBox(p, left, row, right, row, c.background, c.foreground);
    // Short of the last cell, which would scroll the one-row window.
    p.screen().Write(text.substr(0, static_cast<std::size_t>(right - left)));
}

void HideCursor(Program& p, int column, int row) {
    ui::ScreenBox(p, column, row, column, row, 0, 0);
}

std::uint8_t StepOfKey(const Program& p, const ui::Key& key, std::span<const ExitKey> exits,
                       std::uint8_t ownStep) {
    for (const ExitKey& e : exits) {
        if (e.code != key.code || e.extended != key.extended) continue;
        // A failed condition passes over the entry; with no other match the result is ownStep, and
        // the caller's loop goes on as if the key had not been pressed.
        if (e.needs == Needs::PreviousSetup && !PreviousSetupKnown(p)) continue;
        if (e.needs == Needs::ConfigurationItems && p.setupScreens.KnownItems != 3) continue;
        return e.step;
    }
    return ownStep;
}

void RunChoice(Program& p, const ChoiceList& list, std::uint8_t& value, std::uint8_t ownStep) {
    const int count = static_cast<int>(list.items.size());
    // The correction is written back to the caller at once, even if no move follows.
    if (value < 1 || value > count) value = 1;
    int index = value;
    auto draw = [&](int i, ItemLook look) {
        ShowItem(p, list.left, list.right, list.firstRow + i - 1,
                 list.items[static_cast<std::size_t>(i - 1)], look);
    };
    for (int i = 1; i <= count; ++i) draw(i, i == index ? ItemLook::Current : ItemLook::Other);
    while (p.setupScreens.SetupStep == ownStep) {
        HideCursor(p, list.cursorColumn, list.cursorRow);
        const ui::Key key = ui::ReadKey(p);
        EndOnAltX(p, key);
        const int old = index;
        bool moved = false;
        for (const MoveKey& m : list.moves) {
            if (!key.IsExtended(m.scan)) continue;
            moved = true;
            switch (m.move) {
                case Move::First:
                    index = 1;
                    break;
                case Move::Last:
                    index = count;
                    break;
                case Move::Previous:
                    // With 13 items, Previous on item 1 gives 13.
                    index = index == 1 ? count : index - 1;
                    break;
                case Move::Next:
                    index = index == count ? 1 : index + 1;
                    break;
            }
            break;
        }
        if (moved) {
            value = static_cast<std::uint8_t>(index);
            // The old row goes first: when the move leads nowhere (Home on item 1) both calls hit
            // the same row, and it must end up highlighted.
            draw(old, ItemLook::Other);
            draw(index, ItemLook::Current);
            continue;
        }
        p.setupScreens.SetupStep = StepOfKey(p, key, list.exits, ownStep);
    }
}

}  // namespace kelp::setup::parts

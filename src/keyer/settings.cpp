/*
 * Runs the small on-screen editors for the keyer's settings and the message texts. Each editor
 * opens a box, loops on ReadKey until a closing key, and the prompts then finish through
 * EndPrompt, which puts back the half-baud indicator. The prompts change p.setup in memory, while
 * EditMessages also rewrites Texts.lst. That editor works on a copy of one slot at a time, so the
 * copy must be stored before the Ins slot and the file are built from the slots.
 */
#include "keyer/settings.h"

#include <array>
#include <string>

#include "keyer/morse.h"
#include "scoring/displays.h"
#include "scoring/worked.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::keyer {

namespace {

using ui::Key;
namespace scan = ui::scan;

constexpr int kPromptRow = 21;

// Every prompt ends with the half-baud indicator (when on) and the resting colours.
void EndPrompt(Program& p) {
    // The prompts are drawn on the same row as the indicator and wipe it, so it has to be written
    // again after them.
    if (p.console.HalfBaud) {
        ui::ScreenBox(p, 56, kPromptRow, 79, kPromptRow, 0, 3);
        p.screen().Write("Half-baud sending");
    }
    ui::RestingColours(p);
}

using ui::ContestSetup;
struct Substitute {
    char digit;
    const char* allowed;
    // A pointer to member lets one editor change whichever of the three setup fields the digit
    // belongs to.
    char ContestSetup::*field;
};
// Each list of allowed characters includes the digit itself, so typing it turns the substitution
// off again.
constexpr std::array<Substitute, 3> kSubstitutes{{{'0', "0OT", &ContestSetup::ZeroSubstitute},
                                                  {'1', "1A", &ContestSetup::OneSubstitute},
                                                  {'9', "9N", &ContestSetup::NineSubstitute}}};

// The labels of the editor's rows: slots 1..10 at column 57, slots 11..14 and Ins at 56.
struct SlotLabel {
    int column;
    const char* text;
};
constexpr std::array<SlotLabel, 15> kSlotLabels{{{57, "F1"},
                                                 {57, "F2"},
                                                 {57, "F3"},
                                                 {57, "F4"},
                                                 {57, "F5"},
                                                 {57, "F6"},
                                                 {57, "F7"},
                                                 {57, "F8"},
                                                 {57, "F9"},
                                                 {57, "F10"},
                                                 {56, " +"},
                                                 {56, " -"},
                                                 {56, " \\"},
                                                 {56, " ~"},
                                                 {56, "Ins"}}};

// Texts.lst line prefixes of slots 1..14.
constexpr std::array<const char*, 14> kFilePrefixes{
    "F1:  ", "F2:  ", "F3:  ", "F4:  ", "F5:  ", "F6:  ",  "F7:  ",
    "F8:  ", "F9:  ", "F10: ", " + : ", " - : ", " \\ : ", " ~ : "};

// Letters pass in upper case only; a lower-case code is refused here, as is punctuation other than
// the signs listed.
bool MessageCharacter(std::uint8_t k) {
    return k == ' ' || k == '#' || k == '$' || k == '+' || k == '-' || k == '/' ||
           (k >= '0' && k <= '9') || k == '?' || k == '@' || (k >= 'A' && k <= 'Z');
}

}  // namespace

void EditSubstitute(Program& p, char digit) {
    // A digit that is not in the table edits the entry for '0'.
    const Substitute* sub = &kSubstitutes[0];
    for (const auto& s : kSubstitutes)
        if (s.digit == digit) sub = &s;
    auto& s = p.screen();
    ui::ScreenBox(p, 55, kPromptRow, 79, kPromptRow, 7, 0);
    s.Write(std::string(" Send \"") + digit + "\" as \" \" (+Esc)");
    // A reference into the setup: an accepted key takes effect at once, and Esc closes the prompt
    // without putting the old value back.
    char& value = p.setup.*(sub->field);
    for (;;) {
        // Screen column 69 is column 15 of a box that starts at 55, the blank between the second
        // pair of quotes.
        s.GotoXY(69 - 55 + 1, 1);
        s.Write(value);
        s.GotoXY(69 - 55 + 1, 1);
        Key key = ui::ReadKey(p);
        if (!key.extended && (key.code == 13 || key.code == 27)) break;
        if (key.extended) continue;
        for (const char* a = sub->allowed; *a; ++a)
            if (key.code == static_cast<std::uint8_t>(*a)) value = *a;
    }
    ui::ScreenBox(p, 55, kPromptRow, 79, kPromptRow, 0, 3);
    EndPrompt(p);
}

void EditPttDelay(Program& p) {
    auto& s = p.screen();
    ui::ScreenBox(p, 56, kPromptRow, 79, kPromptRow, 0, 15);
    s.Write("  PTT delay =    Ms");
    // Two characters at most, so the delay stays within 0 to 99.
    BoundedText<2> text(std::to_string(p.setup.PttDelayMs));
    std::size_t cursor = text.size();
    constexpr int kGap = 70 - 56 + 1;
    for (;;) {
        s.GotoXY(kGap, 1);
        // Wipes columns 15 to 17, the room between '=' and "Ms", so a deleted digit does not stay
        // on screen.
        s.Write("   ");
        s.GotoXY(kGap, 1);
        s.Write(text.View());
        s.GotoXY(kGap + static_cast<int>(cursor), 1);
        Key key = ui::ReadKey(p);
        if (key.extended) {
            // Alt-X leaves as Enter and Esc do: the text as it stands is still taken over below.
            if (key.code == scan::kAltX) break;
            if (key.code == scan::kLeft && cursor > 0) --cursor;
            if (key.code == scan::kRight && cursor < text.size()) ++cursor;
            if (key.code == scan::kHome) cursor = 0;
            if (key.code == scan::kEnd) cursor = text.size();
            if (key.code == scan::kDel) text.Erase(cursor);
            continue;
        }
        if (key.code == 13 || key.code == 27) break;
        if (key.code == 8 && cursor > 0) text.Erase(--cursor);
        // Digits are inserted, not overwritten: with "5" and the cursor at its start, typing 1
        // gives 15. Once two digits stand, one must be deleted before another is accepted.
        if (key.code >= '0' && key.code <= '9' && text.size() < 2) {
            text.Insert(cursor++, static_cast<char>(key.code));
        }
    }
    // An emptied field means 0 and is caught first, because std::stoi throws on text without a
    // number.
    p.setup.PttDelayMs = text.empty() ? 0 : static_cast<std::uint8_t>(std::stoi(text.Str()));
    ui::ScreenBox(p, 56, kPromptRow, 79, kPromptRow, 0, 15);
    EndPrompt(p);
}

void EditAutoCqPause(Program& p) {
    auto& s = p.screen();
    ui::ScreenBox(p, 56, kPromptRow, 79, kPromptRow, 0, 15);
    s.Write("AUTO-CQ pause =   Sec");
    // The setting holds ten units per second, so 30 shows as 3. The division drops a remainder: 35
    // also shows as 3, and leaving the prompt stores 30 even if nothing was typed.
    int seconds = p.setup.AutoCqPause / 10;
    for (;;) {
        s.GotoXY(72 - 56 + 1, 1);
        s.Write(std::to_string(seconds) + " ");
        s.GotoXY(72 - 56 + 1, 1);
        Key key = ui::ReadKey(p);
        if (key.extended) {
            if (key.code == scan::kAltX) break;
            continue;
        }
        if (key.code == 13 || key.code == 27) break;
        // Zero is not accepted, so a typed pause is 1 to 9 seconds, stored as 10 to 90.
        if (key.code >= '1' && key.code <= '9') seconds = key.code - '0';
    }
    p.setup.AutoCqPause = static_cast<std::uint8_t>(seconds * 10);
    ui::ScreenBox(p, 56, kPromptRow, 79, kPromptRow, 0, 7);
    EndPrompt(p);
}

void EditSpeed(Program& p) {
    auto& s = p.screen();
    BoundedText<2> text(WpmLabel(p.setup.SpeedStep));
    // The cursor is either 0 or 1, since the figure has two digits at most.
    std::size_t cursor = 0;
    for (;;) {
        ui::ScreenBox(p, 73, 22, 75, 22, 0, 15);
        s.Write(text.View());
        s.GotoXY(static_cast<int>(cursor) + 1, 1);
        Key key = ui::ReadKey(p);
        if (key.extended) {
            if (key.code == scan::kAltS) break;
            if (key.code == scan::kHome || key.code == scan::kLeft) cursor = 0;
            if (key.code == scan::kEnd || key.code == scan::kRight) cursor = 1;
            if (key.code == scan::kDel) text.Erase(cursor);
            continue;
        }
        const std::uint8_t k = key.code;
        if (k == 13) break;
        // Esc does not discard typed digits; it brings back the current figure only when the text
        // is empty.
        if (k == 27) {
            if (text.empty()) text = WpmLabel(p.setup.SpeedStep);
            break;
        }
        // Backspace moves to the first digit without deleting, so that the next digit overwrites
        // it.
        if (k == 8) cursor = 0;
        if (k >= '0' && k <= '9') {
            // Typing overwrites and then stays on the second place: from "20", 3 gives "30" and 2
            // then gives "32". On an emptied field the digits are appended.
            if (cursor < text.size())
                text[cursor] = static_cast<char>(k);
            else
                text.Append(std::string(1, static_cast<char>(k)));
            cursor = 1;
        }
    }
    // Checks that the text is digits alone before std::stoi sees it; an empty text leaves the
    // speed step as it was.
    bool number = !text.empty();
    for (std::size_t i = 0; i < text.size(); ++i)
        number = number && text[i] >= '0' && text[i] <= '9';
    if (number) {
        int v = std::stoi(text.Str());
        // Brings the figure to one of the speeds looked up below: 3 becomes 6, 99 becomes 50, 27
        // becomes 26, while 7 and 9 stay. The possible results are 6 to 10 and the even figures 12
        // to 50, 25 values for 25 steps.
        if (v <= 5)
            v = 6;
        else if (v > 50)
            v = 50;
        else if (v >= 11 && v % 2 == 1)
            --v;
        for (int step = 1; step <= 25; ++step) {
            if (WpmLabel(step) == std::to_string(v)) {
                p.setup.SpeedStep = static_cast<std::uint8_t>(step);
                break;
            }
        }
    }
    // Direction 0 keeps the step and asks for the speed display to be drawn again where the
    // editor's box was.
    ChangeSpeed(p, 0);
    EndPrompt(p);
}

void ToggleHalfBaud(Program& p) {
    // The box is cleared before the switch is looked at, so turning half-baud off leaves the row
    // blank.
    ui::ScreenBox(p, 56, kPromptRow, 79, kPromptRow, 0, 3);
    p.console.HalfBaud ^= 1;
    if (p.console.HalfBaud) p.screen().Write("Half-baud sending");
}

void BuildInsSlot(Program& p) {
    auto& m = p.keyer.CwMessages;
    // A copy, not a link, so it must be built again whenever slot 5 or 2 changes. With "TU" in
    // slot 5 and "TEST" in slot 2 it becomes "TU TEST".
    m[15] = m[5].Str() + " " + m[2].Str();
}

// The 14 prefixes are all five characters long, so the texts line up in column 6. Ins is written
// as a fixed line because its text is derived from two slots.
std::string TextsFileText(const Program& p) {
    std::string out;
    for (int slot = 1; slot <= 14; ++slot)
        out += std::string(kFilePrefixes[slot - 1]) + p.keyer.CwMessages[slot].Str() + "\r\n";
    out += "Ins = F5 + F2\r\n";
    const std::string rule(54, '_');
    out += rule + "\r\n\r\n";
    out += "$ = Own CallSign,  @ = Other station,  # = Sent Number\r\n";
    out += rule + "\r\n";
    return out;
}

void EditMessages(Program& p) {
    auto& s = p.screen();
    auto& c = p.console;
    if (c.HelpShown) {
        c.HelpShown = 0;
        ui::RestoreHelpHint(p);
    }
    ui::ScreenBox(p, 55, 1, 80, 20, 7, 0);
    s.Write("  SENDING TEXTs EDITION:");
    ui::DrawFrame(p, 1, 2, 26, 18, 15);
    s.TextColor(0);
    s.GotoXY(1, 19);
    s.Write("      $ = Own Call,");
    s.GotoXY(1, 20);
    s.Write("  @ = Stn,  # = Sent Nr");
    for (int slot = 1; slot <= 15; ++slot) {
        // Turns a screen column into one of the box, which starts at 55: 57 becomes 3. Slot n
        // stands on row n + 2, so the 15 slots fill rows 3 to 17 inside the frame.
        s.GotoXY(kSlotLabels[slot - 1].column - 54, slot + 2);
        s.Write(kSlotLabels[slot - 1].text);
        s.GotoXY(61 - 54, slot + 2);
        s.Write(slot == 15 ? std::string("= F5 + F2") : p.keyer.CwMessages[slot].Str());
    }
    int slot = 1;
    BoundedText<18> text = p.keyer.CwMessages[1].View();
    std::size_t cursor = text.size();
    auto changeSlot = [&](int next) {
        // The old slot must be stored before the number changes, or the edited text would land in
        // the wrong slot.
        p.keyer.CwMessages[slot] = text.View();
        slot = next;
        text = p.keyer.CwMessages[slot].View();
        // The cursor keeps its column where it can: at 12, a move to a text of 5 characters puts
        // it at 5.
        if (cursor > text.size()) cursor = text.size();
    };
    for (;;) {
        // The window has 19 columns for at most 18 characters, which leaves a cell for the cursor
        // after a full text.
        s.Window(61, slot + 2, 79, slot + 2);
        s.ClrScr();
        s.Write(text.View());
        s.GotoXY(static_cast<int>(cursor) + 1, 1);
        Key key = ui::ReadKey(p);
        if (key.extended) {
            const std::uint8_t k = key.code;
            if (k == scan::kAltT || k == scan::kAltX) break;
            if (k == scan::kLeft && cursor > 0)
                --cursor;
            else if (k == scan::kRight && cursor < text.size())
                ++cursor;
            else if (k == scan::kHome)
                cursor = 0;
            else if (k == scan::kEnd)
                cursor = text.size();
            else if (k == scan::kDel)
                text.Erase(cursor);
            else if (k == scan::kUp && slot > 1)
                changeSlot(slot - 1);
            else if (k == scan::kDown && slot < 14)
                changeSlot(slot + 1);
            else if (k == scan::kPgUp || k == scan::kCtrlHome || k == scan::kCtrlPgUp)
                changeSlot(1);
            else if (k == scan::kPgDn || k == scan::kCtrlEnd || k == scan::kCtrlPgDn)
                changeSlot(14);
            continue;
        }
        const std::uint8_t k = key.code;
        // Esc, like Enter, Alt-T and Alt-X, keeps the edits; no key here restores the old texts.
        if (k == 13 || k == 27) break;
        if (k == 8 && cursor > 0)
            text.Erase(--cursor);
        else if (MessageCharacter(k) && text.size() < 18)
            text.Insert(cursor++, static_cast<char>(k));
    }
    // changeSlot stores a text only when moving away, so the slot still open is stored here,
    // before the Ins slot and the file are made from it.
    p.keyer.CwMessages[slot] = text.View();
    BuildInsSlot(p);
    // A write error ends the program through the exception, so the screen is put back only after
    // the file has been replaced.
    if (int error = p.files().ReplaceAtomic("Texts.lst", TextsFileText(p))) {
        throw ProgramExit{1, "Texts.lst: " + platform::ErrorText(error)};
    }
    c.HelpShown = 0;
    ui::RestoreHelpHint(p);
    c.RightPane = 2;
    scoring::ShowOblasts(p);
    scoring::ShowDupeInfo(p);
}

}  // namespace kelp::keyer

// The start-up banner, the welcome note and the text setup screens (Station, Name, E-mail,
// Address). The list screens are in choice_screens.cpp.
#include "setup/screens.h"

#include <string>
#include <string_view>
#include <vector>

#include "setup/screen_parts.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::setup {

namespace {

using ui::Key;
using namespace parts;

constexpr char kFullBlock = static_cast<char>(219);  // █

// The welcome note's organiser and log-submission address: an optional file of two lines.
constexpr const char* kOrganiserFile = "Organiser.txt";
constexpr std::string_view kDefaultOrganiser = "the contest committee";
// Exactly 15 characters, so it fills kAddressRoom without being cut.
constexpr std::string_view kDefaultAddress = "address not set";

// The welcome note is 28 columns wide; its last row must not reach the last column, or the
// window would scroll.
constexpr std::size_t kNoteWidth = 28;
// Its 10 characters enter the sum below; a longer text leaves less room for the address.
constexpr std::string_view kLogsTo = " Logs to: ";
constexpr std::size_t kAddressRoom = kNoteWidth - 1 - kLogsTo.size() - 2;  // 15, brackets aside

// A line of the organiser file made safe to show: control bytes become blanks, trailing
// blanks go.
std::string ShownText(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        // The cast matters where char is signed: bytes from 128 up would be negative there and be
        // blanked along with the control codes.
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

struct Organiser {
    std::string name{kDefaultOrganiser};
    std::string address{kDefaultAddress};
};

// The file is optional: when it is missing or unreadable the neutral defaults stand.
Organiser ReadOrganiser(Program& p) {
    Organiser o;
    std::string contents;
    if (p.files().ReadAll(kOrganiserFile, contents) != 0) return o;
    const std::vector<std::string> lines = platform::SplitLines(contents);
    // The two lines are judged separately: one that is absent, or blank after cleaning, keeps its
    // default while the other may still be taken.
    if (lines.size() > 0 && !ShownText(lines[0]).empty()) o.name = ShownText(lines[0]);
    if (lines.size() > 1 && !ShownText(lines[1]).empty()) o.address = ShownText(lines[1]);
    return o;
}

// --- text screens -------------------------------------------------------------------------

bool StationCharacter(std::uint8_t c) {
    // Lower case is refused, which is why the Station layout asks ReadKey for upper case.
    return c == ' ' || c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}
bool NameCharacter(std::uint8_t c) {
    return c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 241);
}
bool EmailCharacter(std::uint8_t c) {
    // Starts at 33, so a blank is refused.
    return c >= 33 && c <= 126;
}
bool AddressCharacter(std::uint8_t c) {
    // Like the other three tests it refuses codes below 32. It has to: EditText sees a key before
    // the exits do, and a permitted Tab or Enter would be typed into the text instead of ending
    // the field.
    return c >= 32 && c <= 254;
}

// A one-line text screen: the label box, the field, the keys that end it.
struct TextScreenLayout {
    int labelLeft;
    std::string_view label;
    int row;
    int fieldRight;  // the field starts at column 15
    bool upperCase;
    bool (*permitted)(std::uint8_t);
    std::span<const ExitKey> exits;
    int shortest;          // the text must be longer than this to leave (-1: no rule)
    int shortestShortcut;  // ... and longer than this for the Ctrl+Enter shortcut
};

constexpr int kFieldLeft = 15;

// The field being edited is black on light grey, the one left behind white on black.
template <std::size_t N>
void ShowField(Program& p, const TextScreenLayout& l, const BoundedText<N>& text, bool left) {
    if (left) {
        ui::ScreenBox(p, kFieldLeft, l.row, l.fieldRight, l.row, 0, 15);
    } else {
        ui::ScreenBox(p, kFieldLeft, l.row, l.fieldRight, l.row, 7, 0);
    }
    p.screen().Write(" ");
    p.screen().Write(text.View());
}

// Edits the caller's text in place while SetupStep holds ownStep. A key is offered to EditText
// first, then looked up among the exits, and an exit counts only if the text is long enough.
template <std::size_t N>
void RunTextScreen(Program& p, const TextScreenLayout& l, BoundedText<N>& text,
                   std::uint8_t ownStep) {
    ShowLabel(p, l.labelLeft, kFieldLeft - 1, l.row, l.label);
    // Editing starts behind the last character of a text already known.
    std::size_t cursor = text.size();
    while (p.setupScreens.SetupStep == ownStep) {
        ShowField(p, l, text, false);
        // Window columns count from 1 and the field opens with a blank, hence + 2: cursor 0 stands
        // in column 2.
        p.screen().GotoXY(static_cast<int>(cursor) + 2, 1);
        const Key key = ui::ReadKey(p, l.upperCase);
        EndOnAltX(p, key);
        if (EditText(text, cursor, key, l.permitted)) continue;
        const std::uint8_t next = StepOfKey(p, key, l.exits, ownStep);
        // Step 20 marks the Ctrl+Enter shortcut, which has its own length rule.
        const bool shortcut = next == 20;
        // The length must exceed the limit: for the Name screen (2 and 3) a text of 3 characters
        // may leave with Enter but needs 4 for the shortcut. The cast to int keeps the comparison
        // signed, so that -1 lets even an empty text pass.
        if (static_cast<int>(text.size()) <= (shortcut ? l.shortestShortcut : l.shortest)) continue;
        p.setupScreens.SetupStep = next;
    }
    ShowField(p, l, text, true);
}

// The shortcut here asks for exactly 3 known items, not the 5 of the later screens.
constexpr ExitKey kStationExits[] = {{kTab, false, 2, Needs::Nothing},
                                     {kEnter, false, 2, Needs::Nothing},
                                     {kCtrlEnter, false, 20, Needs::ConfigurationItems}};
constexpr ExitKey kNameExits[] = {{kTab, false, 4, Needs::Nothing},
                                  {kEnter, false, 4, Needs::Nothing},
                                  {kCtrlEnter, false, 20, Needs::PreviousSetup}};
constexpr ExitKey kEmailExits[] = {{kTab, false, 5, Needs::Nothing},
                                   {kEnter, false, 5, Needs::Nothing},
                                   {ui::scan::kShiftTab, true, 3, Needs::Nothing},
                                   {kCtrlEnter, false, 20, Needs::PreviousSetup}};

// --- address -------------------------------------------------------------------------------

constexpr int kAddressRow = 9;

// Draws all three lines in one window, with the same leading blank as the one-line fields.
void ShowAddressBlock(Program& p, bool left) {
    if (left) {
        ui::ScreenBox(p, kFieldLeft, kAddressRow, 80, kAddressRow + 2, 0, 15);
    } else {
        ui::ScreenBox(p, kFieldLeft, kAddressRow, 80, kAddressRow + 2, 7, 0);
    }
    for (int i = 0; i < 3; ++i) {
        p.screen().GotoXY(1, i + 1);
        p.screen().Write(" ");
        p.screen().Write(p.setup.AddressLines[i].View());
    }
}

}  // namespace

void ShowBanner(Program& p) {
    ui::ResetScreen(p);
    struct BannerLine {
        int stripe, colour;
        std::string text;
    };
    // For each row the stripe colour, the text colour and the text, whose leading blanks set it
    // off from the stripe.
    const BannerLine lines[] = {{15, 15, "   " + p.setup.ContestTitle.Str()},
                                {9, 11, "   VESTRA software"},
                                {12, 12, "   2002"}};
    auto& s = p.screen();
    for (int row = 0; row < 3; ++row) {
        s.GotoXY(1, row + 1);
        s.TextColor(lines[row].stripe);
        s.Write(std::string(12, kFullBlock));
        s.TextColor(lines[row].colour);
        s.Write(lines[row].text);
    }
}

void ShowWelcome(Program& p) {
    const Organiser o = ReadOrganiser(p);
    ui::ScreenBox(p, 53, 22, 80, 25, 0, 15);
    auto& s = p.screen();
    s.Write("GOOD LUCK IN THE CONTEST !");
    s.GotoXY(1, 2);
    // After "from " 23 characters are left for the name.
    s.Write(("from " + o.name).substr(0, kNoteWidth));
    s.GotoXY(1, 4);
    s.Write(kLogsTo);
    s.TextColor(11);
    // At its longest the row takes 10 + 1 + 15 + 1 = 27 of the 28 columns, leaving the last cell
    // free.
    s.Write("<" + o.address.substr(0, kAddressRoom) + ">");
}

void StationScreen(Program& p) {
    constexpr TextScreenLayout kStation{5, "Station:", 5, 28, true, StationCharacter, kStationExits,
                                        2, 2};
    auto& s = p.setupScreens;
    // A copy, because RunTextScreen changes OwnCall itself.
    const std::string onEntry = p.setup.OwnCall.Str();
    ShowPreviousSetupHint(p, 33, 5, s.KnownItems == 3);
    RunTextScreen(p, kStation, p.setup.OwnCall, 1);
    // The hint has done its work; left standing it would run on behind the own-zone prompt.
    ShowPreviousSetupHint(p, 33, 5, false);
    // The known items belong to the call that was stored. A different call drops them and goes on
    // to step 2, even if Ctrl+Enter had just set step 20. The texts are compared, so a call
    // altered and typed back again counts as unchanged.
    if (p.setup.OwnCall.View() != onEntry) {
        s.KnownItems = 0;
        s.SetupStep = 2;
    }
}

void NameScreen(Program& p) {
    constexpr TextScreenLayout kName{8, "Name:", 7, 80, false, NameCharacter, kNameExits, 2, 3};
    ShowPreviousSetupHint(p, 33, 12, PreviousSetupKnown(p));
    RunTextScreen(p, kName, p.setup.OperatorName, 3);
}

void EmailScreen(Program& p) {
    // With -1 for both limits an e-mail address may be left empty.
    constexpr TextScreenLayout kEmail{6,           "E-mail:", 8, 80, false, EmailCharacter,
                                      kEmailExits, -1,        -1};
    RunTextScreen(p, kEmail, p.setup.Email, 4);
}

// Edits three lines as step 5. Unlike the one-line screens it has its own loop, since Up, Down and
// Enter also move between lines.
void AddressScreen(Program& p) {
    namespace scan = ui::scan;
    auto& setup = p.setup;
    // A reference: assigning to it sets the shared step and so ends the loop.
    auto& step = p.setupScreens.SetupStep;
    ShowLabel(p, 5, 14, kAddressRow, "Address:");
    ShowAddressBlock(p, false);
    int line = 0;
    std::size_t cursor = setup.AddressLines[0].size();
    auto goToLine = [&](int to) {
        line = to;
        cursor = setup.AddressLines[line].size();
    };
    while (step == 5) {
        auto& text = setup.AddressLines[line];
        // Covers the current line alone, from column 16; the leading blank in column 15 stays
        // outside, so the cursor needs + 1 here and not + 2.
        ui::ScreenBox(p, kFieldLeft + 1, kAddressRow + line, 80, kAddressRow + line, 7, 0);
        p.screen().Write(text.View());
        p.screen().GotoXY(static_cast<int>(cursor) + 1, 1);
        const Key key = ui::ReadKey(p, false);
        EndOnAltX(p, key);
        if (key.IsExtended(scan::kUp)) {
            // The ends do not wrap: Up on the first line and Down on the third are ignored.
            if (line > 0) goToLine(line - 1);
        } else if (key.IsExtended(scan::kDown)) {
            if (line < 2) goToLine(line + 1);
        } else if (EditText(text, cursor, key, AddressCharacter)) {
        } else if (key.Is(kTab) || key.Is(kEnter)) {
            if (!text.empty() && line < 2) {
                goToLine(line + 1);
            } else if (!setup.AddressLines[0].empty() || !setup.Email.empty()) {
                // Reached when the first address line or the e-mail holds something; with both
                // empty the key does nothing.
                step = 6;
            }
        } else if (key.IsExtended(scan::kShiftTab)) {
            // Going back is allowed whatever has been filled in.
            step = 4;
        } else if (key.Is(kCtrlEnter) && PreviousSetupKnown(p)) {
            step = 20;
        }
    }
    ShowAddressBlock(p, true);
}

}  // namespace kelp::setup

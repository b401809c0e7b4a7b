/*
 * Checks the entry line before a QSO is taken, and steps or edits the band, the sent serial and
 * the sent exchange. The exchange is one zone digit followed by the serial, as in 3008 for zone 3
 * and serial 8. It is held both as text and as separate zone and serial values, so StepSerial and
 * EditSentExchange must keep these in agreement. Each change is drawn at once on the status line.
 */
#include "scoring/entry_check.h"

#include <string>

#include "rules/bands.h"
#include "scoring/station_serials.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::scoring {

namespace {

using ui::Key;
namespace scan = ui::scan;

// Colours by number.
using namespace ui::colour;  // NOLINT: the colour names

// The status line (row 21): band, mode, sent exchange and the entry warnings.
constexpr int kStatusRow = 21;
constexpr int kBandLeft = 4, kBandRight = 7;
// Six cells for five characters, so the cursor has a place behind a full exchange.
constexpr int kExchangeLeft = 31, kExchangeRight = 36;
constexpr int kWarningLeft = 43;

constexpr std::uint16_t kFirstSerial = 1, kLastSerial = 9999;
constexpr std::size_t kExchangeLength = 5;

constexpr std::uint8_t kBackspace = 8, kEnter = 13, kEsc = 27;

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A call is complete when it has more than two characters and, past its first character, at
// least one digit (or "?", a digit not yet copied) and one letter.
bool CallComplete(std::string_view call) {
    // This also makes sure there is a first character for substr to skip.
    if (call.size() <= 2) return false;
    bool digit = false, letter = false;
    // The first character does not count, so 9AB has no digit and is incomplete, while R1A passes.
    for (char c : call.substr(1)) {
        digit = digit || IsDigit(c) || c == '?';
        letter = letter || IsLetter(c);
    }
    return digit && letter;
}

// The right edge sets the width of the box: the callers leave one cell beyond their text, such as
// 8 cells for the 7 characters of " CALL? ".
void Warn(Program& p, int right, std::string_view text) {
    ui::ScreenBox(p, kWarningLeft, kStatusRow, right, kStatusRow, kRed, kYellow);
    p.screen().Write(text);
    ui::RestingColours(p);
}

// The serial as sent: at least three digits.
std::string SerialText(std::uint16_t serial) {
    std::string text = std::to_string(serial);
    // 7 becomes 007, while 1234 stays as it is.
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

// The leading digits of a serial text (an exchange restored from the configuration may hold
// anything); at most four digits, so never beyond 9999.
std::uint16_t SerialValue(std::string_view text) {
    std::uint16_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
    }
    return value;
}

char OwnZoneDigit(const Program& p) {
    // The text takes precedence over the number, so whoever changes the own zone must set both.
    if (!p.setup.OwnZoneText.empty()) return p.setup.OwnZoneText[0];
    return static_cast<char>('0' + p.setup.OwnZone);
}

void WriteExchange(Program& p, std::string_view text, int foreground) {
    ui::ScreenBox(p, kExchangeLeft, kStatusRow, kExchangeRight, kStatusRow, kLightGrey, foreground);
    p.screen().Write(text);
}

// The edit keys of the sent exchange. Each returns true when it asks to finish.
struct ExchangeEdit {
    BoundedText<kExchangeLength> text;
    std::size_t cursor = 1;  // 1-based; at most the length + 1
};

bool EditPlainKey(ExchangeEdit& edit, const BoundedText<kExchangeLength>& saved,
                  std::uint8_t code) {
    if (code == kBackspace) {
        // The cursor counts from 1 and Erase from 0: with the cursor at 4 it moves to 3 and the
        // character at index 2 goes.
        if (edit.cursor > 1) edit.text.Erase(--edit.cursor - 1);
    } else if (code == kEsc) {
        // Esc does not undo the edit: changed text is kept, and only an emptied field gets the
        // saved exchange back.
        if (edit.text.empty()) edit.text = saved.View();
        return true;
    } else if (IsDigit(static_cast<char>(code))) {
        // With the cursor behind the fifth character a digit is ignored.
        if (edit.cursor <= kExchangeLength) {
            edit.text.Insert(edit.cursor - 1, static_cast<char>(code));
            ++edit.cursor;
        }
    } else if (code == kEnter) {
        return true;
    }
    return false;
}

bool EditExtendedKey(ExchangeEdit& edit, std::uint8_t code) {
    switch (code) {
        case scan::kAltX:
        case scan::kAltN:
        case scan::kIns:
        case scan::kAltIns:
            // These keys only end the edit; which one was pressed is not passed on.
            return true;
        case scan::kHome:
            edit.cursor = 1;
            break;
        case scan::kLeft:
            if (edit.cursor > 1) --edit.cursor;
            break;
        case scan::kRight:
            // The cursor may go one place past the last character, where the next digit is
            // appended.
            if (edit.cursor <= edit.text.size()) ++edit.cursor;
            break;
        case scan::kEnd:
            edit.cursor = edit.text.size() + 1;
            break;
        case scan::kDel:
            edit.text.Erase(edit.cursor - 1);
            break;
        default:
            break;
    }
    return false;
}

}  // namespace

bool CheckEntry(Program& p) {
    const auto& e = p.entry;
    // The call is checked before the number, and the serial last, so only the first thing wanting
    // is shown.
    if (!CallComplete(e.CallField.View())) {
        Warn(p, kWarningLeft + 7, " CALL? ");
        return false;
    }
    if (e.NumberField.size() > 1) return CheckSentSerial(p);
    Warn(p, kWarningLeft + 6, " NR ? ");
    return false;
}

void StepBand(Program& p, int direction) {
    auto& band = p.setup.Band;
    const bool valid = band >= 1 && band <= 6;
    // Direction 2 goes up and 1 goes down, both wrapping: 6 up gives 1, and 1 down gives 6. A band
    // outside 1 to 6 enters at the same ends.
    if (direction == 2) band = valid && band < 6 ? band + 1 : 1;
    if (direction == 1) band = valid && band > 1 ? band - 1 : 6;
    ui::ScreenBox(p, kBandLeft, kStatusRow, kBandRight, kStatusRow, kLightGrey, kBlue);
    p.screen().Write(rules::BandName(band));
    p.console.CycleEnd = 1;
}

void StepSerial(Program& p, int step) {
    auto& serial = p.setup.SentSerial;
    // Clamping comes first, so the serial has at most four digits and the exchange at most five
    // characters.
    if (serial > kLastSerial) serial = kLastSerial;
    // Only the sign of the step counts; a step of 0 just rebuilds and redraws the exchange.
    if (step > 0 && serial < kLastSerial) ++serial;
    if (step < 0 && serial > kFirstSerial) --serial;
    std::string exchange(1, OwnZoneDigit(p));
    exchange += SerialText(serial);
    p.setup.SentExchange = exchange;
    WriteExchange(p, p.setup.SentExchange.View(), kBlue);
}

void ShowSentExchange(Program& p, std::string_view text, int foreground) {
    WriteExchange(p, text, foreground);
}

bool CheckSentSerial(Program& p) {
    if (StationSerialAvailable(p)) return true;
    Warn(p, kWarningLeft + 7, " NO NR ");
    ui::AlarmBeep(p, false);
    return false;
}

void EditSentExchange(Program& p) {
    // The keys work on a copy; the setup keeps the old exchange until the loop ends.
    ExchangeEdit edit;
    edit.text = p.setup.SentExchange.View();
    edit.cursor = edit.text.size() + 1;
    for (;;) {
        WriteExchange(p, edit.text.View(), kRed);
        p.screen().GotoXY(static_cast<int>(edit.cursor), 1);
        const Key key = ui::ReadKey(p);
        const bool finish = key.extended ? EditExtendedKey(edit, key.code)
                                         : EditPlainKey(edit, p.setup.SentExchange, key.code);
        // A finishing key is ignored while there are fewer than two characters, so a zone digit
        // and at least one serial digit are there below.
        if (finish && edit.text.size() >= 2) break;
    }
    std::string text = edit.text.Str();
    // The serial is filled up to three digits behind the zone: 25 becomes 2005 and 212 becomes
    // 2012.
    if (text.size() == 2) text.insert(1, "00");
    if (text.size() == 3) text.insert(1, "0");
    // A first digit outside 1 to 7 is replaced by the own zone, or by 2 if that is out of range
    // too: with own zone 3, 8012 becomes 3012.
    if (text[0] < '1' || text[0] > '7') {
        const bool known = p.setup.OwnZone >= 1 && p.setup.OwnZone <= 7;
        text[0] = static_cast<char>('0' + (known ? p.setup.OwnZone : 2));
    }
    p.setup.SentExchange = text;
    // Zone, zone text and serial are all taken from the corrected text, so the next StepSerial
    // builds on what was entered.
    p.setup.OwnZone = static_cast<std::uint8_t>(text[0] - '0');
    p.setup.OwnZoneText = text.substr(0, 1);
    p.setup.SentSerial = SerialValue(text.substr(1));
    p.screen().TextColor(kBlue);
}

}  // namespace kelp::scoring

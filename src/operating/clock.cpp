/*
 * Keeps the hour, minute, second and date texts of p.time and shows the time on row 21, either
 * from the computer's clock or as typed by hand. ClockTick compares the clock with the last values
 * stored and redraws what has moved. EditTime runs the minute and hour fields as key loops that
 * pass control to each other through a TimeEntry, then compares the result with the last logged
 * time to find a new hour or day. In both ways a new hour restarts the band-change count, and a
 * CycleEnd above 1 ends the typing loops.
 */
#include "operating/clock.h"

#include <array>
#include <string>

#include "log/editor.h"
#include "operating/help.h"
#include "operating/quit.h"
#include "scoring/displays.h"
#include "scoring/entry_check.h"
#include "scoring/worked.h"
#include "setup/config.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::operating {

using ui::Key;
namespace scan = ui::scan;

namespace {

// The blank first entry lets the month number 1 to 12 be the index. Each name is four characters
// with its dot, so month and day together make six.
constexpr std::array<const char*, 13> kMonths{"",     "JAN.", "FEB.", "MAR.", "APR.",
                                              "MAY.", "JUN.", "JUL.", "AUG.", "SEP.",
                                              "OCT.", "NOV.", "DEC."};

std::string TwoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// The window is three cells wide for a text of two, so the text does not reach its last cell.
// Hours stand at column 11, minutes at 14 and seconds at 17.
void WriteAt(Program& p, int column, std::string_view text) {
    p.screen().Window(column, 21, column + 2, 21);
    p.screen().Write(text);
}

// The band-change count starts again with a new hour.
void StartHourCount(Program& p) {
    p.log.LastBand = 0;
    p.scoring.BandChanges = -1;
}

// Tested before std::stoi, which throws when it finds no number. Empty text, signs and spaces are
// refused.
bool IsNumber(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// What EditHour and EditMinute share with EditTime.
struct TimeEntry {
    // Tells which field has the keys. It starts true, so typing begins with the minutes and the
    // hour is visited only on request.
    bool minuteField = true;
    // Counted from 1, so the character under it has index cursor - 1, and size + 1 is the place
    // after the text.
    int cursor = 1;
    bool done = false;
};

// The extended keys both time fields share; returns true when the key was one of them.
bool TimeFieldExtendedKey(Program& p, Key key, TimeEntry& t, bool minute) {
    auto& c = p.console;
    switch (key.code) {
        case scan::kAltE:
            // With an empty log there is nothing to edit, but the key still counts as handled.
            if (!p.log.QsoList.empty()) {
                log::EditLog(p);
                // The minute field goes on after the log editor, while the hour field sets
                // CycleEnd to 2 and so ends the whole time entry.
                if (minute)
                    ScreenBox(p, 14, 21, 15, 21, 7, 1);
                else
                    c.CycleEnd = 2;
            }
            return true;
        case scan::kAltO:
            ToggleOblasts(p);
            return true;
        case scan::kAltH:
            ToggleHelp(p);
            return true;
        case scan::kPgUp:
        case scan::kPgDn:
            PageHelp(p, key.code == scan::kPgDn);
            return true;
        case scan::kAltX:
            operating::ConfirmQuit(p);
            return true;
        case scan::kAltV:
        case scan::kAltF1:
            scoring::StepBand(p, 1);
            return true;
        case scan::kAltB:
        case scan::kAltF2:
            scoring::StepBand(p, 2);
            return true;
        default:
            (void)t;
            return false;
    }
}

// Runs until the hour is complete, which hands the keys back to the minutes, or until CycleEnd
// goes above 1. The hour is redrawn before each key.
void EditHour(Program& p, TimeEntry& t) {
    auto& hour = p.time.HourText;
    t.cursor = static_cast<int>(hour.size()) + 1;
    while (!t.minuteField && p.console.CycleEnd <= 1) {
        p.screen().Window(11, 21, 13, 21);
        p.screen().GotoXY(1, 1);
        p.screen().Write("  ");
        p.screen().GotoXY(1, 1);
        p.screen().Write(hour.View());
        p.screen().GotoXY(t.cursor, 1);
        Key key = ReadKey(p);
        p.console.CurrentKey = key.code;
        if (key.extended) {
            if (TimeFieldExtendedKey(p, key, t, false)) continue;
            if (key.code == scan::kLeft && t.cursor > 1)
                --t.cursor;
            else if (key.code == scan::kRight && t.cursor <= static_cast<int>(hour.size()))
                ++t.cursor;
            else if (key.code == scan::kDel)
                hour.Erase(static_cast<std::size_t>(t.cursor - 1));
            continue;
        }
        const std::uint8_t k = key.code;
        if (k == 8) {
            // The cursor steps back first: with "12" and cursor 3 it becomes 2, and index 1, the
            // "2", is erased.
            if (t.cursor > 1) hour.Erase(static_cast<std::size_t>(--t.cursor - 1));
        } else if (k == 9 || k == 13 || k == ' ') {
            // An empty hour cannot be left this way. A single digit is padded, "7" to "07",
            // because hours are later compared as text.
            if (!hour.empty()) {
                if (hour.size() == 1) hour = "0" + hour.Str();
                t.minuteField = true;
            }
        } else if (k == 27) {
            hour.Clear();
            t.cursor = 1;
        } else if (k >= '0' && k <= '3') {
            hour.Insert(static_cast<std::size_t>(t.cursor - 1), static_cast<char>(k));
            // The second digit completes the hour: "1" moves the cursor to 2, and "3" there gives
            // "13" and goes on to the minutes.
            if (t.cursor == 2)
                t.minuteField = true;
            else
                ++t.cursor;
        } else if (k >= '4' && k <= '9') {
            // The digits 4 to 9 fit only as the second digit after 0 or 1, so "19" can be typed
            // and "29" cannot.
            if (t.cursor == 2 && (hour[0] == '0' || hour[0] == '1')) {
                hour.Insert(1, static_cast<char>(k));
                t.minuteField = true;
            }
        } else if (k >= 58) {
            // 58 is the character after '9': letters beep, while punctuation below the digits is
            // ignored silently.
            Tone(p, 770, 50);
        }
    }
    // An hour past 23 wraps round: "27" becomes "03".
    if (hour.View() > std::string_view("23") && IsNumber(hour.View()))
        hour = TwoDigits(std::stoi(hour.Str()) % 24);
    p.screen().Window(11, 21, 13, 21);
    p.screen().GotoXY(1, 1);
    p.screen().Write(hour.View());
}

// Minutes that went back within the same hour carry the hour forward.
void HourCarry(Program& p) {
    auto& tm = p.time;
    // After 14:58, typing 03 with the hour still 14 makes it 15:03. From 23 the hour becomes 00,
    // on which EditTime asks for the date. An hour already changed by hand is left alone. Minutes
    // are compared as text, so both need two digits.
    if (tm.MinuteText.View() < tm.LastLogMinute.View() &&
        tm.HourText.View() == p.console.LastLogHour.View() && IsNumber(tm.HourText.View())) {
        tm.HourText = TwoDigits((std::stoi(tm.HourText.Str()) + 1) % 24);
        WriteAt(p, 11, tm.HourText.View());
        AlarmBeep(p, false);
    }
}

void EditMinute(Program& p, TimeEntry& t) {
    auto& minute = p.time.MinuteText;
    // Cleared on entry, as the field can be entered again after a visit to the hour.
    t.done = false;
    t.cursor = static_cast<int>(minute.size()) + 1;
    while (!t.done && t.minuteField && p.console.CycleEnd <= 1) {
        // Two cells are cleared, not the window: its third cell is the clock's second colon.
        p.screen().Window(14, 21, 16, 21);
        p.screen().GotoXY(1, 1);
        p.screen().Write("  ");
        p.screen().GotoXY(1, 1);
        p.screen().Write(minute.View());
        p.screen().GotoXY(t.cursor, 1);
        Key key = ReadKey(p);
        p.console.CurrentKey = key.code;
        if (key.extended) {
            if (TimeFieldExtendedKey(p, key, t, true)) continue;
            if (key.code == scan::kLeft && t.cursor > 1)
                --t.cursor;
            else if (key.code == scan::kRight && t.cursor <= static_cast<int>(minute.size()))
                ++t.cursor;
            else if (key.code == scan::kDel)
                minute.Erase(static_cast<std::size_t>(t.cursor - 1));
            continue;
        }
        const std::uint8_t k = key.code;
        if (k == 8) {
            // At the first cell there is nothing to erase, and the key goes back to the hour
            // instead.
            if (t.cursor > 1)
                minute.Erase(static_cast<std::size_t>(--t.cursor - 1));
            else
                t.minuteField = false;
        } else if (k == 9 || k == ' ' || k == 13) {
            // Leaving the field empty repeats the minute of the last logged time.
            if (minute.empty()) minute = p.time.LastLogMinute.View();
            if (minute.size() == 1) minute = "0" + minute.Str();
            WriteAt(p, 14, minute.View());
            HourCarry(p);
            t.done = true;
        } else if (k == 27) {
            minute.Clear();
            t.cursor = 1;
        } else if (k >= '0' && k <= '9') {
            minute.Insert(static_cast<std::size_t>(t.cursor - 1), static_cast<char>(k));
            // The second digit takes the cursor from 2 to 3 and finishes the entry without Enter.
            if (++t.cursor == 3) {
                WriteAt(p, 14, minute.View());
                HourCarry(p);
                t.done = true;
            }
        } else if (k >= 58) {
            Tone(p, 770, 50);
        }
    }
}

}  // namespace

void ClockTick(Program& p) {
    auto& tm = p.time;
    auto& c = p.console;
    // Read once, so hour, minute and second belong to the same moment.
    const platform::DateTime now = p.clock().Now();
    const int h = now.hour, m = now.minute, s = now.second;
    // While the transmitter is keyed (a message, the keyboard sender) the new hour waits for
    // the next tick after it: the NEW PERIOD question would hold PTT on until it is answered.
    const bool newHour = h != tm.LastHour && !p.keyer.PttHeld;
    if (newHour || c.ForceClockRedraw) {
        if (newHour) {
            // A smaller hour than the last means the day has turned, as from 23 to 0, or the clock
            // was set back; the date is taken anew only at hour 0.
            if (h < tm.LastHour) {
                if (OfferNewPeriod(p)) c.CycleEnd = 2;
                if (h == 0) DateFromClock(p);
            }
            StartHourCount(p);
            // Stored only here, so an hour held back by PTT is still new at a later tick.
            tm.LastHour = h;
        }
        scoring::ShowBandChanges(p);
        tm.HourText = TwoDigits(h);
        RestingColours(p);
        WriteAt(p, 11, tm.HourText.View());
    }
    if (m != tm.LastMinute || c.ForceClockRedraw) {
        // Only a new minute moves the rate on; a redraw within the minute keeps its counter.
        const bool newMinute = m != tm.LastMinute;
        tm.LastMinute = m;
        tm.MinuteText = TwoDigits(m);
        // Runs from 1 to 10 within each ten minutes: minute 37 gives 8, minute 40 gives 1.
        tm.MinuteSlot = static_cast<std::uint8_t>(m % 10 + 1);
        if (newMinute)
            scoring::ShowRate(p);
        else
            scoring::DrawRate(p);
        RestingColours(p);
        WriteAt(p, 14, tm.MinuteText.View());
        // Cleared in this second block because the hour block tests it too; cleared there, the
        // minutes would miss the redraw.
        c.ForceClockRedraw = 0;
    }
    EndBriefMessage(p);
    if (s != tm.LastSecond) {
        tm.LastSecond = s;
        tm.SecondText = TwoDigits(s);
        WriteAt(p, 17, tm.SecondText.View());
    }
    // The writes above move the cursor, so each tick ends by putting it back.
    PlaceCursor(p);
}

void DateFromClock(Program& p) {
    const platform::DateTime now = p.clock().Now();
    std::string year = std::to_string(now.year);
    // A year starting with 1 keeps its last two digits and moves to the 2000s: 1924 becomes 2024.
    if (!year.empty() && year[0] == '1' && year.size() >= 4) year = "20" + year.substr(2, 2);
    p.time.YearText = year;
    p.time.DateText =
        std::string(kMonths[static_cast<std::size_t>(now.month)]) + TwoDigits(now.day);
}

void EditDate(Program& p) {
    // The text is like "MAR.07.2024", 11 characters: month in columns 1 to 3, day in 5 and 6, year
    // in 8 to 11, dots in 4 and 7. The key tests below rely on these columns.
    BoundedText<11> text(p.time.DateText.Str() + "." + p.time.YearText.Str());
    const std::string saved = text.Str();
    auto& s = p.screen();
    ScreenBox(p, 57, 21, 64, 21, 4, 15);
    s.Write(" Date :");
    s.Window(65, 21, 77, 21);
    int cursor = 12;
    for (;;) {
        s.ClrScr();
        s.Write(text.View());
        s.GotoXY(cursor, 1);
        Key key = ReadKey(p);
        bool enter = false;
        auto insert = [&](char ch) {
            text.Insert(static_cast<std::size_t>(cursor - 1), ch);
            if (cursor < 12) ++cursor;
        };
        if (key.extended) {
            switch (key.code) {
                case scan::kAltX:
                    ResetScreen(p);
                    // Leaves by exception before anything is stored, so the date in p.time is
                    // unchanged.
                    throw ProgramExit{0, {}};
                case scan::kAltN:
                    enter = true;
                    break;
                case scan::kHome:
                    cursor = 1;
                    break;
                case scan::kLeft:
                    if (cursor > 1) --cursor;
                    break;
                case scan::kRight:
                    if (cursor <= static_cast<int>(text.size())) ++cursor;
                    break;
                case scan::kEnd:
                    cursor = static_cast<int>(text.size()) + 1;
                    break;
                case scan::kDel:
                    // Del passes over the dots, which hold the columns in place.
                    if (cursor <= static_cast<int>(text.size()) &&
                        text[static_cast<std::size_t>(cursor - 1)] != '.')
                        text.Erase(static_cast<std::size_t>(cursor - 1));
                    break;
                default:
                    break;
            }
        } else {
            const std::uint8_t k = key.code;
            if (k == 8) {
                if (cursor >= 2) {
                    // Backspace over a dot only moves the cursor.
                    if (text[static_cast<std::size_t>(cursor - 2)] != '.')
                        text.Erase(static_cast<std::size_t>(cursor - 2));
                    --cursor;
                }
            } else if (k == 27 || k == 13) {
                enter = true;
            } else if (k == ',' || k == '.') {
                // A comma serves as a dot, and either is taken only in the dots' own columns.
                if (cursor == 4 || cursor == 7) insert('.');
            } else if (k >= '0' && k <= '9') {
                if (cursor == 5 || cursor == 6 || (cursor >= 8 && cursor <= 11))
                    insert(static_cast<char>(k));
            } else if (k >= 'A' && k <= 'Z') {
                if (cursor <= 3) insert(static_cast<char>(k));
            }
        }
        // Enter, Esc and Alt+N all finish, but not before the text has its full 11 characters;
        // until then the loop goes on.
        if (enter && text.size() == 11) break;
    }
    std::string t = text.Str();
    const auto dot = t.find('.');
    if (dot != std::string::npos && dot + 2 < t.size() && t[dot + 1] != '0' && t[dot + 2] == '.')
        t.insert(dot + 1, "0");
    if (t.size() < 11) t = saved;
    // Characters 0 to 5 are the month and day, 7 to 10 the year; the dot between them is dropped.
    p.time.DateText = t.substr(0, 6);
    p.time.YearText = t.substr(7, 4);
    ScreenBox(p, 55, 21, 80, 21, 0, 1);
    s.TextBackground(7);
}

void EditTime(Program& p) {
    auto& tm = p.time;
    auto& c = p.console;
    // A value above 1 left from before would keep the loops below from starting.
    c.CycleEnd = 0;
    tm.HourText = c.LastLogHour.View();
    RestingColours(p);
    WriteAt(p, 11, tm.HourText.View());
    TimeEntry t;
    // Each field returns when it is finished or has passed the keys to the other, and minuteField
    // picks the next one.
    while (!t.done && c.CycleEnd <= 1) {
        if (t.minuteField)
            EditMinute(p, t);
        else
            EditHour(p, t);
    }
    // Reaching 00 from another hour means a new day. Later QSOs within hour 00 do not ask again.
    if (tm.HourText.View() == "00" && c.LastLogHour.View() != "00") EditDate(p);
    // As text, "" and "0" sort before "00", so a field left unfinished falls back to the last
    // logged value.
    if (tm.HourText.View() < std::string_view("00")) tm.HourText = c.LastLogHour.View();
    if (tm.MinuteText.View() < std::string_view("00")) tm.MinuteText = tm.LastLogMinute.View();
    const int minute = IsNumber(tm.MinuteText.View()) ? std::stoi(tm.MinuteText.Str()) : 0;
    if (tm.HourText.View() != c.LastLogHour.View()) {
        // Going from 12-23 to 00-11 is taken as passing midnight: 21 to 03 offers a new period, 09
        // to 10 does not.
        if (c.LastLogHour.View() > std::string_view("11") &&
            tm.HourText.View() < std::string_view("12")) {
            OfferNewPeriod(p);
        }
        StartHourCount(p);
        scoring::ShowBandChanges(p);
    }
    // Stored last, since the tests above need the previous hour.
    c.LastLogHour = tm.HourText.View();
    tm.LastMinute = minute;
    tm.LastLogMinute = tm.MinuteText.View();
}

}  // namespace kelp::operating

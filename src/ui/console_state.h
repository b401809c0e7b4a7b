#pragma once
// The records the console owns: the contest setup, the console state shared by the main loop,
// the key handlers, the clock and the keyer; the entry line; the time and date texts.
#include <cstdint>

#include "platform/bounded_text.h"

namespace kelp::ui {

enum : std::uint8_t { kModeCw = 1, kModeSb = 2 };
enum : std::uint8_t { kOperating = 1, kWritelog = 2 };
enum : std::uint8_t { kPortNone = 7 };
enum : std::uint8_t { kLynx = 0, kOrca = 1 };

// The settings of one run (stored ones in KELP.ini or the log header).
struct ContestSetup {
    BoundedText<10> OwnCall;
    std::uint8_t Band = 4;        // 1..6 = 1.8, 3.5, 7, 14, 21, 28 MHz
    std::uint8_t Mode = kModeSb;  // 1 CW, 2 SB
    std::uint8_t LoggingMode = kOperating;
    std::uint8_t CwPort = 1;    // 1..4 COM1..COM4, 5..6 LPT1..LPT2, 7 NONE
    std::uint8_t Power = 3;     // 1 HIGH POWER, 2 LOW POWER, 3 none
    std::uint8_t Category = 1;  // 1..13
    BoundedText<20> CategoryText;
    BoundedText<20> PowerText;
    BoundedText<64> OperatorName;
    BoundedText<64> Email;
    BoundedText<64> AddressLines[3];
    BoundedText<64> ContestTitle{"THE GRAND KELP CUP CW CONTEST"};
    BoundedText<5> SentExchange;
    std::uint16_t SentSerial = 0;  // 1..9999
    std::uint8_t OwnZone = 2;      // 1..7
    BoundedText<1> OwnZoneText{"2"};
    char ZeroSubstitute = 'T';
    char OneSubstitute = '1';
    char NineSubstitute = '9';
    std::uint8_t SpeedStep = 16;  // 1..25, 1 fastest
    std::uint8_t PttDelayMs = 25;
    std::uint8_t AutoCqPause = 30;  // seconds x 10
    std::uint8_t SendingStyle = kLynx;
    std::uint8_t CqMode = 0;  // 1 CQ, 0 search and pounce
};

struct ConsoleState {
    std::uint8_t CycleEnd = 3;  // 0 running; 1 end, keep entry; 2 end, clear; 3 log, then clear
    std::uint8_t EntryChanged = 0;
    std::uint8_t IsDupe = 0;
    std::uint8_t SoundOn = 1;
    std::uint8_t HalfBaud = 0;
    std::uint8_t StopSending = 1;
    std::uint8_t HelpShown = 0;
    std::uint8_t HelpOffset = 0;  // 0, 17 or 34; 51 for the cluster's page
    std::uint8_t AutoZone = 1;
    std::uint8_t RightPane = 2;  // 0 partial-check list; 1 oblasts covered; 2 oblast list shown
    std::uint8_t PendingCommand = 0;  // 0 none; 1..15 slot; 20 Enter
    std::uint8_t ForceClockRedraw = 1;
    // A brief message on the prompt row (ShowBriefMessage) is taken away by the clock at this
    // monotonic instant; 0: none shown.
    std::int64_t BriefMessageUntilUs = 0;
    std::uint8_t CurrentKey = 0;
    // Messages sent to the current station in this QSO cycle (0 after a CQ, 1 after the own
    // call); set to 0 by each cycle start. Kept here so the keyer and the key handlers share it.
    std::uint8_t QsoStage = 0;
    BoundedText<10> LastLoggedCall;
    BoundedText<5> LastSentExchange;
    BoundedText<2> LastLogHour{"12"};
    // No fixed ceiling: the QSO list grows as needed (kept for the memory check's message).
    std::uint32_t QsoCapacity = 0;
};

struct EntryLine {
    BoundedText<10> CallField;
    BoundedText<5> NumberField;
    std::uint8_t ActiveField = 1;   // 1 call field, 2 number field
    std::uint8_t CursorColumn = 1;  // 1..11 in the call field, 1..6 in the number field
    std::uint8_t CallOblast = 90;
    char CallZone = '2';
};

struct TimeState {
    BoundedText<2> HourText;
    BoundedText<2> MinuteText;
    BoundedText<2> SecondText;
    int LastHour = 73;
    int LastMinute = 73;
    int LastSecond = 73;
    BoundedText<2> LastLogMinute{"00"};
    std::uint8_t MinuteSlot = 1;  // minute mod 10 + 1
    BoundedText<6> DateText{"FEB.02"};
    BoundedText<5> YearText{"2002"};
};

}  // namespace kelp::ui

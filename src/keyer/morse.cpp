#include "keyer/morse.h"

#include <array>

#include "keyer/messages.h"
#include "scoring/worked.h"
#include "ui/screen.h"

namespace kelp::keyer {

namespace {

constexpr int kFirstCode = 34;  // the double quote
constexpr int kLastCode = 90;   // 'Z'

struct MorseEntry {
    char character;
    std::string_view pattern;  // '1' a dot, '3' a dash
};

// Every code of '"'..'Z' not listed here has an empty pattern (it keys only a pause).
constexpr MorseEntry kMorsePatterns[] = {
    {'"', "11131"}, {'\'', "11131"}, {'/', "31131"}, {'0', "33333"}, {'1', "13333"}, {'2', "11333"},
    {'3', "11133"}, {'4', "11113"},  {'5', "11111"}, {'6', "31111"}, {'7', "33111"}, {'8', "33311"},
    {'9', "33331"}, {'?', "113311"}, {'A', "13"},    {'B', "3111"},  {'C', "3131"},  {'D', "311"},
    {'E', "1"},     {'F', "1131"},   {'G', "331"},   {'H', "1111"},  {'I', "11"},    {'J', "1333"},
    {'K', "313"},   {'L', "1311"},   {'M', "33"},    {'N', "31"},    {'O', "333"},   {'P', "1331"},
    {'Q', "3313"},  {'R', "131"},    {'S', "111"},   {'T', "3"},     {'U', "113"},   {'V', "1113"},
    {'W', "133"},   {'X', "3113"},   {'Y', "3133"},  {'Z', "3311"},
};

struct SpeedEntry {
    std::int64_t dotUs;
    std::string_view wpm;
};

// The dot of a speed in words per minute by the PARIS standard (50 dot times a word):
// 1200 / WpM milliseconds, to the nearest microsecond.
constexpr std::int64_t ParisDotTimeUs(int wpm) {
    return (1'200'000 + wpm / 2) / wpm;
}

// Speed steps 1..25, fastest first; each keys the speed its label shows.
constexpr std::array<SpeedEntry, 25> kSpeedTable{{
    {ParisDotTimeUs(50), "50"}, {ParisDotTimeUs(48), "48"}, {ParisDotTimeUs(46), "46"},
    {ParisDotTimeUs(44), "44"}, {ParisDotTimeUs(42), "42"}, {ParisDotTimeUs(40), "40"},
    {ParisDotTimeUs(38), "38"}, {ParisDotTimeUs(36), "36"}, {ParisDotTimeUs(34), "34"},
    {ParisDotTimeUs(32), "32"}, {ParisDotTimeUs(30), "30"}, {ParisDotTimeUs(28), "28"},
    {ParisDotTimeUs(26), "26"}, {ParisDotTimeUs(24), "24"}, {ParisDotTimeUs(22), "22"},
    {ParisDotTimeUs(20), "20"}, {ParisDotTimeUs(18), "18"}, {ParisDotTimeUs(16), "16"},
    {ParisDotTimeUs(14), "14"}, {ParisDotTimeUs(12), "12"}, {ParisDotTimeUs(10), "10"},
    {ParisDotTimeUs(9), "9"},   {ParisDotTimeUs(8), "8"},   {ParisDotTimeUs(7), "7"},
    {ParisDotTimeUs(6), "6"},
}};

constexpr int kFastest = 1, kSlowest = 25;

// The serial modem-control values: bit 0 DTR = key, bit 1 RTS = PTT.
constexpr std::uint8_t kSerialIdle = 0x00, kSerialPtt = 0x02, kSerialKeyDown = 0x03;
// The parallel control register: the upper four bits are kept; bit 3 set while the key is up,
// bits 0 and 2 set while PTT is held.
constexpr std::uint8_t kParallelKeep = 0xF0, kParallelIdle = 0x08, kParallelPtt = 0x0D,
                       kParallelKeyDown = 0x05;

constexpr int kFirstParallel = 5, kLastPort = 6;

const char* const kPortNames[] = {"", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2"};

// One wait of `us` on the keying timeline.
void WaitOnTimeline(Program& p, std::int64_t us) {
    p.keyer.DeadlineUs += us;
    p.clock().SleepUntilUs(p.keyer.DeadlineUs);
}

// An element starts on the timeline unless the program is late (or the timeline is stale).
void StartElement(Program& p) {
    const std::int64_t now = p.clock().MonotonicUs();
    if (now - p.keyer.DeadlineUs > kLateUs || now < p.keyer.DeadlineUs) p.keyer.DeadlineUs = now;
}

// One dot time of the message form, then the key check.
void MessageDot(Program& p, const std::uint8_t& speedStep, bool interruptible) {
    WaitOnTimeline(p, DotTimeUs(speedStep));
    if (interruptible && p.keyboard().KeyWaiting()) HandleKeyWhileSending(p);
}

// The key never goes down before the transmitter's PTT relay has closed: from idle the line
// goes to PTT first, and the key waits on the timeline until the PTT delay has passed since
// PTT rose, whichever path raised it.
void KeyDown(Program& p) {
    auto& k = p.keyer;
    if (!k.PttHeld) SetLine(p, k.LinePtt);
    const std::int64_t ready = k.PttRaisedUs + std::int64_t{p.setup.PttDelayMs} * 1000;
    if (k.DeadlineUs < ready) {
        k.DeadlineUs = ready;
        p.clock().SleepUntilUs(ready);
    }
    SetLine(p, k.LineKeyDown);
    if (p.console.SoundOn) p.platform.speaker.ToneOn(kSidetoneHz);
}

void KeyUp(Program& p) {
    SetLine(p, p.keyer.LinePtt);
    p.platform.speaker.ToneOff();
}

std::string_view PatternOf(const Program& p, char c) {
    const int code = static_cast<unsigned char>(c);
    if (code < kFirstCode || code > kLastCode) return {};
    return p.keyer.MorseTable[static_cast<std::size_t>(code)];
}

bool InTable(char c) {
    const int code = static_cast<unsigned char>(c);
    return code >= kFirstCode && code <= kLastCode;
}

// Tells the operator once which device failed and why; keying goes on as with no port.
void ShowPortFailure(Program& p, std::string_view portName, std::string_view reason) {
    ui::ScreenBox(p, 12, 10, 70, 14, 0, 15);
    auto& s = p.screen();
    s.GotoXY(2, 1);
    s.Write(std::string("CW PORT ") + std::string(portName) + " CANNOT BE USED:");
    s.GotoXY(2, 2);
    s.Write(reason.substr(0, 57));
    s.GotoXY(2, 3);
    s.Write("CW goes to the speaker only (as with port NONE).");
    s.GotoXY(2, 5);
    s.Write(" OK ?    Any key to continue, \"Alt+X\" to EXIT...");
    ui::AlarmBeep(p, true);
    ui::ScreenBox(p, 12, 10, 70, 14, 0, 7);
    ui::RestingColours(p);
}

}  // namespace

void InitMorseTable(Program& p) {
    for (auto& pattern : p.keyer.MorseTable) pattern.clear();
    for (const auto& e : kMorsePatterns)
        p.keyer.MorseTable[static_cast<unsigned char>(e.character)] = std::string(e.pattern);
}

std::string_view WpmLabel(int step) {
    if (step < kFastest || step > kSlowest) return {};
    return kSpeedTable[static_cast<std::size_t>(step - 1)].wpm;
}

std::int64_t DotTimeUs(int step) {
    if (step < kFastest) step = kFastest;
    if (step > kSlowest) step = kSlowest;
    return kSpeedTable[static_cast<std::size_t>(step - 1)].dotUs;
}

void SetUpCwPort(Program& p) {
    auto& k = p.keyer;
    if (k.PortOpen) p.platform.port.Close();
    k.PortOpen = false;
    k.PortError.clear();
    k.LineIdle = kSerialIdle;
    k.LinePtt = kSerialPtt;
    k.LineKeyDown = kSerialKeyDown;
    const int port = p.setup.CwPort;
    if (port < 1 || port > kLastPort) return;
    std::string error;
    if (!p.platform.port.Open(port, error)) {
        k.PortError = error.empty() ? "cannot be opened" : error;
        ShowPortFailure(p, kPortNames[port], k.PortError);
        return;
    }
    k.PortOpen = true;
    const std::uint8_t present = p.platform.port.Read();
    if (port >= kFirstParallel) {
        const std::uint8_t kept = present & kParallelKeep;
        k.LineIdle = static_cast<std::uint8_t>(kept + kParallelIdle);
        k.LinePtt = static_cast<std::uint8_t>(kept + kParallelPtt);
        k.LineKeyDown = static_cast<std::uint8_t>(kept + kParallelKeyDown);
    }
    SetLine(p, k.LineIdle);
}

void SetLine(Program& p, std::uint8_t value) {
    auto& k = p.keyer;
    const bool held = value != k.LineIdle;
    if (held && !k.PttHeld) k.PttRaisedUs = p.clock().MonotonicUs();
    if (k.PttByRig && p.platform.rig != nullptr) {
        // The radio is told only of changes: T 1 before the PTT delay, T 0 after the last
        // element. The request returns at once, so no edge of the key line moves.
        if (held != k.PttHeld) p.platform.rig->SetPtt(held);
        value = static_cast<std::uint8_t>(value & ~(k.LinePtt ^ k.LineIdle));
    }
    k.PttHeld = held;
    if (k.PortOpen) p.platform.port.Write(value);
}

void ReleaseLine(Program& p) {
    p.platform.speaker.ToneOff();
    if (p.keyer.PttByRig && p.keyer.PttHeld && p.platform.rig != nullptr)
        p.platform.rig->SetPtt(false);
    p.keyer.PttHeld = false;
    if (p.keyer.PortOpen) {
        p.platform.port.Write(p.keyer.LineIdle);
        p.platform.port.Close();
        p.keyer.PortOpen = false;
    }
    if (p.keyer.KeyingDepth > 0) {
        p.keyer.KeyingDepth = 0;
        p.clock().LeaveRealTime();
    }
}

void BeginKeying(Program& p) {
    if (p.keyer.KeyingDepth++ == 0) p.clock().EnterRealTime();
    p.keyer.DeadlineUs = p.clock().MonotonicUs();
}

void EndKeying(Program& p) {
    if (p.keyer.KeyingDepth > 0 && --p.keyer.KeyingDepth == 0) p.clock().LeaveRealTime();
}

void WaitMilliseconds(Program& p, int ms) {
    WaitOnTimeline(p, std::int64_t{ms} * 1000);
}

void WaitDotTimes(Program& p, int count, int step) {
    for (int i = 0; i < count; ++i) WaitOnTimeline(p, DotTimeUs(step));
}

void KeyMessageCharacter(Program& p, char c, std::uint8_t& speedStep, bool interruptible) {
    auto& console = p.console;
    console.EntryChanged = 0;
    if (!InTable(c)) return;
    for (char element : PatternOf(p, c)) {
        StartElement(p);
        KeyDown(p);
        for (int i = 0; i < element - '0'; ++i) MessageDot(p, speedStep, interruptible);
        KeyUp(p);
        MessageDot(p, speedStep, interruptible);
        if (console.StopSending) return;
    }
    p.Top().ClockTick(p);
    for (int i = 0; i < 2; ++i) {
        MessageDot(p, speedStep, interruptible);
        if (console.StopSending) return;
    }
    if (console.EntryChanged) {
        scoring::ShowDupeInfo(p);
        console.EntryChanged = 0;
    }
}

void KeyTypedCharacter(Program& p, char c) {
    if (!InTable(c)) return;
    const std::int64_t dot = DotTimeUs(p.setup.SpeedStep);
    for (char element : PatternOf(p, c)) {
        StartElement(p);
        KeyDown(p);
        WaitOnTimeline(p, (element - '0') * dot);
        KeyUp(p);
        WaitOnTimeline(p, dot);
    }
    WaitOnTimeline(p, 2 * dot);
}

void ChangeSpeed(Program& p, int direction) {
    auto& step = p.setup.SpeedStep;
    if (direction == 1 && step > kFastest) --step;
    if (direction == 2 && step < kSlowest) ++step;
    ui::ScreenBox(p, 73, 22, 80, 22, 0, 3);
    p.screen().Write(std::string(WpmLabel(step)) + " WpM");
    ui::RestingColours(p);
}

void ToggleSound(Program& p) {
    if (p.setup.Mode == ui::kModeCw) p.console.SoundOn = !p.console.SoundOn;
}

void StopKey(Program& p) {
    p.console.StopSending = 1;
    p.platform.speaker.ToneOff();
}

}  // namespace kelp::keyer

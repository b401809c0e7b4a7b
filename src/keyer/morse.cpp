#include "keyer/morse.h"

#include <algorithm>
#include <array>

#include "keyer/messages.h"
#include "scoring/worked.h"
#include "ui/keys.h"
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

// The keying hand-over while a message or the keyboard sender keys; null: edges in place.
platform::EdgeKeying* Keying(Program& p) {
    return p.keyer.KeyingDepth > 0 ? p.platform.keying : nullptr;
}

std::int64_t LeadUs(Program& p) {
    const auto* keying = Keying(p);
    return keying ? keying->LeadUs() : 0;
}

// One wait of `us` on the keying timeline. With the hand-over the wait ends its lead before
// the deadline: the edge due then is handed over ahead and keyed at its time by the keying
// thread.
void WaitOnTimeline(Program& p, std::int64_t us) {
    p.keyer.DeadlineUs += us;
    p.clock().SleepUntilUs(p.keyer.DeadlineUs - LeadUs(p));
}

// An element starts on the timeline unless the program is late (or the timeline is stale).
// With the hand-over, a message keeps its own schedule however late the program is: its edges
// are handed over late and the keying thread makes the lateness up in the next gaps. A typed
// character after a pause starts a new timeline.
void StartElement(Program& p, bool typed) {
    const std::int64_t now = p.clock().MonotonicUs();
    if (!typed && Keying(p)) return;
    if (now - p.keyer.DeadlineUs > kLateUs || now < p.keyer.DeadlineUs - LeadUs(p))
        p.keyer.DeadlineUs = now + LeadUs(p);
}

// One edge at the timeline's present deadline: the line and the sidetone (-1: unchanged),
// handed over when keying, else done at once. PTT rising is remembered for the PTT delay: at
// the edge's place on the timeline when it is handed over, else now.
void Edge(Program& p, std::uint8_t line, bool keyDown, int toneHz) {
    auto& k = p.keyer;
    auto* keying = Keying(p);
    const bool held = line != k.LineIdle;
    const bool rises = held && !k.PttHeld;
    if (rises) k.PttRaisedUs = keying ? k.DeadlineUs : p.clock().MonotonicUs();
    if (k.PttByRig && p.platform.rig != nullptr) {
        // The radio is told only of changes: T 1 before the PTT delay, T 0 after the last
        // element. The request returns at once, so no edge of the key line moves. Edges go
        // out ahead of their time: PTT is dropped only once those handed over are keyed.
        if (held != k.PttHeld) {
            if (!held && keying) keying->Flush();
            p.platform.rig->SetPtt(held);
        }
        line = static_cast<std::uint8_t>(line & ~(k.LinePtt ^ k.LineIdle));
    }
    k.PttHeld = held;
    if (keying) {
        if (keyDown) k.HandedDownUs = k.DeadlineUs;
        keying->Post({k.DeadlineUs, line, k.PortOpen, keyDown, rises, toneHz});
        return;
    }
    if (k.PortOpen) p.platform.port.Write(line);
    if (toneHz > 0) p.platform.speaker.ToneOn(toneHz);
    if (toneHz == 0) p.platform.speaker.ToneOff();
}

// The last look for a stop before a key-down handed over ahead comes due.
constexpr std::int64_t kLastLookUs = 1000;

// Sending has stopped: the edges handed over but not yet due are withdrawn, all but the key-up
// ending the element being keyed now. False when the key is up at the last edge kept: the
// timeline then goes on one gap after it (never before now) and nothing more of the element
// in hand is keyed; true when that element is under way and is to be keyed to its end.
bool StopOnTimeline(Program& p, std::int64_t gapUs) {
    auto* keying = Keying(p);
    if (!keying) return true;
    const std::int64_t now = p.clock().MonotonicUs();
    const platform::KeyEdge kept = keying->Withdraw(now);
    if (kept.keyDown) return true;
    p.keyer.DeadlineUs = std::max(kept.atUs + gapUs, now);
    return false;
}

// The key check of the message form; false as StopOnTimeline when it stops sending.
bool LookForKey(Program& p, std::int64_t gapUs) {
    if (!p.keyboard().KeyWaiting()) return true;
    const bool stopped = p.console.StopSending != 0;
    HandleKeyWhileSending(p);
    return stopped || !p.console.StopSending || StopOnTimeline(p, gapUs);
}

// One dot time of the message form, then the key check. When a key-down handed over ahead
// comes due meanwhile, the keys are also looked at just before it, so a stop seen then
// withdraws it. False when sending stopped and the element in hand is not to be keyed on.
bool MessageDot(Program& p, const std::uint8_t& speedStep, bool interruptible) {
    const std::int64_t dot = DotTimeUs(speedStep);
    if (!interruptible) {
        WaitOnTimeline(p, dot);
        return true;
    }
    const std::int64_t lastLook = p.keyer.HandedDownUs - kLastLookUs;
    if (Keying(p) && lastLook > p.clock().MonotonicUs() &&
        lastLook < p.keyer.DeadlineUs + dot - LeadUs(p)) {
        p.clock().SleepUntilUs(lastLook);
        if (!LookForKey(p, dot)) return false;
    }
    WaitOnTimeline(p, dot);
    return LookForKey(p, dot);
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
        p.clock().SleepUntilUs(ready - LeadUs(p));
    }
    const int hz = p.console.SoundOn ? k.SidetoneHz : 0;
    Edge(p, k.LineKeyDown, true, hz > 0 ? hz : -1);
}

void KeyUp(Program& p) {
    Edge(p, p.keyer.LinePtt, false, 0);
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
    ui::ShowNotice(p, "CW PORT " + std::string(portName) + " CANNOT BE USED:", reason,
                   "CW goes to the speaker only (as with port NONE).", true);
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
    const auto& sidetone = p.options.sidetone;
    k.SidetoneHz = sidetone.output == link::SidetoneOutput::Off ? 0 : sidetone.pitch;
    if (k.PortOpen) p.platform.port.Close();
    k.PortOpen = false;
    k.PortError.clear();
    k.PriorityNote.clear();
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
    k.PriorityNote = p.platform.keying ? p.platform.keying->PriorityNote() : std::string();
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
    Edge(p, value, false, -1);
}

void ReleaseLine(Program& p) {
    if (p.platform.keying) p.platform.keying->Flush();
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
    // The first edge too is handed over ahead of its time, and never before an edge already
    // handed over (a message sent from the keyboard sender).
    p.keyer.DeadlineUs = std::max(p.keyer.DeadlineUs, p.clock().MonotonicUs() + LeadUs(p));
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
        StartElement(p, false);
        KeyDown(p);
        for (int i = 0; i < element - '0'; ++i)
            if (!MessageDot(p, speedStep, interruptible)) return;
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
        StartElement(p, true);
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
    if (p.setup.Mode != ui::kModeCw) return;
    p.console.SoundOn = !p.console.SoundOn;
    ui::ShowBriefMessage(p, p.console.SoundOn ? "SIDETONE ON" : "SIDETONE OFF");
}

void StopKey(Program& p) {
    p.console.StopSending = 1;
    p.platform.speaker.ToneOff();
}

}  // namespace kelp::keyer

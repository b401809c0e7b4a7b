/*
 * Sends Morse text through a Winkeyer on a byte link and follows its progress. Sending only fills
 * a queue; bytes leave it as the keyer has room, and the echoes and status bytes read while
 * polling make that room and show when all is keyed. Settings and buffer clears skip the queue and
 * are written at once. The link must be opened first, and polling must go on, because it alone
 * reads the keyer, notices a message that overruns its time and reports messages as done.
 */
#include "link/winkeyer.h"

#include <algorithm>
#include <cerrno>

namespace kelp::link {

namespace {

// Commands (the first byte).
constexpr std::uint8_t kAdmin = 0x00, kSidetone = 0x01, kSpeed = 0x02, kWeight = 0x03,
                       kPttTiming = 0x04, kPinConfig = 0x09, kClearBuffer = 0x0A, kMode = 0x0E,
                       kNull = 0x13, kBufferedPtt = 0x18, kMerge = 0x1B, kBufferedSpeed = 0x1C,
                       kCancelSpeed = 0x1E;
// Admin sub-commands.
constexpr std::uint8_t kHostOpen = 0x02, kHostClose = 0x03, kEcho = 0x04;
constexpr std::uint8_t kEchoByte = 0x55;
// Mode: no paddle watchdog, serial echo (each keyed character is sent back).
constexpr std::uint8_t kModeByte = 0x84;
// Pin use: PTT output, sidetone, key output 1.
constexpr std::uint8_t kPinPtt = 0x01, kPinSidetone = 0x02, kPinKey1 = 0x04;
// Bytes from the keyer: status (11xxxxxx) and speed pot (10xxxxxx); anything else is an echo.
constexpr std::uint8_t kTypeMask = 0xC0, kStatusType = 0xC0, kPotType = 0x80;
constexpr std::uint8_t kXoff = 0x01, kBreakIn = 0x02, kBusy = 0x04;

constexpr int kPowerUpMs = 700;  // keyers powered from the port's lines need this
constexpr int kPollMs = 10;
constexpr int kSlowest = 5, kFastest = 99;

// Speeds outside 5..99 are moved to the nearest limit, so a speed byte is never 0.
std::uint8_t Wpm(int wpm) {
    return static_cast<std::uint8_t>(std::clamp(wpm, kSlowest, kFastest));
}

// PTT lead-in in units of 10 ms, rounded up.
std::uint8_t LeadIn(int ms) {
    // 15 ms gives (15 + 9) / 10 = 2 units, that is 20 ms; the limit of 250 units is 2.5 s.
    return static_cast<std::uint8_t>(std::clamp((ms + 9) / 10, 0, 250));
}

// The sidetone divisor: about 4000 / n Hz.
std::uint8_t SidetoneDivisor(int hz) {
    // Rounds to the nearest divisor: 600 Hz gives (4000 + 300) / 600 = 7, about 571 Hz. The max
    // keeps a pitch of 0 from dividing by zero.
    return static_cast<std::uint8_t>(std::clamp((4000 + hz / 2) / std::max(hz, 1), 1, 10));
}

// Built from a range and not from a C string, because commands contain zero bytes.
std::string Bytes(std::initializer_list<std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

WinkeyerKeyer::WinkeyerKeyer(ByteLink& link, Clock& clock, WinkeyerSettings settings)
    : link_(link),
      clock_(clock),
      settings_(std::move(settings)),
      wpm_(settings_.wpm),
      pttDelayMs_(settings_.pttDelayMs) {}

// Writes past the queue. Any error counts as a lost keyer, EAGAIN included, whereas Feed keeps its
// bytes and tries again.
void WinkeyerKeyer::Command(std::string_view bytes) {
    if (link_.Write(bytes) != 0) Lost();
}

// `text` marks a byte whose echo is awaited; only such bytes count in outstanding_.
void WinkeyerKeyer::Queue(std::uint8_t byte, bool text) {
    queue_.push_back({byte, text});
}

// Reads before it looks at the time, so the link is tried at least once even with a wait of 0.
bool WinkeyerKeyer::WaitForByte(std::uint8_t& byte, int ms) {
    const std::int64_t until = clock_.MonotonicUs() + std::int64_t{ms} * 1000;
    for (;;) {
        if (link_.Read(input_) == 0 && !input_.empty()) {
            byte = static_cast<std::uint8_t>(input_.front());
            input_.erase(0, 1);
            return true;
        }
        if (clock_.MonotonicUs() >= until) return false;
        clock_.Delay(kPollMs);
    }
}

bool WinkeyerKeyer::Open(std::string& error, std::string& note) {
    clock_.Delay(kPowerUpMs);
    Command(Bytes({kNull, kNull, kNull, kNull}));
    clock_.Delay(2 * kPollMs);
    link_.Read(input_);
    // Drops what came in during power-up, so that a stale byte is not taken for the echo.
    input_.clear();
    bool echoed = false;
    for (int attempt = 0; attempt < 2 && !echoed; ++attempt) {
        Command(Bytes({kAdmin, kEcho, kEchoByte}));
        std::uint8_t byte = 0;
        echoed = WaitForByte(byte, kEchoWaitMs) && byte == kEchoByte;
    }
    std::uint8_t version = 0;
    if (!echoed) {
        error = "Winkeyer on " + settings_.device + " does not answer";
        return false;
    }
    Command(Bytes({kAdmin, kHostOpen}));
    if (!WaitForByte(version, kOpenWaitMs)) {
        error = "Winkeyer on " + settings_.device + " does not answer host open";
        return false;
    }
    // Set before the settings go out: if one of the writes below fails, Lost makes answering_
    // false and it stays so.
    open_ = true;
    version_ = version;
    answering_ = true;
    const std::uint8_t pins = kPinPtt | kPinKey1 | (settings_.sidetone ? kPinSidetone : 0);
    const int weight = std::clamp(settings_.weight, 10, 90);
    Command(Bytes({kMode, kModeByte}));
    // Speed and delay come from the current members, so changes made while closed take effect
    // here.
    Command(Bytes({kSpeed, Wpm(wpm_)}));
    Command(Bytes({kWeight, static_cast<std::uint8_t>(weight)}));
    Command(Bytes({kPttTiming, LeadIn(pttDelayMs_), 0}));
    Command(Bytes({kPinConfig, pins}));
    Command(Bytes({kSidetone, SidetoneDivisor(settings_.pitch)}));
    note = "Winkeyer " + std::to_string(version) + " " + settings_.device;
    return true;
}

void WinkeyerKeyer::Send(const std::vector<CwPart>& parts) {
    if (!open_) return;
    const bool anyText = std::any_of(parts.begin(), parts.end(),
                                     [](const CwPart& part) { return !part.text.empty(); });
    if (!anyText) return;
    const std::int64_t now = clock_.MonotonicUs();
    // A message starts after those still expected to run. With 2 s left, a delay of 30 ms and 1500
    // ms of text, the end is 3.53 s from now.
    expectedEndUs_ = std::max(now, expectedEndUs_) + (pttDelayMs_ + CwLengthMs(parts)) * 1000;
    ++messages_;
    int buffered = 0;  // the buffered speed in force, 0 for the operator's
    for (const CwPart& part : parts) {
        if (part.text.empty()) continue;
        // 0 stands for the operator's speed. At 28 wpm, parts of 28, 32, 32 and 28 queue one
        // buffered speed before the second part and one cancel before the last.
        const int wpm = part.wpm == wpm_ ? 0 : part.wpm;
        if (wpm != buffered) {
            if (wpm == 0) {
                Queue(kCancelSpeed);
            } else {
                Queue(kBufferedSpeed);
                Queue(Wpm(wpm));
            }
            buffered = wpm;
        }
        for (char c : part.text) {
            if (c == '"' || c == '\'') {  // dot dot dot dash dot: S and N merged
                Queue(kMerge);
                Queue('S', true);
                Queue('N', true);
            } else {
                // Spaces are not counted as outstanding, and TakeByte skips their echoes to match.
                Queue(static_cast<std::uint8_t>(c), c != ' ');
            }
        }
    }
    // Without this the last part's speed would carry over into the next message.
    if (buffered != 0) Queue(kCancelSpeed);
    Feed();
}

void WinkeyerKeyer::SetSpeed(int wpm) {
    if (wpm == wpm_) return;
    // The keyer takes the new speed at once: what is left of the messages lasts longer or
    // shorter, and so does the time they are given before the keyer counts as silent.
    const std::int64_t now = clock_.MonotonicUs();
    // The time left scales with the old speed over the new: 3 s at 20 wpm become 2 s at 30.
    if (messages_ > 0 && wpm_ > 0 && wpm > 0 && expectedEndUs_ > now)
        expectedEndUs_ = now + (expectedEndUs_ - now) * wpm_ / wpm;
    wpm_ = wpm;
    if (open_) Command(Bytes({kSpeed, Wpm(wpm)}));
}

void WinkeyerKeyer::SetPttDelay(int ms) {
    if (ms == pttDelayMs_) return;
    pttDelayMs_ = ms;
    if (open_) Command(Bytes({kPttTiming, LeadIn(ms), 0}));
}

// Goes through the queue, so the switch takes its place behind text queued earlier.
void WinkeyerKeyer::HoldPtt(bool on) {
    if (!open_ || on == pttHeld_) return;
    pttHeld_ = on;
    Queue(kBufferedPtt);
    Queue(on ? 1 : 0);
    Feed();
}

// Forgets what was handed over; the keyer's buffer is cleared by the caller.
void WinkeyerKeyer::Drop() {
    // Messages dropped here are not added to done_, so they are never reported as finished.
    queue_.clear();
    outstanding_ = 0;
    keyerBusy_ = false;
    messages_ = 0;
    expectedEndUs_ = clock_.MonotonicUs();
}

void WinkeyerKeyer::Abort() {
    if (!open_) return;
    Command(Bytes({kClearBuffer}));
    Drop();
}

// open_ stays true, so polling goes on and a later echo or status byte sets answering_ again.
void WinkeyerKeyer::Lost() {
    answering_ = false;
    Drop();
}

bool WinkeyerKeyer::Busy() const {
    return !queue_.empty() || outstanding_ > 0 || keyerBusy_;
}

// The top two bits tell the type: 0x41 is an echoed 'A', 0x80 a pot reading, 0xC6 a status with
// busy and break-in set.
void WinkeyerKeyer::TakeByte(std::uint8_t byte) {
    const std::uint8_t type = byte & kTypeMask;
    if (type == kPotType) return;  // the speed is the program's
    if (type != kStatusType) {     // a keyed character
        answering_ = true;
        // Stops at zero, since echoes of characters dropped earlier may still come in.
        if (byte != ' ' && outstanding_ > 0) --outstanding_;
        return;
    }
    answering_ = true;
    xoff_ = (byte & kXoff) != 0;
    keyerBusy_ = (byte & kBusy) != 0;
    if ((byte & kBreakIn) != 0) {
        // Stays set until the next Poll hands it out, even if a later status lacks the bit.
        breakIn_ = true;
        Command(Bytes({kClearBuffer}));
        Drop();
        return;
    }
    // Idle with nothing left to write: every character has been keyed, echoed or not.
    if (!keyerBusy_ && queue_.empty()) outstanding_ = 0;
}

void WinkeyerKeyer::Feed() {
    if (!open_ || xoff_ || queue_.empty()) return;
    std::string out;
    // Counts in a copy, and queue_ is cut only after the write succeeds, so on EAGAIN the same
    // bytes go out at a later Feed.
    int outstanding = outstanding_;
    std::size_t taken = 0;
    for (const Item& item : queue_) {
        // Stops only at a text byte, which keeps the order and never parts a command from its
        // value: in a buffered speed neither byte is text.
        if (item.text && outstanding >= kMaxOutstanding) break;
        out.push_back(static_cast<char>(item.byte));
        if (item.text) ++outstanding;
        ++taken;
    }
    if (out.empty()) return;
    const int error = link_.Write(out);
    if (error == EAGAIN) return;
    if (error != 0) {
        Lost();
        return;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
    outstanding_ = outstanding;
}

CwStatus WinkeyerKeyer::Poll() {
    CwStatus status;
    if (open_) {
        const int error = link_.Read(input_);
        if (error != 0 && error != EAGAIN) Lost();
        for (char c : input_) TakeByte(static_cast<std::uint8_t>(c));
        input_.clear();
        // After the bytes are taken, because echoes make room and a status may lift the xoff.
        Feed();
        // Missing echoes must not leave a message busy for ever. Lost sets messages_ to 0, so the
        // test below does not count it as done.
        if (messages_ > 0 && clock_.MonotonicUs() > expectedEndUs_ + kGraceUs) {
            Command(Bytes({kClearBuffer}));
            Lost();
        }
        if (messages_ > 0 && !Busy()) {
            done_ += messages_;
            messages_ = 0;
        }
    }
    // Counts messages alone: a PTT switch still in the queue does not make the keyer busy.
    status.busy = messages_ > 0;
    status.done = done_;
    status.breakIn = breakIn_;
    status.answering = answering_;
    // done and breakIn cover the time since the previous call, so a second caller would take them
    // from the first.
    done_ = 0;
    breakIn_ = false;
    return status;
}

void WinkeyerKeyer::Close() {
    if (!open_) return;
    Command(Bytes({kClearBuffer}));
    // Written directly, as Drop below empties the queue, and before host close, so that PTT is not
    // left on.
    if (pttHeld_) Command(Bytes({kBufferedPtt, 0}));
    pttHeld_ = false;
    Command(Bytes({kAdmin, kHostClose}));
    open_ = false;
    Drop();
}

}  // namespace kelp::link

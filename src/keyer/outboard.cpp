#include "keyer/outboard.h"

#include <algorithm>
#include <charconv>

#include "keyer/messages.h"
#include "keyer/morse.h"
#include "scoring/worked.h"
#include "ui/screen.h"

namespace kelp::keyer {

namespace {

constexpr int kSpeedJump = 6;
constexpr int kSlowestStep = 25;
constexpr std::uint8_t kQueuedEnter = 20;

// Dereferences without a check, so a caller must already know that a device exists, from
// OutboardActive or from a test like the one in SetUpOutboard.
platform::CwDevice& Device(Program& p) {
    return *p.platform.cw;
}

// Characters with an element pattern; the rest keys nothing on a device.
bool Sounds(const Program& p, char c) {
    // Through unsigned char, a character above 127 becomes a positive code that the size test can
    // refuse, not a negative index.
    const int code = static_cast<unsigned char>(c);
    return code < static_cast<int>(p.keyer.MorseTable.size()) &&
           !p.keyer.MorseTable[static_cast<std::size_t>(code)].empty();
}

// The WpM figures are compared, not the steps, so a step change that gives the same figure does
// not start a new part.
void Append(std::vector<platform::CwPart>& parts, char c, int step) {
    const int wpm = StepWpm(step);
    if (parts.empty() || parts.back().wpm != wpm) parts.push_back({wpm, {}});
    parts.back().text += c;
}

// A space belongs to the part it ends.
void AppendSpace(std::vector<platform::CwPart>& parts, int step) {
    // The step counts only for a space that opens the message; any later space keeps the speed of
    // the part before it.
    if (parts.empty()) parts.push_back({StepWpm(step), {}});
    parts.back().text += ' ';
}

// The queued command keeps the transmitter keyed after this message.
bool QueuedKeepsPtt(const Program& p) {
    const std::uint8_t queued = p.console.PendingCommand;
    return queued != 0 && !(queued == kQueuedEnter && p.setup.SendingStyle == ui::kLynx);
}

void ShowOutboardFailure(Program& p, std::string_view name, std::string_view reason) {
    ui::ShowNotice(p, "CW KEYER " + std::string(name) + " CANNOT BE USED:", reason,
                   "No CW is keyed in this run.", true);
}

// Takes in what the device reports; false once the message is over.
bool TakeStatus(Program& p, const platform::CwStatus& s) {
    auto& k = p.keyer;
    // Acting on changes alone keeps the label from being redrawn at every poll. While the keyboard
    // sender is on, the new state is stored but not drawn.
    if (s.answering != k.OutboardAnswering) {
        k.OutboardAnswering = s.answering;
        if (!k.KeyboardSenderOn) ShowOutboardLabel(p);
    }
    if (s.breakIn) {  // the operator keys with the paddle: as Esc, and nothing queued follows
        p.console.PendingCommand = 0;
        p.console.StopSending = 1;
    }
    // A break-in does not end the wait by itself: while the device is still busy, SendOutboard
    // goes on to see StopSending and aborts.
    return s.busy;
}

}  // namespace

bool OutboardActive(const Program& p) {
    return p.platform.cw != nullptr && p.keyer.OutboardOpen && p.setup.CwPort == kCwPortOutboard;
}

int StepWpm(int step) {
    // Steps are clamped first, so 0 reads as step 1 and 30 as step 25. A label without leading
    // digits leaves the result at 0.
    const std::string_view label = WpmLabel(std::clamp(step, 1, kSlowestStep));
    int wpm = 0;
    std::from_chars(label.data(), label.data() + label.size(), wpm);
    return wpm;
}

void SetUpOutboard(Program& p) {
    auto& k = p.keyer;
    // Cleared before the early return, so a run with another port choice, or a failed Open, leaves
    // OutboardActive false.
    k.OutboardOpen = false;
    // Starts as answering, so the first status that says otherwise counts as a change and redraws
    // the label.
    k.OutboardAnswering = true;
    k.OutboardNote.clear();
    if (p.platform.cw == nullptr || p.setup.CwPort != kCwPortOutboard) return;
    auto& device = Device(p);
    device.SetPttDelay(p.setup.PttDelayMs);
    device.SetSpeed(StepWpm(p.setup.SpeedStep));
    std::string error, note;
    if (!device.Open(error, note)) {
        ShowOutboardFailure(p, device.Name(), error.empty() ? "it does not answer" : error);
        return;
    }
    k.OutboardOpen = true;
    k.OutboardNote = note;
}

// The first character goes out at whatever MessageStep the caller left. The buffer may grow during
// the walk, which is why its size is read again on each pass.
std::vector<platform::CwPart> MessageParts(Program& p, std::string& buffer) {
    auto& k = p.keyer;
    const std::uint8_t speed = p.setup.SpeedStep;
    std::vector<platform::CwPart> parts;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const char c = buffer[i];
        switch (c) {
            case ' ': {
                // The operator's speed is set first and kept if '+' or '-' follows, so the jump
                // counts from there and not from BaseStep. With SpeedStep 12 and BaseStep 8, " +A"
                // sends A at step 6, while " A" sends it at step 8.
                k.MessageStep = speed;
                AppendSpace(parts, speed);
                const char next = i + 1 < buffer.size() ? buffer[i + 1] : '\0';
                if (next != '+' && next != '-') k.MessageStep = k.BaseStep;
                break;
            }
            case '@':
                if (p.entry.CallField.empty()) {
                    // The last logged call is inserted right after the '@', so the next passes of
                    // the loop expand it like message text. The count keeps the buffer within 255
                    // characters: at 250 at most 5 are inserted, at 255 none.
                    const std::string_view call = p.console.LastLoggedCall.View();
                    buffer.insert(i + 1,
                                  call.substr(0, 255 - std::min<std::size_t>(255, buffer.size())));
                } else {
                    // Characters of the field go straight to the parts, so a '+' or '-' among them
                    // does not change the speed.
                    for (char d : p.entry.CallField.View())
                        if (Sounds(p, d)) Append(parts, d, k.MessageStep);
                }
                break;
            case '#':
            case '$':
                // After a space this undoes the drop to BaseStep, so what follows goes at the
                // operator's speed. The marker itself is not sent.
                if (i > 0 && buffer[i - 1] == ' ') k.MessageStep = speed;
                break;
            case '+':
                // A lower step is faster. The jump stops at the ends of the range: '+' takes step
                // 10 to 4 and step 4 to 1, '-' takes step 22 to 25.
                k.MessageStep = static_cast<std::uint8_t>(std::max(k.MessageStep - kSpeedJump, 1));
                break;
            case '-':
                k.MessageStep =
                    static_cast<std::uint8_t>(std::min(k.MessageStep + kSpeedJump, kSlowestStep));
                break;
            default:
                if (Sounds(p, c)) Append(parts, c, k.MessageStep);
                break;
        }
    }
    return parts;
}

void SendOutboard(Program& p, std::string& buffer, bool interruptible) {
    auto& device = Device(p);
    auto& c = p.console;
    // What the device said while nothing was keyed (the paddle used between messages) does
    // not touch this message.
    device.Poll();
    const auto parts = MessageParts(p, buffer);
    std::uint8_t speed = p.setup.SpeedStep;
    device.SetPttDelay(p.setup.PttDelayMs);
    device.SetSpeed(StepWpm(speed));
    device.Send(parts);
    while (TakeStatus(p, device.Poll())) {
        // Tested after the status is taken, so a break-in found by this poll aborts in the same
        // pass.
        if (c.StopSending) {
            device.Abort();
            break;
        }
        // HoldTransmitter sets PttHeld for the device, so later passes do not ask for it again.
        if (QueuedKeepsPtt(p) && !p.keyer.PttHeld) HoldTransmitter(p, true);
        if (interruptible && p.keyboard().KeyWaiting())
            HandleKeyWhileSending(p);
        else
            p.clock().Delay(kOutboardPollMs);
        if (p.setup.SpeedStep != speed) {  // the speed keys
            speed = p.setup.SpeedStep;
            device.SetSpeed(StepWpm(speed));
        }
        p.Top().ClockTick(p);
        if (c.EntryChanged) {
            scoring::ShowDupeInfo(p);
            c.EntryChanged = 0;
        }
    }
}

void TypeOutboard(Program& p, char c) {
    // A space passes without a pattern because it stands for the word gap.
    if (c != ' ' && !Sounds(p, c)) return;
    // A message sent from the sender let PTT go; the next character takes it again.
    if (p.keyer.KeyboardSenderOn && !p.keyer.PttHeld) HoldTransmitter(p, true);
    auto& device = Device(p);
    device.SetSpeed(StepWpm(p.setup.SpeedStep));
    device.Send({{StepWpm(p.setup.SpeedStep), std::string(1, c)}});
    // The busy result is dropped: typing does not wait for the character to be keyed,
    // FinishOutboard does that.
    TakeStatus(p, device.Poll());
}

void PollOutboard(Program& p) {
    TakeStatus(p, Device(p).Poll());
}

void FinishOutboard(Program& p) {
    while (TakeStatus(p, Device(p).Poll())) {
        p.clock().Delay(kOutboardPollMs);
        p.Top().ClockTick(p);
    }
}

void HoldTransmitter(Program& p, bool on) {
    if (!OutboardActive(p)) {
        // PttHeld is left alone here; it follows the device's PTT, not the line.
        SetLine(p, on ? p.keyer.LinePtt : p.keyer.LineIdle);
        return;
    }
    p.keyer.PttHeld = on;
    Device(p).HoldPtt(on);
}

void ShowOutboardLabel(Program& p) {
    // Cut or padded to 8, the name gives a label of 1 + 8 + 8 = 17 characters in either state, one
    // less than the 18 columns of the box.
    std::string name(Device(p).Name().substr(0, 8));
    name.resize(8, ' ');
    const bool answering = p.keyer.OutboardAnswering;
    ui::ScreenBox(p, 55, 22, 72, 22, 0, answering ? 3 : 12);
    p.screen().GotoXY(1, 1);
    p.screen().Write(" " + name + (answering ? " sender:" : "  CW?   "));
    ui::RestingColours(p);
}

}  // namespace kelp::keyer

namespace kelp::keyer {

namespace {

// Where the sidetone goes, and why nowhere when it is not heard; `problem` when it is not
// where Options.ini asked for it, or nowhere.
std::string SidetoneNote(const Program& p, bool& problem) {
    using link::SidetoneOutput;
    const SidetoneOutput asked = p.options.sidetone.output;
    problem = false;
    if (p.keyer.SidetoneHz == 0) return "SIDETONE: OFF IN OPTIONS";
    if (p.platform.audio != nullptr) return "SIDETONE: SOUND CARD";
    problem = true;
    if (p.platform.speaker.Sounds()) {
        problem = asked == SidetoneOutput::Sound;
        return problem ? "NO CARD: TO PC SPEAKER" : "SIDETONE: PC SPEAKER";
    }
    return asked == SidetoneOutput::Speaker ? "SILENT: NO PC SPEAKER" : "SILENT: NO CARD, SPEAKER";
}

}  // namespace

void ShowOutboardNote(Program& p) {
    const auto& k = p.keyer;
    const bool keying = p.setup.Mode == ui::kModeCw && p.setup.LoggingMode == ui::kOperating;
    // A keyer Options.ini names, while the CW goes out on the lines all the same.
    if (keying && p.platform.cw != nullptr && p.setup.CwPort != kCwPortOutboard) {
        const std::string name(p.platform.cw->Name().substr(0, 12));
        ui::ShowNotice(p, name + " IN Options.ini IS NOT THE CW PORT",
                       "The CW goes out on the lines of the CW port in KELP.ini.",
                       "To key with it: choose it on the CW port screen.", false);
    }
    // One note on the CW line, the first that applies: the outboard keyer's name and version;
    // a sidetone that is not heard or not where Options.ini asked; for the port's own keying,
    // that its edges may come late under load (the reason is in the README: Timing); where
    // the sidetone goes.
    bool sidetoneProblem = false;
    const std::string sidetone = keying ? SidetoneNote(p, sidetoneProblem) : std::string();
    std::string note;
    if (OutboardActive(p))
        note = k.OutboardNote;
    else if (sidetoneProblem)
        note = sidetone;
    else if (k.PortOpen && !k.PriorityNote.empty())
        note = "CW AT NORMAL PRIORITY";
    else
        note = sidetone;
    if (note.empty()) return;
    ui::ScreenBox(p, 55, 21, 80, 21, 0, 7);
    p.screen().Write(" " + note.substr(0, 24));  // a full row would scroll
    ui::RestingColours(p);
}

}  // namespace kelp::keyer

/*
 * Runs the link schedule against a scripted radio in virtual time, without real waiting. Each
 * request method lets the simulation catch up with the clock, hands its request to link_ and
 * catches up again, so the request can begin at once if the link is ready. Begin decides from the
 * script when and with what code a step ends; Finish applies its effect and reports back to the
 * link. One step is under way at a time, marked by busy_ and described by step_, code_ and
 * doneMs_. Until Start is called no step runs.
 */
#include "platform/fake/fake_rig.h"

#include <algorithm>
#include <iterator>

namespace kelp::platform::fake {

namespace {

// The entry in force at ms is the last one whose key is not later: with entries at kFirst and 500,
// time 499 gives the first and 500 the second. The map needs a key at or before ms, or prev would
// step in front of its beginning; the kFirst entries see to that.
template <typename Value>
const Value& At(const std::map<std::int64_t, Value>& timeline, std::int64_t ms) {
    return std::prev(timeline.upper_bound(ms))->second;
}

}  // namespace

void FakeRig::Start(const RigSettings& s) {
    settings = s;
    started = true;
    link_ = RigLink(s.pollMs);
    simMs_ = clock_.MonotonicMs();
}

RigStatus FakeRig::Status() {
    Service();
    return link_.Status();
}

void FakeRig::SetFrequency(std::int64_t hz) {
    Service();
    link_.RequestFrequency(hz);
    Service();
}

void FakeRig::SetPtt(bool on) {
    Service();
    link_.RequestPtt(on);
    Service();
}

void FakeRig::SendMorse(const std::string& text) {
    Service();
    link_.RequestMorse(text);
    Service();
}

void FakeRig::StopMorse() {
    Service();
    link_.RequestStopMorse();
    Service();
}

void FakeRig::SetKeyerSpeed(int wpm) {
    Service();
    link_.RequestKeyerSpeed(wpm);
    Service();
}

void FakeRig::PollNow() {
    Service();
    link_.RequestPoll();
    Service();
}

std::int64_t FakeRig::FrequencyAt(std::int64_t ms) const {
    return At(dial_, ms);
}

const RigBehaviour& FakeRig::BehaviourAt(std::int64_t ms) const {
    return At(behaviour_, ms);
}

// Each pass finishes the step under way, begins the next one or jumps to the link's wake time,
// until what comes next lies after now. Steps keep their own times: one due at 102 is finished as
// of 102 even if the clock already shows 500.
void FakeRig::Service() {
    if (!started) return;
    const std::int64_t now = clock_.MonotonicMs();
    for (;;) {
        if (busy_) {
            if (doneMs_ > now) return;
            simMs_ = std::max(simMs_, doneMs_);
            Finish();
            continue;
        }
        const RigAction action = link_.Next(simMs_);
        if (action.step != RigStep::None) {
            Begin(action);
            continue;
        }
        const std::int64_t wake = link_.WakeMs();
        if (wake > now) {
            // Idle time passes too, so a request made next begins now and not at the time of the
            // last step.
            simMs_ = std::max(simMs_, now);
            return;
        }
        simMs_ = std::max(simMs_, wake);
    }
}

void FakeRig::Begin(const RigAction& a) {
    static const std::map<RigStep, std::string> kNames{{RigStep::Open, "open"},
                                                       {RigStep::Close, "close"},
                                                       {RigStep::GetFrequency, "f"},
                                                       {RigStep::GetMode, "m"},
                                                       {RigStep::SetFrequency, "F "},
                                                       {RigStep::SetPtt, "T "},
                                                       {RigStep::SendMorse, "b "},
                                                       {RigStep::StopMorse, "stop"},
                                                       {RigStep::SetKeyerSpeed, "KEYSPD "}};
    std::string text = kNames.at(a.step);
    if (a.step == RigStep::SetFrequency) text += std::to_string(a.hz);
    if (a.step == RigStep::SetPtt) text += a.on ? "1" : "0";
    if (a.step == RigStep::SendMorse) text += a.text;
    if (a.step == RigStep::SetKeyerSpeed) text += std::to_string(a.wpm);
    // Recorded before the outcome is known, so refused and unanswered commands are listed as well.
    commands.push_back({simMs_, text});

    busy_ = true;
    step_ = a;
    // The behaviour at the start of the step holds until its end. The order of the tests ranks the
    // cases: a close succeeds at once even with the radio down, down outranks silent, and silent
    // outranks a scripted error.
    const RigBehaviour& b = BehaviourAt(simMs_);
    code_ = 0;
    doneMs_ = simMs_ + b.replyMs;
    if (a.step == RigStep::Close) {
        doneMs_ = simMs_;
    } else if (!b.up) {
        doneMs_ = simMs_;
        code_ = -rig_error::kIo;
    } else if (b.silent) {
        doneMs_ = simMs_ + kRigRequestTimeoutMs;
        code_ = -rig_error::kTimeout;
    } else if (a.step != RigStep::Open && b.error != 0) {
        code_ = b.error;
    } else if (a.step == RigStep::GetMode && !b.modeKnown) {
        code_ = -rig_error::kNotAvailable;
    } else if (a.step == RigStep::SetPtt && !b.pttKnown) {
        code_ = -rig_error::kInvalid;
    }
}

// Answers are read as of doneMs_, not the start: a request begun at 100 and answered at 102
// reports a dial turned at 101. A step that failed changes nothing on the radio.
void FakeRig::Finish() {
    busy_ = false;
    std::int64_t hz = 0;
    std::string mode;
    if (code_ == 0) {
        switch (step_.step) {
            case RigStep::GetFrequency:
                hz = FrequencyAt(doneMs_);
                break;
            case RigStep::GetMode:
                mode = At(modes_, doneMs_);
                break;
            case RigStep::SetFrequency:
                dial_[doneMs_] = step_.hz;
                break;
            case RigStep::SetPtt:
                transmitting_ = step_.on;
                break;
            default:
                break;
        }
    }
    link_.Done(doneMs_, code_, hz, mode);
}

}  // namespace kelp::platform::fake

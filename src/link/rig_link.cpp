/*
 * Decides, one step at a time, what the caller should do with the radio, and folds each result
 * back into its state. Requests made while online are queued or flagged; WakeMs tells when a step
 * is due, Next picks one by fixed priority and keeps it in current_, and Done takes its outcome.
 * Refusals by the radio leave the link up, while other errors lead to GoOffline, which drops
 * waiting work and sets the time of the next connect.
 */
#include "link/rig_link.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kelp::link {

namespace {

// Waits before the next connect after a loss or a failed connect, in order; the last repeats.
constexpr std::array<std::int64_t, 5> kBackoffMs{1000, 2000, 4000, 8000, 10000};

// The smallest value, so that a step marked with it is due at whatever time the caller passes to
// Next.
constexpr std::int64_t kNow = std::numeric_limits<std::int64_t>::min();

// The rig library's error numbers, by value, in the program's words.
constexpr std::array<const char*, 21> kErrorTexts{
    "",                       // 0
    "invalid value",          // 1
    "bad rig configuration",  // 2
    "out of memory",          // 3
    "not supported",          // 4
    "no answer",              // 5
    "link lost",              // 6
    "rig library fault",      // 7
    "garbled answer",         // 8
    "command refused",        // 9
    "value cut short",        // 10
    "not available",          // 11
    "VFO cannot be chosen",   // 12
    "bus error",              // 13
    "bus busy",               // 14
    "bad argument",           // 15
    "invalid VFO",            // 16
    "value out of range",     // 17
    "command withdrawn",      // 18
    "not permitted",          // 19
    "radio switched off",     // 20
};

// Answers that say a feature is missing; the link stays up.
bool FeatureMissing(int code) {
    return code == -rig_error::kNotImplemented || code == -rig_error::kNotAvailable;
}

// Answers to a command that the radio turned down; the link stays up.
bool CommandRefused(int code) {
    return FeatureMissing(code) || code == -rig_error::kInvalid || code == -rig_error::kRejected;
}

}  // namespace

std::string RigErrorText(int code) {
    // Results are negative, so -5 becomes index 5, "no answer". A number outside the table, such
    // as -40, gives "error 40".
    const int n = -code;
    if (n >= 0 && n < static_cast<int>(kErrorTexts.size())) return kErrorTexts[n];
    return "error " + std::to_string(n);
}

// At least 1 ms, so that zero or a negative setting cannot make the next poll due at once for
// ever.
RigLink::RigLink(int pollMs) : pollMs_(std::max(pollMs, 1)) {}

void RigLink::RequestFrequency(std::int64_t hz) {
    if (state_ != State::Online) return;
    tuneWanted_ = true;
    // Only the latest frequency is kept: several requests before the next step lead to one tuning
    // command. PTT requests, by contrast, are queued one by one.
    tuneHz_ = hz;
}

void RigLink::RequestPtt(bool on) {
    if (state_ != State::Online || !status_.pttAvailable) return;
    ptt_.push_back(on);
}

void RigLink::RequestMorse(const std::string& text) {
    if (state_ != State::Online) return;
    RigAction a;
    a.step = RigStep::SendMorse;
    a.text = text;
    morse_.push_back(a);
}

void RigLink::RequestKeyerSpeed(int wpm) {
    if (state_ != State::Online) return;
    RigAction a;
    a.step = RigStep::SetKeyerSpeed;
    a.wpm = wpm;
    // Speeds share the queue with the texts, so a new speed takes effect only for the texts
    // requested after it.
    morse_.push_back(a);
}

void RigLink::RequestStopMorse() {
    if (state_ != State::Online) return;
    morse_.clear();
    stopMorse_ = true;
}

void RigLink::RequestPoll() {
    if (state_ == State::Online) pollAsked_ = true;
}

std::int64_t RigLink::WakeMs() const {
    // While a step is out, no time brings another one; only Done can.
    if (current_.step != RigStep::None) return std::numeric_limits<std::int64_t>::max();
    if (pendingClose_) return kNow;
    if (state_ == State::Offline) return nextOpenMs_;
    if (!ptt_.empty() || stopMorse_ || !morse_.empty() || tuneWanted_ || modeDue_ || pollAsked_)
        return kNow;
    return nextPollMs_;
}

RigAction RigLink::Next(std::int64_t nowMs) {
    if (current_.step != RigStep::None || WakeMs() > nowMs) return {};
    RigAction a;
    // The order of these branches is the priority. Closing comes before opening, so a lost handle
    // is released first, and PTT comes before keyer work, tuning and reading.
    if (pendingClose_) {
        a.step = RigStep::Close;
    } else if (state_ == State::Offline) {
        a.step = RigStep::Open;
    } else if (!ptt_.empty()) {
        a.step = RigStep::SetPtt;
        a.on = ptt_.front();
        ptt_.pop_front();
    } else if (stopMorse_) {
        a.step = RigStep::StopMorse;
        stopMorse_ = false;
    } else if (!morse_.empty()) {
        a = morse_.front();
        morse_.pop_front();
    } else if (tuneWanted_) {
        a.step = RigStep::SetFrequency;
        a.hz = tuneHz_;
        tuneWanted_ = false;
    } else if (modeDue_) {
        a.step = RigStep::GetMode;
        modeDue_ = false;
    } else {
        a.step = RigStep::GetFrequency;
        pollAsked_ = false;
        // Counted from the start of the read, so the time the radio takes to answer does not
        // stretch the interval.
        nextPollMs_ = nowMs + pollMs_;
    }
    current_ = a;
    stepStartMs_ = nowMs;
    return a;
}

void RigLink::Done(std::int64_t nowMs, int code, std::int64_t hz, std::string_view mode) {
    const RigAction a = current_;
    current_ = {};
    // Handled before the timeout test and whatever the code, so a slow or failed close still
    // clears the way for the next open.
    if (a.step == RigStep::Close) {
        handleOpen_ = false;
        pendingClose_ = false;
        return;
    }
    // Overrides even a success: an answer after 1500 ms still counts, one after 1501 ms takes the
    // link down.
    if (nowMs - stepStartMs_ > kRigRequestTimeoutMs) code = -rig_error::kTimeout;
    switch (a.step) {
        case RigStep::Open:
            if (code != 0) break;
            state_ = State::Online;
            handleOpen_ = true;
            backoffStep_ = 0;
            status_.online = true;
            status_.error.clear();
            pollAsked_ = true;
            // A transmitter keyed when the link was lost is released first.
            if (pttKeyed_) ptt_.push_front(false);
            return;
        case RigStep::GetFrequency:
            if (code != 0) break;
            status_.frequencyHz = hz;
            if (status_.modeAvailable) {
                // The read-out is counted in polls only when the mode is in as well; without mode
                // support the frequency alone completes it.
                modeDue_ = true;
            } else {
                ++status_.polls;
            }
            return;
        case RigStep::GetMode:
            if (code == 0) {
                status_.mode = mode;
            } else if (FeatureMissing(code)) {
                // From now on GetFrequency no longer asks for the mode, so the missing feature
                // costs no further steps.
                status_.modeAvailable = false;
                status_.mode.clear();
            } else {
                break;
            }
            ++status_.polls;
            nextPollMs_ = std::max(nextPollMs_, nowMs);
            return;
        case RigStep::SetFrequency:
            if (code != 0 && !CommandRefused(code)) break;
            if (code != 0) status_.error = "tuning: " + RigErrorText(code);
            // Read back at once, so the status shows where the radio really is, also after a
            // refused command.
            pollAsked_ = true;
            return;
        case RigStep::SetPtt:
            if (code == 0) {
                pttKeyed_ = a.on;
                return;
            }
            if (!CommandRefused(code)) {
                pttKeyed_ = pttKeyed_ || a.on;  // it may have been keyed before the loss
                break;
            }
            status_.pttAvailable = false;
            status_.error = "PTT: " + RigErrorText(code);
            ptt_.clear();
            return;
        case RigStep::SendMorse:
        case RigStep::StopMorse:
        case RigStep::SetKeyerSpeed:
            // A radio without a keyer (or without a stop) turns these down; the link stays.
            if (code != 0 && !CommandRefused(code)) break;
            return;
        default:
            return;
    }
    GoOffline(nowMs, code);
}

void RigLink::GoOffline(std::int64_t nowMs, int code) {
    state_ = State::Offline;
    status_.online = false;
    status_.error = RigErrorText(code == 0 ? -rig_error::kIo : code);
    // Only a handle that was really opened needs closing; after a failed connect there is none,
    // and the next step is Open once the wait is over.
    pendingClose_ = handleOpen_;
    // Failures in a row wait 1000, 2000, 4000, 8000 and then 10000 ms each time. The index stops
    // at 4, and a successful open sets it back to 0.
    nextOpenMs_ = nowMs + kBackoffMs[static_cast<std::size_t>(backoffStep_)];
    backoffStep_ = std::min<int>(backoffStep_ + 1, static_cast<int>(kBackoffMs.size()) - 1);
    // Nothing requested before the loss may be carried out after a reconnect, when it would be out
    // of date. pttKeyed_ is left alone, because Done needs it on the next open to release the
    // transmitter.
    ptt_.clear();
    morse_.clear();
    stopMorse_ = false;
    tuneWanted_ = false;
    pollAsked_ = false;
    modeDue_ = false;
}

}  // namespace kelp::link

/*
 * Stands in for an outboard keyer in virtual time: calls are logged with their instant, and Send
 * works out when each message would end. Nothing finishes by itself; Poll compares those ends with
 * the clock and reports what has passed since the previous Poll.
 */
#include "platform/fake/fake_cw_device.h"

#include <algorithm>

namespace kelp::platform::fake {

void RecordingCwDevice::Record(const std::string& what, int value) {
    events.push_back({clock_.MonotonicUs(), what, {}, value});
}

bool RecordingCwDevice::Open(std::string& error, std::string& note) {
    Record("open");
    if (openFails) {
        error = openError;
        return false;
    }
    note = openNote.empty() ? name + " ready" : openNote;
    return true;
}

void RecordingCwDevice::Send(const std::vector<CwPart>& parts) {
    const std::int64_t now = clock_.MonotonicUs();
    events.push_back({now, "send", parts, 0});
    const std::int64_t lengthUs = (messageMs >= 0 ? messageMs : CwLengthMs(parts)) * 1000;
    // Messages queue behind one another: two of 500 ms sent at 0 and 100 ms end at 500 and 1000
    // ms.
    const std::int64_t start = std::max(now, lastEndUs_);
    lastEndUs_ = neverAnswers ? start + giveUpMs * 1000 : start + lengthUs;
    doneAtUs_.push_back(lastEndUs_);
}

void RecordingCwDevice::HoldPtt(bool on) {
    pttHeld = on;
    Record(on ? "hold" : "release");
}

void RecordingCwDevice::Abort() {
    Record("abort");
    doneAtUs_.clear();
    lastEndUs_ = clock_.MonotonicUs();
}

CwStatus RecordingCwDevice::Poll() {
    const std::int64_t now = clock_.MonotonicUs();
    CwStatus status;
    while (!doneAtUs_.empty() && doneAtUs_.front() <= now) {
        doneAtUs_.pop_front();
        // An expired message that was never answered leaves the queue uncounted and turns
        // answering off until a later one completes normally.
        answering_ = !neverAnswers;
        if (!neverAnswers) ++status.done;
    }
    // Messages already ended were counted above; the rest are dropped. Resetting the time makes
    // the break-in show in one Poll only.
    if (breakInAtMs >= 0 && now >= breakInAtMs * 1000) {
        status.breakIn = true;
        breakInAtMs = -1;
        doneAtUs_.clear();
    }
    status.busy = !doneAtUs_.empty();
    status.answering = answering_;
    return status;
}

std::vector<RecordingCwDevice::Event> RecordingCwDevice::Of(const std::string& what) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.what == what) out.push_back(e);
    return out;
}

std::vector<std::string> RecordingCwDevice::Texts() const {
    std::vector<std::string> out;
    for (const Event& e : Of("send")) {
        std::string text;
        for (const CwPart& part : e.parts) text += part.text;
        out.push_back(text);
    }
    return out;
}

}  // namespace kelp::platform::fake

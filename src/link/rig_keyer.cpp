/*
 * Queues the keyed parts of messages and hands them to the radio one at a time. Send fills the
 * queue and starts it when idle; Poll must be called regularly, since it moves on once the front
 * part's computed end has passed.
 */
#include "link/rig_keyer.h"

#include <algorithm>

namespace kelp::link {

namespace {

// Radios have no single sign for dot dot dot dash dot: its letters.
std::string RadioText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\'')
            out += "SN";
        else
            out += c;
    }
    return out;
}

}  // namespace

bool RigKeyer::Open(std::string& /*error*/, std::string& note) {
    note = "Rig CW over CAT";
    return true;
}

void RigKeyer::Send(const std::vector<CwPart>& parts) {
    std::vector<const CwPart*> keyed;
    for (const CwPart& part : parts)
        if (!part.text.empty()) keyed.push_back(&part);
    // Empty parts are already gone, so the first and last marks always fall on parts that are
    // really keyed.
    for (std::size_t i = 0; i < keyed.size(); ++i)
        queue_.push_back({*keyed[i], i == 0, i + 1 == keyed.size()});
    if (!keying_) StartNext();
}

void RigKeyer::StartNext() {
    keying_ = false;
    if (queue_.empty() || !rig_.Status().online) return;
    const Part& next = queue_.front();
    if (next.part.wpm != keyerWpm_) {
        keyerWpm_ = next.part.wpm;
        rig_.SetKeyerSpeed(keyerWpm_);
    }
    rig_.SendMorse(RadioText(next.part.text));
    const std::int64_t lead = next.first ? std::int64_t{pttDelayMs_} * 1000 : 0;
    // With a 25 ms delay and a 600 ms text, a first part ends after 625000 us, a later one after
    // 600000.
    endUs_ = clock_.MonotonicUs() + lead + CwLengthMs({next.part}) * 1000;
    keying_ = true;
}

void RigKeyer::Abort() {
    if (keying_) rig_.StopMorse();
    queue_.clear();
    keying_ = false;
}

CwStatus RigKeyer::Poll() {
    const bool online = rig_.Status().online;
    if (!online && !queue_.empty()) {  // the link is lost: nothing of this goes out
        if (keying_) rig_.StopMorse();
        queue_.clear();
        keying_ = false;
    }
    while (keying_ && clock_.MonotonicUs() >= endUs_) {
        // The part stays at the front while keyed, so its mark can be read here.
        if (queue_.front().last) ++done_;
        queue_.pop_front();
        StartNext();
    }
    if (!keying_ && !queue_.empty()) StartNext();
    CwStatus status;
    status.busy = !queue_.empty();
    status.done = done_;
    status.answering = online;
    // Reset so that each finished message is reported once.
    done_ = 0;
    return status;
}

void RigKeyer::Close() {
    Abort();
}

}  // namespace kelp::link

#pragma once
// Real-time scheduling for one thread without root: SCHED_FIFO where the system allows it
// (root, CAP_SYS_NICE, an rtprio limit), else through the RealtimeKit service on the system
// bus, which grants it to ordinary users within its limits (the thread's RLIMIT_RTTIME must be
// set no higher than the service allows).
#include <functional>
#include <string>
#include <thread>

namespace kelp::platform::linux_platform {

// Makes the calling thread real-time at `priority` (1..99, lowered to what RealtimeKit
// allows). Returns "" on success; otherwise why RealtimeKit did not grant it either, one line
// for the operator, and the thread keeps normal priority with a short time slice (the fair
// scheduler then lets it preempt a busy thread as soon as it wakes).
std::string MakeThisThreadRealTime(int priority);

// Starts a thread with every signal blocked: the program's own thread takes them (its waits
// are cut short by them, which is how a stop signal is seen at once).
std::thread ThreadWithoutSignals(std::function<void()> body);

// How the calling thread is scheduled now: "SCHED_FIFO 10", "SCHED_RR 10", "normal".
std::string ThisThreadPolicy();

}  // namespace kelp::platform::linux_platform

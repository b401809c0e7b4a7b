// The timing of the keyed line with the real clock and the real keying thread: a 100-character
// message at 20, 36 and 50 WpM through a port that timestamps every write. Each edge is compared
// with its ideal time (the same message keyed in virtual time, where every wait is exact), both
// counted from the message's first edge (PTT rising: the message's schedule starts there).
// Prints the keying thread's scheduling, the median, 99th percentile and largest error of the
// edges, the element that came out shortest against its ideal length, and the message's whole
// length (first edge to last) against its ideal length. The first argument names the
// conditions (for example "idle" or "load"), the second, when given, the one speed step to
// measure.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "keyer/messages.h"
#include "keyer/morse.h"
#include "operating/key_table.h"
#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "platform/linux/clock.h"
#include "platform/linux/keying_thread.h"
#include "ui/entry.h"
#include "ui/program.h"

namespace {

using kelp::Program;
namespace fake = kelp::platform::fake;
namespace lp = kelp::platform::linux_platform;

// 100 characters, spaces included: the kind of text a contest keys.
const std::string kMessage =
    "CQ TEST UA9XX UA9XX TEST 5NN 2T91 TU DE RW3AB RW3AB KN QRL? AGN NR? 5NN 2T91 TU UA9XX TEST B4 "
    "QSO 73";

constexpr double kGoalMs = 0.5;

class TimestampingPort : public kelp::platform::KeyingPort {
  public:
    explicit TimestampingPort(kelp::platform::Clock& clock) : clock_(clock) {}
    bool Open(int, std::string&) override { return true; }
    std::uint8_t Read() override { return 0; }
    void Write(std::uint8_t value) override {
        const std::int64_t now = clock_.MonotonicUs();
        std::lock_guard lock(mutex_);
        times.push_back(now);
        values.push_back(value);
    }
    void Close() override {}
    std::vector<std::int64_t> times;
    std::vector<std::uint8_t> values;

  private:
    kelp::platform::Clock& clock_;
    std::mutex mutex_;
};

class NoSpeaker : public kelp::platform::Speaker {
  public:
    void ToneOn(int) override {}
    void ToneOff() override {}
};

void Prepare(Program& p, int step) {
    p.setup.Mode = kelp::ui::kModeCw;
    p.setup.LoggingMode = kelp::ui::kOperating;
    p.setup.CwPort = 1;
    p.setup.OwnCall = "UA9XX";
    p.setup.SpeedStep = static_cast<std::uint8_t>(step);
    p.time.LastHour = -1;  // set by the first tick below
    kelp::operating::FillKeyHandlerTable(p);
    kelp::operating::AttachTopLayer(p);
    kelp::keyer::InitMorseTable(p);
    kelp::keyer::SetUpCwPort(p);
}

// Keys the message; returns the write times.
std::vector<std::int64_t> Key(Program& p, TimestampingPort& port) {
    port.times.clear();
    port.values.clear();
    const std::int64_t start = p.clock().MonotonicUs();
    kelp::keyer::SendMessage(p, kMessage, true);
    if (p.platform.keying) p.platform.keying->Flush();
    std::vector<std::int64_t> times = port.times;
    for (auto& t : times) t -= start;
    return times;
}

double Percentile(std::vector<std::int64_t> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t i =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return static_cast<double>(values[i]) / 1000.0;
}

void Measure(const char* conditions, int step) {
    // The ideal: virtual time, where every wait ends exactly on its deadline.
    fake::FakePlatform ideal;
    TimestampingPort idealPort(ideal.clock);
    auto iv = ideal.View();
    Program idealProgram(kelp::platform::Platform{iv.screen, iv.keyboard, iv.clock, iv.speaker,
                                                  idealPort, iv.files, iv.memory});
    Prepare(idealProgram, step);
    const auto expected = Key(idealProgram, idealPort);
    const std::uint8_t keyDown = idealProgram.keyer.LineKeyDown;

    // The real clock and keying thread; the keyboard has no keys, so every key check is the
    // one cheap look.
    fake::FakePlatform machine;
    lp::LinuxClock clock;
    TimestampingPort port(clock);
    NoSpeaker speaker;
    lp::KeyingThread keying(clock, port, speaker);
    keying.Start();
    auto v = machine.View();
    fake::ScriptedKeys noKeys(machine.clock);
    noKeys.SetHorizonMs(1LL << 40);
    // A key for the start-up note that keying runs at normal priority.
    if (!keying.PriorityNote().empty()) noKeys.Type(" ");
    kelp::platform::Platform real{v.screen, noKeys, clock, speaker, port, v.files, v.memory};
    real.keying = &keying;
    Program program(real);
    Prepare(program, step);
    const auto actual = Key(program, port);

    if (actual.size() != expected.size()) {
        std::printf("%s %s WpM: %zu edges keyed, %zu expected\n", conditions,
                    std::string(kelp::keyer::WpmLabel(step)).c_str(), actual.size(),
                    expected.size());
        return;
    }
    std::vector<std::int64_t> errors;
    std::int64_t shortest = INT64_MAX;
    int shorter = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        errors.push_back(std::llabs((actual[i] - actual[0]) - (expected[i] - expected[0])));
        if (i + 1 < actual.size() && port.values[i] == keyDown) {
            const std::int64_t diff = (actual[i + 1] - actual[i]) - (expected[i + 1] - expected[i]);
            shortest = std::min(shortest, diff);
            if (diff < 0) ++shorter;
        }
    }
    const double idealMs = static_cast<double>(expected.back() - expected.front()) / 1000.0;
    const double realMs = static_cast<double>(actual.back() - actual.front()) / 1000.0;
    std::printf(
        "%s, %2s WpM (dot %.3f ms, %zu edges, keying thread %s): edge error median %.3f ms, "
        "p99 %.3f ms (goal %.1f ms), max %.3f ms; shortest element %+.3f ms against its ideal "
        "(%d shorter); message %.3f ms against %.3f ms ideal (%+.3f ms, %+.4f%%)\n",
        conditions, std::string(kelp::keyer::WpmLabel(step)).c_str(),
        static_cast<double>(kelp::keyer::DotTimeUs(step)) / 1000.0, actual.size(),
        keying.Policy().c_str(), Percentile(errors, 0.5), Percentile(errors, 0.99), kGoalMs,
        Percentile(errors, 1.0), static_cast<double>(shortest) / 1000.0, shorter, realMs, idealMs,
        realMs - idealMs, (realMs - idealMs) / idealMs * 100.0);
    std::fflush(stdout);
}

}  // namespace

// keyer_bench [conditions [speed step]]: without a step, steps 16, 8 and 1 (20, 36, 50 WpM).
int main(int argc, char** argv) {
    const char* conditions = argc > 1 ? argv[1] : "idle";
    if (argc > 2) {
        Measure(conditions, std::atoi(argv[2]));
        return 0;
    }
    for (int step : {16, 8, 1}) Measure(conditions, step);
    return 0;
}

// The timing of the keyed line with the real clock: a 100-character message at 20, 36 and 50
// WpM through a port that timestamps every write. Each edge is compared with its ideal time
// (the same message keyed in virtual time, where every wait is exact), both counted from the
// message's first write (PTT on). Prints the median, 99th percentile and largest error of the
// edges and of the element lengths (edge to next edge), and the message's whole length against
// its ideal length. An element that starts more than a millisecond late (a scheduling hiccup)
// restarts the timeline, so one hiccup shifts the later edges but shortens no element.
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "keyer/messages.h"
#include "keyer/morse.h"
#include "operating/key_table.h"
#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "platform/linux/clock.h"
#include "ui/entry.h"
#include "ui/program.h"

namespace {

using kelp::Program;
namespace fake = kelp::platform::fake;

// 100 characters, spaces included: the kind of text a contest keys.
const std::string kMessage =
    "CQ TEST UA9XX UA9XX TEST 5NN 2T91 TU DE RW3AB RW3AB KN QRL? AGN NR? 5NN 2T91 TU UA9XX TEST B4 "
    "QSO 73";

class TimestampingPort : public kelp::platform::KeyingPort {
  public:
    explicit TimestampingPort(kelp::platform::Clock& clock) : clock_(clock) {}
    bool Open(int, std::string&) override { return true; }
    std::uint8_t Read() override { return 0; }
    void Write(std::uint8_t value) override {
        times.push_back(clock_.MonotonicUs());
        values.push_back(value);
        if (policy < 0) policy = sched_getscheduler(0);
    }
    void Close() override {}
    std::vector<std::int64_t> times;
    std::vector<std::uint8_t> values;
    int policy = -1;

  private:
    kelp::platform::Clock& clock_;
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

// Keys the message on `platform`'s port; returns the write times counted from the first.
std::vector<std::int64_t> Key(Program& p, TimestampingPort& port) {
    port.times.clear();
    port.values.clear();
    kelp::keyer::SendMessage(p, kMessage, true);
    std::vector<std::int64_t> times = port.times;
    for (auto& t : times) t -= port.times.front();
    return times;
}

double Percentile(std::vector<std::int64_t> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t i =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return static_cast<double>(values[i]) / 1000.0;
}

void Measure(int step) {
    // The ideal: virtual time, where every wait ends exactly on its deadline.
    fake::FakePlatform ideal;
    TimestampingPort idealPort(ideal.clock);
    auto iv = ideal.View();
    Program idealProgram(kelp::platform::Platform{iv.screen, iv.keyboard, iv.clock, iv.speaker,
                                                  idealPort, iv.files, iv.memory});
    Prepare(idealProgram, step);
    const auto expected = Key(idealProgram, idealPort);

    // The real clock; the keyboard has no keys, so every key check is the one cheap look.
    fake::FakePlatform machine;
    kelp::platform::linux_platform::LinuxClock clock;
    TimestampingPort port(clock);
    fake::RecordingSpeaker speaker(clock);
    auto v = machine.View();
    fake::ScriptedKeys noKeys(machine.clock);
    noKeys.SetHorizonMs(1LL << 40);
    Program program(
        kelp::platform::Platform{v.screen, noKeys, clock, speaker, port, v.files, v.memory});
    Prepare(program, step);
    const auto actual = Key(program, port);

    if (actual.size() != expected.size()) {
        std::printf("step %d: %zu edges keyed, %zu expected\n", step, actual.size(),
                    expected.size());
        return;
    }
    std::vector<std::int64_t> errors, lengthErrors;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        errors.push_back(std::llabs(actual[i] - expected[i]));
        // The length of each element and gap (edge to next edge) against its ideal length.
        if (i > 0)
            lengthErrors.push_back(
                std::llabs((actual[i] - actual[i - 1]) - (expected[i] - expected[i - 1])));
    }
    const double ideal_ms = static_cast<double>(expected.back()) / 1000.0;
    const double real_ms = static_cast<double>(actual.back()) / 1000.0;
    std::printf(
        "%2s WpM (dot %.3f ms, %zu edges, %s): edge error median %.3f ms, p99 %.3f ms, max %.3f "
        "ms; "
        "element lengths: median %.3f ms, p99 %.3f ms, max %.3f ms; "
        "message %.3f ms against %.3f ms ideal (%+.3f ms, %+.4f%%)\n",
        std::string(kelp::keyer::WpmLabel(step)).c_str(),
        static_cast<double>(kelp::keyer::DotTimeUs(step)) / 1000.0, actual.size(),
        port.policy == SCHED_FIFO ? "real-time" : "normal priority", Percentile(errors, 0.5),
        Percentile(errors, 0.99), Percentile(errors, 1.0), Percentile(lengthErrors, 0.5),
        Percentile(lengthErrors, 0.99), Percentile(lengthErrors, 1.0), real_ms, ideal_ms,
        real_ms - ideal_ms, (real_ms - ideal_ms) / ideal_ms * 100.0);
}

}  // namespace

int main() {
    std::printf("keying a %zu-character message\n", kMessage.size());
    for (int step : {16, 8, 1}) Measure(step);  // 20, 36 and 50 WpM
    return 0;
}

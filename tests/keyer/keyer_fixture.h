#pragma once
// A program ready to key: CW, OPERATING, the Morse table, the key table and COM1 opened on the
// recording port, with the recordings cleared.
#include <cstdint>
#include <utility>
#include <vector>

#include "keyer/messages.h"
#include "keyer/morse.h"
#include "keyer/morse_decoder.h"
#include "operating/key_table.h"
#include "support/harness.h"
#include "ui/entry.h"

namespace kelp::testing {

// The dot of `wpm` words per minute by PARIS, in microseconds: 1200 / WpM ms.
constexpr std::int64_t Paris(int wpm) {
    return (1'200'000 + wpm / 2) / wpm;
}

// Serial line values.
constexpr std::uint8_t kIdle = 0x00, kPtt = 0x02, kDown = 0x03;

struct KeyerTest : ::testing::Test {
    KeyerTest() {
        auto& s = t.p().setup;
        s.Mode = ui::kModeCw;
        s.LoggingMode = ui::kOperating;
        s.CwPort = 1;
        s.OwnCall = "UA9XX";
        operating::FillKeyHandlerTable(t.p());
        keyer::InitMorseTable(t.p());
        keyer::SetUpCwPort(t.p());
        Clear();
        t.p().console.StopSending = 0;
        // The clock has shown 12:00 already (so a tick asks nothing).
        t.p().time.LastHour = 12;
        t.p().time.LastMinute = 0;
    }
    void Clear() {
        t.fake.port.events.clear();
        t.fake.speaker.events.clear();
    }
    Program& p() { return t.p(); }
    std::int64_t NowUs() { return t.fake.clock.MonotonicUs(); }
    // (time in ms, byte) of every line write, for exact sequences.
    std::vector<std::pair<double, int>> Line() const {
        std::vector<std::pair<double, int>> out;
        for (const auto& e : t.fake.port.events) out.emplace_back(e.us / 1000.0, e.value);
        return out;
    }
    std::vector<std::pair<double, int>> Tones() const {
        std::vector<std::pair<double, int>> out;
        for (const auto& e : t.fake.speaker.events) out.emplace_back(e.us / 1000.0, e.hz);
        return out;
    }
    std::string Keyed() const { return DecodedText(DecodeMorse(t.fake.port.events)); }
    std::vector<MorseWord> Words() const { return DecodeMorse(t.fake.port.events); }

    TestProgram t;
};

}  // namespace kelp::testing

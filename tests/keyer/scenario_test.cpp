// The keyer in the whole program: a first start in CW on COM2 with the shipped Texts.lst, then
// one contact sent with Ins and logged with '+'.
#include <gtest/gtest.h>

#include "keyer/morse_decoder.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

TEST(KeyerScenario, InsSendsTheCallAndExchangePlusSendsTuAndLogs) {
    TestProgram t;
    t.fake.WriteFile("Texts.lst", TestData("../../data/Texts.lst"));
    auto& k = t.keys();
    k.Type("ua3dx").Key(keys::kEnter);                // station
    k.Type("Y");                                      // the log is new
    k.Key(keys::kEnter);                              // own zone 2
    k.Type("Y");                                      // no Points.lst
    k.Extended(keys::kDown).Key(keys::kEnter);        // SOLB
    k.Extended(keys::kDown).Key(keys::kEnter);        // LOW POWER
    k.Type("Ivan").Key(keys::kEnter);                 // name
    k.Type("x@example.org").Key(keys::kEnter);        // e-mail
    k.Type("Street").Key(keys::kEnter).Type("Town");  // address
    k.Key(keys::kEnter).Key(keys::kEnter);            // ... the empty third line ends
    k.Key(keys::kEnter);                              // OPERATING
    k.Extended(keys::kHome).Key(keys::kEnter);        // CW
    k.Extended(keys::kDown).Key(keys::kEnter);        // COM2
    k.Key(keys::kEnter);                              // sent number 2001
    k.Type("N");                                      // no new period
    // On the main screen, each key after the keying before it has ended.
    k.At(20'000).Type("rw3ab").Extended(keys::kIns);
    k.At(40'000).Type("3017");
    k.At(50'000).Type("+");
    k.At(70'000).Extended(keys::kAltQ).Type("Y");
    EXPECT_EQ(RunScenario(t), 0) << t.Dump();
    EXPECT_EQ(t.keys().Pending(), 0u);

    EXPECT_EQ(t.fake.port.openedPort, 2);
    // Ins: message 5 "@" and message 2 "5NN #" (0 sent as T); '+': message 11 "TU $".
    EXPECT_EQ(DecodedText(DecodeMorse(t.fake.port.events)), "RW3AB 5NN 2TT1 TU UA3DX");
    for (const auto& w : DecodeMorse(t.fake.port.events)) {
        EXPECT_TRUE(w.exact) << w.text;
        EXPECT_EQ(w.dotUs, 60'000) << w.text;
    }
    EXPECT_EQ(t.fake.port.events.back().value, 0x00);
    const std::string log = t.fake.ReadFile("UA3DX.log");
    EXPECT_NE(log.find("RW3AB"), std::string::npos) << log;
    EXPECT_NE(log.find("3017"), std::string::npos) << log;
}

}  // namespace
}  // namespace kelp::testing

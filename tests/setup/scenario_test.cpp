// Whole-program runs through the setup: a first start in an empty folder, and the restart
// that takes the previous setup over with Ctrl+Enter.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace kelp::testing {
namespace {

// Answers every setup question of a first start: station, new log, own zone and the missing
// Points.lst warning, entry and power, name,
// e-mail, address, logging mode, mode (Home: CW, End: SB), CW port (shown only with CW),
// sent number. Then, on the main screen, the clock's first tick asks about a new period
// (N), and Alt+Q, Y quits.
void FirstStartScript(platform::fake::ScriptedKeys& k, std::uint8_t modeKey) {
    k.Type("ua3dx").Key(keys::kEnter);                         // station
    k.Type("Y");                                               // the log is new
    k.Key(keys::kEnter);                                       // own zone 2, from the call
    k.Type("Y");                                               // no Points.lst: built-in row
    k.Extended(keys::kDown).Key(keys::kEnter);                 // SOLB
    k.Extended(keys::kDown).Key(keys::kEnter);                 // LOW POWER
    k.Type("Ivan").Key(keys::kEnter);                          // name
    k.Type("ua3dx@example.org").Key(keys::kEnter);             // e-mail
    k.Type("Kelp street 1").Key(keys::kEnter).Type("Moscow");  // address
    k.Key(keys::kEnter).Key(keys::kEnter);                     // ... the empty third line ends
    k.Key(keys::kEnter);                                       // logging: OPERATING
    k.Extended(modeKey).Key(keys::kEnter);                     // mode
    if (modeKey == keys::kHome) k.Extended(keys::kDown).Key(keys::kEnter);  // CW port: COM2
    k.Key(keys::kEnter);                                                    // sent number 2001
    k.Type("N");  // the first tick: no new period
    k.Extended(keys::kAltQ).Type("Y");
}

TEST(SetupScenario, FirstStartWalksEveryScreenAndTheQuitStoresTheAnswers) {
    TestProgram t;
    FirstStartScript(t.keys(), keys::kHome);
    EXPECT_EQ(RunScenario(t), 0) << t.Dump();
    EXPECT_EQ(t.keys().Pending(), 0u);
    // Band 14, CW, OPERATING, COM2, LOW POWER, SOLB.
    EXPECT_EQ(t.fake.ReadFile("KELP.ini"), TestData("setup-first-start.ini"));
    const std::string log = t.fake.ReadFile("UA3DX.log");
    for (const char* part : {"Ivan", "ua3dx@example.org", "Kelp street 1", "Moscow",
                             "SOLB LOW POWER", "<END-OF-LOG>"}) {
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    }
}

TEST(SetupScenario, SideBandSkipsTheCwPortScreenAndStoresNone) {
    TestProgram t;
    FirstStartScript(t.keys(), keys::kEnd);
    EXPECT_EQ(RunScenario(t), 0) << t.Dump();
    EXPECT_EQ(t.keys().Pending(), 0u);
    EXPECT_EQ(t.fake.ReadFile("KELP.ini"), "UA3DX\r\n42172 2\r\n2001\r\nT191625\r\n");
}

TEST(SetupScenario, RestartTakesThePreviousSetupOverWithCtrlEnter) {
    TestProgram first;
    FirstStartScript(first.keys(), keys::kHome);
    ASSERT_EQ(RunScenario(first), 0);

    TestProgram t;
    t.fake.WriteFile("KELP.ini", first.fake.ReadFile("KELP.ini"));
    t.fake.WriteFile("UA3DX.log", first.fake.ReadFile("UA3DX.log"));
    // Ctrl+Enter on the station screen: the file gives 3 items, the log header the name and
    // e-mail, so the setup ends there and the main screen comes at once.
    t.keys().Key(keys::kCtrlEnter).Type("Y").Type("N");
    EXPECT_EQ(RunScenario(t), -1);
    EXPECT_EQ(t.p().setupScreens.SetupStep, 20);
    EXPECT_EQ(t.p().setup.OperatorName.View(), "Ivan");
    EXPECT_EQ(t.p().setup.CwPort, 2);
    EXPECT_EQ(t.p().setup.Mode, 1);
    EXPECT_EQ(t.Text(7, 12, 12), " UA3DX log: ") << t.Dump();
    EXPECT_TRUE(t.fake.FileExists("UA3DX.bak"));
    // The rebuilt header keeps the entry, though the Entry screen was skipped.
    EXPECT_NE(t.fake.ReadFile("UA3DX.log").find("Entry    : SOLB LOW POWER\r\n"),
              std::string::npos);
}

TEST(SetupScenario, ChangedCallWithCtrlEnterStillWalksEveryScreen) {
    TestProgram first;
    FirstStartScript(first.keys(), keys::kHome);
    ASSERT_EQ(RunScenario(first), 0);

    TestProgram t;
    t.fake.WriteFile("KELP.ini", first.fake.ReadFile("KELP.ini"));
    t.fake.WriteFile("UA3DX.log", first.fake.ReadFile("UA3DX.log"));
    auto& k = t.keys();
    k.Key(keys::kEsc).Type("RA3AAA").Key(keys::kCtrlEnter);   // a new call: the items drop to 0
    k.Type("Y");                                              // its log is new
    k.Key(keys::kEnter).Type("Y");                            // own zone; no Points.lst
    k.Key(keys::kEnter).Key(keys::kEnter);                    // SOLB, LOW POWER from the file
    k.Type("Petr").Key(keys::kEnter).Key(keys::kEnter);       // name, e-mail
    k.Type("X").Key(keys::kEnter).Key(keys::kEnter);          // address
    k.Key(keys::kEnter).Key(keys::kEnter).Key(keys::kEnter);  // logging, mode, CW port
    k.Key(keys::kEnter);                                      // sent number
    k.Type("N").Extended(keys::kAltQ).Type("Y");
    EXPECT_EQ(RunScenario(t), 0) << t.Dump();
    EXPECT_EQ(t.keys().Pending(), 0u);
    // The exchange was asked anew; the other log is untouched.
    EXPECT_EQ(t.fake.ReadFile("KELP.ini"), "RA3AAA\r\n41122 2\r\n2001\r\nT191625\r\n");
    EXPECT_NE(t.fake.ReadFile("RA3AAA.log").find("Petr"), std::string::npos);
    EXPECT_EQ(t.fake.ReadFile("UA3DX.log"), first.fake.ReadFile("UA3DX.log"));
}

}  // namespace
}  // namespace kelp::testing

// The outboard keyer as CW port 8: offered after NONE while Options.ini names one, and read
// back from KELP.ini only then.
#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_cw_device.h"
#include "setup/config.h"
#include "setup/screen_support.h"
#include "setup/screens.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

TEST(OutboardPort, OfferedAfterNoneAndShownOnLeaving) {
    TestProgram t;
    platform::fake::RecordingCwDevice device{t.fake.clock};
    device.name = "Winkeyer";
    t.p().platform.cw = &device;
    t.p().setupScreens.SetupStep = 8;
    t.p().setup.CwPort = 7;
    t.keys().Extended(keys::kDown);  // from NONE to the keyer
    EXPECT_FALSE(Returned(t, setup::CwPortScreen));
    EXPECT_EQ(t.Text(15, 21, 9), " Winkeyer");
    EXPECT_EQ(t.Bg(15, 21), 7);
    EXPECT_EQ(t.Bg(23, 21), 7);                                            // the whole item is lit
    t.keys().Extended(keys::kDown).Extended(keys::kUp).Key(keys::kEnter);  // wraps to COM1, back
    ExpectStep(t, Returned(t, setup::CwPortScreen), 9, "enter");
    EXPECT_EQ(t.p().setup.CwPort, 8);
    EXPECT_EQ(t.Text(15, 14, 10), " Winkeyer ");
    EXPECT_EQ(t.Fg(16, 14), 15);
    for (int row = 15; row <= 21; ++row) EXPECT_EQ(t.Text(5, row, 20), std::string(20, ' '));
}

// A line port kept in KELP.ini from before the keyer was named: the screen starts on the keyer;
// NONE stays NONE, and without a named keyer the line port stays.
TEST(OutboardPort, TheScreenStartsOnTheNamedKeyerOverALinePortFromBefore) {
    struct Case {
        bool named;
        std::uint8_t stored, start;
    };
    for (const Case& c :
         {Case{true, 1, 8}, Case{true, 6, 8}, Case{true, 7, 7}, Case{false, 1, 1}}) {
        TestProgram t;
        platform::fake::RecordingCwDevice device{t.fake.clock};
        device.name = "cwdaemon";
        if (c.named) t.p().platform.cw = &device;
        t.p().setupScreens.SetupStep = 8;
        t.p().setup.CwPort = c.stored;
        t.keys().Key(keys::kEnter);
        ExpectStep(t, Returned(t, setup::CwPortScreen), 9, "enter");
        EXPECT_EQ(t.p().setup.CwPort, c.start) << c.named << " " << int{c.stored};
    }
}

TEST(OutboardPort, KelpIniPortEightIsReadOnlyWhileAKeyerIsNamed) {
    for (const bool named : {false, true}) {
        TestProgram t;
        platform::fake::RecordingCwDevice device{t.fake.clock};
        if (named) t.p().platform.cw = &device;
        t.fake.WriteFile("KELP.ini", "RA3AA\r\n411831\r\n31234\r\nT19 625\r\n");
        setup::ReadConfiguration(t.p());
        EXPECT_EQ(t.p().setup.CwPort, named ? 8 : 1) << named;
        EXPECT_EQ(t.p().setupScreens.KnownItems, named ? 3 : 2) << named;
    }
}

}  // namespace
}  // namespace kelp::testing

// The radio's keyer on the rig link's schedule, in virtual time: texts and speeds in order, a
// stop ahead of what waits, a radio without a keyer, nothing while offline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_rig.h"

namespace kelp::platform::fake {
namespace {

using namespace kelp::link;

using Texts = std::vector<std::string>;

struct RigMorseTest : ::testing::Test {
    RigMorseTest() {
        rig.Start(RigSettings{});
        clock.AdvanceMs(10);  // connected and read out once
        rig.Status();
    }
    Texts Keyer() const {
        Texts out;
        for (const auto& c : rig.commands)
            if (c.text.rfind("b ", 0) == 0 || c.text == "stop" || c.text.rfind("KEYSPD", 0) == 0)
                out.push_back(c.text);
        return out;
    }
    VirtualClock clock;
    FakeRig rig{clock};
};

TEST_F(RigMorseTest, TextsAndSpeedsGoInOrderAndAStopDropsWhatWaits) {
    rig.SetKeyerSpeed(24);
    rig.SendMorse("CQ TEST");
    rig.SetKeyerSpeed(30);
    rig.SendMorse("UA9XX");
    rig.StopMorse();  // the last two still wait behind the first
    clock.AdvanceMs(20);
    rig.Status();
    EXPECT_EQ(Keyer(), (Texts{"KEYSPD 24", "stop"}));
    EXPECT_TRUE(rig.Status().online);
}

TEST_F(RigMorseTest, ARadioWithoutAKeyerKeepsTheLinkAndOfflineNothingIsSent) {
    RigBehaviour noKeyer;
    noKeyer.error = -rig_error::kNotAvailable;
    rig.Behave(10, noKeyer);
    rig.SendMorse("CQ");
    clock.AdvanceMs(10);
    EXPECT_TRUE(rig.Status().online);
    RigBehaviour down;
    down.up = false;
    rig.Behave(20, down);
    clock.AdvanceMs(300);
    ASSERT_FALSE(rig.Status().online);
    const std::size_t before = rig.commands.size();
    rig.SendMorse("TEST");
    rig.Status();
    for (std::size_t i = before; i < rig.commands.size(); ++i)
        EXPECT_NE(rig.commands[i].text, "b TEST");
}

}  // namespace
}  // namespace kelp::platform::fake

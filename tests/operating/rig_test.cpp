// The radio's CAT link in the whole program, on the test radio in virtual time: the band and
// the mode follow the radio, the band keys tune it, each QSO's frequency goes to the `.frq`
// side file, the mark on the top row tells the link's state, and PTT over CAT leaves the key
// line's timing alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyer/morse_decoder.h"
#include "operating/rig_follow.h"
#include "platform/fake/fake_rig.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

using platform::fake::RigBehaviour;

constexpr const char* kRigOptions = "[rig]\r\npoll_ms = 250\r\n";

struct RigScenario {
    // `options` is the text of Options.ini; empty: no such file.
    explicit RigScenario(const std::string& options = kRigOptions) {
        if (!options.empty()) t.fake.WriteFile("Options.ini", options);
        t.p().platform.rig = &t.fake.rig;
        t.fake.WriteFile("Texts.lst", TestData("../../data/Texts.lst"));
        FirstStartInCwOnCom2(t.keys());
    }
    // Logs a QSO at virtual time `ms` without sending (Ctrl+Enter).
    void LogAt(std::int64_t ms, const std::string& call) {
        t.keys().At(ms).Type(call).Key(' ').Type("015").Key(keys::kCtrlEnter);
    }
    // Runs until the keys are used up and virtual time reaches `endMs`.
    void RunUntil(std::int64_t endMs) {
        t.keys().SetHorizonMs(endMs);
        EXPECT_EQ(RunScenario(t), -1) << t.Dump();
    }
    // The QSO lines of the log: band (3 characters) and mode of each.
    std::vector<std::string> BandsAndModes() const {
        std::vector<std::string> result;
        for (const std::string& line : platform::SplitLines(t.fake.ReadFile("UA3DX.log"))) {
            if (line.size() > 60 && line[3] == '.')
                result.push_back(line.substr(13, 3) + line.substr(18, 2));
        }
        return result;
    }
    std::string Mark() const { return t.Text(13, 1, 11); }

    TestProgram t;
    platform::fake::FakeRig& rig = t.fake.rig;
};

TEST(RigMark, TextsOfTheLinkStates) {
    EXPECT_EQ(operating::RigMarkText(true, false, 14025300), "RIG 14025.3");
    EXPECT_EQ(operating::RigMarkText(true, false, 1838999), "RIG 1838.9");
    EXPECT_EQ(operating::RigMarkText(true, false, 29700000), "RIG 29700.0");
    EXPECT_EQ(operating::RigMarkText(true, true, 10120000), "OUT OF BAND");
    EXPECT_EQ(operating::RigMarkText(false, false, 14025300), "RIG?");
    EXPECT_EQ(operating::RigMarkText(false, true, 14025300), "RIG?");
}

TEST(RigScenarioTest, TheBandFollowsTheRadioWithinTwoPollsAndEachQsoKeepsItsFrequency) {
    RigScenario s;
    s.rig.Tune(0, 7012300);
    s.LogAt(20'000, "rk3aa");
    s.rig.Tune(30'000, 21025000);
    s.LogAt(30'000 + 2 * 250, "ua3aa");
    // Off every band: the band stays, the mark shows, the QSO has no frequency.
    s.rig.Tune(40'000, 10120000);
    s.LogAt(41'000, "rw3ab");
    s.RunUntil(41'500);
    EXPECT_EQ(s.BandsAndModes(), (std::vector<std::string>{"7  CW", "21 CW", "21 CW"}))
        << s.t.fake.ReadFile("UA3DX.log");
    EXPECT_EQ(s.t.fake.ReadFile("UA3DX.frq"), "7012300\r\n21025000\r\n\r\n");
    EXPECT_EQ(s.Mark(), "OUT OF BAND") << s.t.Dump();
    EXPECT_EQ(s.t.Fg(13, 1), 14);
    EXPECT_EQ(s.t.Bg(13, 1), 4);
    EXPECT_EQ(s.t.Text(4, 21, 3), "21 ");
    // The top row around the mark is as drawn: the stripe block and the title.
    EXPECT_EQ(s.t.Text(25, 1, 9), "THE GRAND");
    EXPECT_EQ(s.t.Text(24, 1, 1), " ");
    EXPECT_EQ(s.t.Fg(12, 1), 15);  // the stripe block's last cell
}

TEST(RigTick, TheMarkComesBackWhenTheTopRowWasDrawnOver) {
    TestProgram t;
    auto& p = t.p();
    p.platform.rig = &t.fake.rig;
    p.options.rig.enabled = true;
    t.fake.rig.Tune(0, 14025300);
    operating::StartRig(p);
    t.fake.clock.AdvanceMs(100);
    operating::RigTick(p);
    EXPECT_EQ(t.Text(13, 1, 11), "RIG 14025.3");
    t.screen().Window(1, 1, 80, 1);
    t.screen().ClrScr();
    operating::RigTick(p);
    EXPECT_EQ(t.Text(13, 1, 11), "RIG 14025.3");
}

TEST(RigScenarioTest, TheMarkShowsTheFrequencyAndALostLinkWhileLoggingGoesOn) {
    RigScenario s;
    s.rig.Tune(0, 14025300);
    s.t.keys().SetHorizonMs(20'000);
    s.RunUntil(20'000);
    EXPECT_EQ(s.Mark(), "RIG 14025.3");
    EXPECT_EQ(s.t.Fg(13, 1), 10);
    EXPECT_EQ(s.t.Bg(13, 1), 0);

    RigScenario lost;
    lost.rig.Tune(0, 7012300);
    lost.rig.Behave(25'000, RigBehaviour{.up = false});
    lost.LogAt(27'000, "rk3aa");
    lost.RunUntil(28'000);
    EXPECT_EQ(lost.Mark(), "RIG?       ");
    EXPECT_EQ(lost.t.Fg(13, 1), 14);
    EXPECT_EQ(lost.t.Bg(13, 1), 4);
    EXPECT_EQ(lost.t.Bg(17, 1), 0);
    EXPECT_EQ(lost.BandsAndModes(), (std::vector<std::string>{"7  CW"}));
    EXPECT_FALSE(lost.t.fake.FileExists("UA3DX.frq"));  // no QSO with a frequency yet
}

TEST(RigScenarioTest, TheModeFollowsCwAndSidebandAndKeepsItForOthers) {
    RigScenario s;
    s.rig.SwitchMode(0, "USB");
    s.LogAt(20'000, "rk3aa");
    s.rig.SwitchMode(25'000, "FM");
    s.LogAt(26'000, "ua3aa");
    s.rig.SwitchMode(30'000, "CWR");
    s.LogAt(31'000, "rw3ab");
    s.RunUntil(31'500);
    EXPECT_EQ(s.BandsAndModes(), (std::vector<std::string>{"14 SB", "14 SB", "14 CW"}));
    EXPECT_EQ(s.t.Text(8, 21, 2), "CW");
    EXPECT_EQ(s.t.Text(11, 21, 8), "12:00:31") << s.t.Dump();
}

TEST(RigScenarioTest, BandKeysTuneTheRadioToTheLastFrequencyOfTheBandOrAboveItsEdge) {
    RigScenario s;
    s.rig.Tune(0, 7012300);
    s.t.keys().At(20'000).Extended(keys::kAltB);  // 14: never used, 25 kHz above the edge
    s.t.keys().At(21'000).Extended(keys::kAltV);  // back to 7, where the radio was
    s.t.keys().At(22'000).Extended(keys::kAltF2);
    s.RunUntil(23'000);
    std::vector<std::string> tunes;
    for (const auto& c : s.rig.commands) {
        if (c.text[0] == 'F') tunes.push_back(c.text);
    }
    EXPECT_EQ(tunes, (std::vector<std::string>{"F 14025000", "F 7012300", "F 14025000"}));
    EXPECT_EQ(s.t.Text(4, 21, 3), "14 ");
    EXPECT_EQ(s.Mark(), "RIG 14025.0");
    // Each tuning is read out at once.
    for (std::size_t i = 0; i + 1 < s.rig.commands.size(); ++i) {
        if (s.rig.commands[i].text[0] == 'F') {
            EXPECT_EQ(s.rig.commands[i + 1].text, "f");
        }
    }
}

TEST(RigScenarioTest, AReadOutUnderWayWhenABandKeyTunesDoesNotTakeTheBandBack) {
    // Slow answers: a read-out of the old frequency is under way at every band key.
    for (const std::int64_t key : {20'000, 20'050, 20'120, 20'200}) {
        SCOPED_TRACE(key);
        RigScenario s;
        s.rig.Behave(0, RigBehaviour{.replyMs = 90});
        s.t.keys().At(key).Extended(keys::kAltB);
        const char* calls[] = {"rk3aa", "ua3aa", "rw3ab", "rz3ac", "ra3ad", "ru3ae"};
        for (int i = 0; i < 6; ++i) s.LogAt(key + 100 + 100 * i, calls[i]);
        s.RunUntil(key + 800);
        EXPECT_EQ(s.BandsAndModes(), std::vector<std::string>(6, "21 CW"));
        EXPECT_EQ(s.rig.FrequencyAt(key + 800), 21025000);
    }
}

TEST(RigScenarioTest, WithoutFollowingTheBandStaysWithTheKeys) {
    RigScenario s("[rig]\r\nfollow_band = no\r\nfollow_mode = no\r\n");
    s.rig.Tune(0, 7012300);
    s.rig.SwitchMode(0, "USB");
    s.t.keys().At(20'000).Extended(keys::kAltB);
    s.LogAt(21'000, "rk3aa");
    s.RunUntil(21'500);
    EXPECT_EQ(s.BandsAndModes(), (std::vector<std::string>{"21 CW"}));
    for (const auto& c : s.rig.commands) EXPECT_NE(c.text[0], 'F') << c.text;
    EXPECT_FALSE(s.t.fake.FileExists("UA3DX.frq"));  // the radio is not on 21
}

TEST(RigScenarioTest, WithoutARigSectionNothingTalksToTheRadioAndNoSideFileIsMade) {
    RigScenario s("");
    s.LogAt(20'000, "rk3aa");
    s.RunUntil(20'500);
    EXPECT_FALSE(s.rig.started);
    EXPECT_TRUE(s.rig.commands.empty());
    EXPECT_FALSE(s.t.fake.FileExists("UA3DX.frq"));
    EXPECT_EQ(s.Mark(), std::string(11, ' '));
    EXPECT_EQ(s.BandsAndModes(), (std::vector<std::string>{"14 CW"}));
}

// F1 sent once with PTT on the RTS line and once with PTT over CAT.
struct Keyed {
    std::vector<platform::fake::RecordingPort::Event> port;
    std::vector<platform::fake::FakeRig::Command> rig;
};
Keyed SendF1(const std::string& options) {
    RigScenario s(options);
    s.t.keys().At(20'000).Extended(keys::kF1);
    s.RunUntil(40'000);
    return {s.t.fake.port.events, s.rig.commands};
}

TEST(RigScenarioTest, PttOverCatLeavesEveryKeyEdgeWhereTheLineHadIt) {
    const Keyed lines = SendF1("[rig]\r\nptt = lines\r\n");
    // With the radio's link running the line is keyed exactly as without it.
    const Keyed none = SendF1("");
    ASSERT_EQ(lines.port.size(), none.port.size());
    for (std::size_t i = 0; i < lines.port.size(); ++i) {
        EXPECT_EQ(lines.port[i].us, none.port[i].us) << i;
        EXPECT_EQ(lines.port[i].value, none.port[i].value) << i;
    }
    const Keyed cat = SendF1("[rig]\r\nptt = cat\r\n");
    ASSERT_EQ(lines.port.size(), cat.port.size());
    bool rtsSeen = false;
    for (std::size_t i = 0; i < lines.port.size(); ++i) {
        EXPECT_EQ(lines.port[i].us, cat.port[i].us) << i;
        EXPECT_EQ(lines.port[i].value & 0x01, cat.port[i].value & 0x01) << i;  // DTR, the key
        EXPECT_EQ(cat.port[i].value & 0x02, 0) << i;                           // no RTS
        rtsSeen = rtsSeen || (lines.port[i].value & 0x02) != 0;
    }
    EXPECT_TRUE(rtsSeen);
    EXPECT_EQ(DecodedText(DecodeMorse(cat.port, 0x01)), DecodedText(DecodeMorse(lines.port)));

    // T 1 where RTS rose, T 0 where it fell; nothing of the kind with PTT on the line.
    std::int64_t rtsOn = -1, rtsOff = -1;
    for (const auto& e : lines.port) {
        if ((e.value & 0x02) != 0 && rtsOn < 0) rtsOn = e.us / 1000;
        if ((e.value & 0x02) == 0 && rtsOn >= 0) rtsOff = e.us / 1000;
    }
    std::vector<std::pair<std::int64_t, std::string>> ptt;
    for (const auto& c : cat.rig) {
        if (c.text[0] == 'T') ptt.emplace_back(c.ms, c.text);
    }
    ASSERT_EQ(ptt.size(), 2u);
    EXPECT_EQ(ptt[0], (std::pair<std::int64_t, std::string>{rtsOn, "T 1"}));
    EXPECT_EQ(ptt[1], (std::pair<std::int64_t, std::string>{rtsOff, "T 0"}));
    for (const auto& c : lines.rig) EXPECT_NE(c.text[0], 'T') << c.text;
}

}  // namespace
}  // namespace kelp::testing

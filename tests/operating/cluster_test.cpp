// The DX cluster in the whole program, on the test node and the test radio in virtual time:
// the login and the mark on the top row, the band map in the oblast list's place with its
// marks, grabbing with and without the radio, posting a spot, the cluster lines, a flood that
// stays bounded, and nothing of it without a [cluster] section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_cluster.h"
#include "platform/text.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// The login scenario expects the command here to be sent after the own call, so a finished login
// leaves two entries in Sent() before a test posts anything.
constexpr const char* kClusterOptions =
    "[cluster]\r\nhost = node.example.org\r\ncommands = set/skimmer cw\r\n";
constexpr const char* kWithRig =
    "[rig]\r\npoll_ms = 250\r\n[cluster]\r\nhost = node.example.org\r\nskip_dupes = no\r\n";

// Four spots and one line that is not a spot. Three spots lie on 14 MHz and UA3BB on 7 MHz, so a
// band filter shows up in the results; the two \a in the DL5XYZ comment put control characters
// into the input.
const char* const kSpots =
    "DX de W3LPL:     14018.0  UA9AX        cq cq                          1200Z\r\n"
    "DX de PJ2A-#:    14025.0  RK3AA          CW    16 dB  31 WPM  CQ      1201Z\r\n"
    "DX de DL1ABC-#:  14030.5  DL5XYZ       up 1\a\a                      1202Z\r\n"
    "DX de K1TTT:      7012.0  UA3BB        test                           1203Z\r\n"
    "To ALL de RA3XX: band open to JA\r\n";

// Queues the node's and the operator's actions at virtual times first; nothing happens until
// RunUntil plays them. A scenario is run once, so a test that looks at several moments builds a
// new one for each.
struct ClusterScenario {
    // The options file and the platform pointers have to be in place before the run starts. With
    // `rig` false the fake radio still exists, but the constructor does not connect it to the
    // program.
    explicit ClusterScenario(const std::string& options = kClusterOptions, bool rig = false) {
        t.fake.WriteFile("Options.ini", options);
        t.p().platform.cluster = &node;
        if (rig) t.p().platform.rig = &t.fake.rig;
        // 14010.0 is below the three 14 MHz spots, so the first step up from the radio's frequency
        // is 14018.0.
        t.fake.rig.Tune(0, 14010000);
        // The prompt has no line end, so the program has to recognise it in an unfinished line.
        // The greeting follows 100 ms later.
        node.Receive(0, "Welcome\r\nlogin: ");
        node.Receive(100, "Hello UA3DX\r\nUA3DX de NODE >\r\n");
        // The setup keys go into the queue first; the keys a test adds at 5 s or later then land
        // on the main screen.
        FirstStartInSb(t.keys());
    }
    // Logs a QSO at virtual time `ms` (Ctrl+Enter).
    void LogAt(std::int64_t ms, const std::string& call) {
        t.keys().At(ms).Type(call).Key(' ').Type("015").Key(keys::kCtrlEnter);
    }
    void KeyAt(std::int64_t ms, std::uint8_t scan) { t.keys().At(ms).Extended(scan); }
    // The horizon ends the run at `endMs`, so the screen and the sent lines are those of that
    // moment. A run that returns something other than -1 fails with a screen dump.
    void RunUntil(std::int64_t endMs) {
        t.keys().SetHorizonMs(endMs);
        EXPECT_EQ(RunScenario(t), -1) << t.Dump();
    }
    // The answers to the login are included, so counts start from two: the own call and the one
    // configured command.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& s : node.sent) out.push_back(s.text);
        return out;
    }
    // Columns 63 to 66 of the top row, just left of the help hint that starts in column 68.
    std::string Mark() const { return t.Text(63, 1, 4); }
    std::string CallField() const { return t.Text(20, 21, 10); }

    TestProgram t;
    // A reference into `t`, which therefore has to be declared first.
    platform::fake::FakeCluster& node = t.fake.cluster;
};

TEST(ClusterScenarioTest, LogsInSendsTheCommandsAndTheMarkFollowsTheNode) {
    struct Case {
        std::int64_t untilMs;
        const char* mark;
        int fg, bg;
    };
    // Up, then down from 20 s (refused while down), then up again from 40 s.
    const Case cases[] = {
        {10'000, "CLU ", 10, 0}, {30'000, "CLU?", 14, 4}, {50'000, "CLU ", 10, 0}};
    for (const Case& c : cases) {
        ClusterScenario s;
        s.node.Down(20'000);
        s.node.Up(40'000);
        s.node.Receive(40'000, "login: ");
        s.RunUntil(c.untilMs);
        EXPECT_EQ(s.Mark(), c.mark) << c.untilMs << s.t.Dump();
        EXPECT_EQ(s.t.Fg(63, 1), c.fg) << c.untilMs;
        EXPECT_EQ(s.t.Bg(63, 1), c.bg) << c.untilMs;
        const std::vector<std::string> once = {"UA3DX", "set/skimmer cw"};
        // After the return at 40 s the node sends a bare prompt and no greeting; the own call is
        // expected again, but not the command.
        const std::vector<std::string> twice = {"UA3DX", "set/skimmer cw", "UA3DX"};
        EXPECT_EQ(s.Sent(), c.untilMs < 40'000 ? once : twice) << c.untilMs;
        EXPECT_EQ(s.node.settings.host, "node.example.org");
        // The options name no port, so 7300 is the default.
        EXPECT_EQ(s.node.settings.port, 7300);
    }
}

TEST(ClusterScenarioTest, TheBandMapShowsTheBandsSpotsAroundTheRadioWithTheirMarks) {
    ClusterScenario s(kWithRig, true);
    s.node.Receive(1'000, kSpots);
    s.KeyAt(20'000, keys::kAltM);
    // Logging RK3AA after its spot has arrived turns its mark to D and its colour to 8, while
    // UA9AX, not worked, keeps O and 10.
    s.LogAt(21'000, "rk3aa");
    s.RunUntil(25'000);
    EXPECT_EQ(s.t.Text(55, 2, 13), "  BAND MAP 14") << s.t.Dump();
    // The radio's own frequency has a row among the spots, sorted by frequency: 14010.0 comes
    // before 14018.0 and pushes the spots down to rows 4 to 6.
    EXPECT_EQ(s.t.Text(55, 3, 25), " 14010.0 <<<<<<<<<<<<<<<<");
    EXPECT_EQ(s.t.Text(55, 4, 25), " 14018.0 UA9AX      O  0m");
    EXPECT_EQ(s.t.Text(55, 5, 25), " 14025.0 RK3AA      D  0m");
    EXPECT_EQ(s.t.Text(55, 6, 25), " 14030.5 DL5XYZ     -  0m");
    EXPECT_EQ(s.t.Text(55, 7, 25), std::string(25, ' '));  // UA3BB is on 7 MHz
    struct Colour {
        int row, fg;
    };
    // Column 56 holds the first digit of the frequency, since each row starts with a blank.
    for (const Colour c : {Colour{3, 14}, Colour{4, 10}, Colour{5, 8}, Colour{6, 11}}) {
        EXPECT_EQ(s.t.Fg(56, c.row), c.fg) << c.row;
        EXPECT_EQ(s.t.Bg(56, c.row), 1) << c.row;
    }
    // The spots and the other line are there for others to take, once each.
    EXPECT_EQ(s.t.p().cluster.Received.size(), 4u);
    EXPECT_EQ(s.t.p().cluster.Lines.back(), "To ALL de RA3XX: band open to JA");
}

TEST(ClusterScenarioTest, TheMapIsRedrawnAsSpotsComeButNotOverTheCheckCallList) {
    ClusterScenario s;
    s.KeyAt(5'000, keys::kAltM);
    s.node.Receive(10'000, kSpots);
    s.RunUntil(12'000);
    // Without a radio there is no row for its frequency, so the second spot, RK3AA, stands on row
    // 4 instead of row 5.
    EXPECT_EQ(s.t.Text(55, 4, 25), " 14025.0 RK3AA      O  0m") << s.t.Dump();

    ClusterScenario d;
    d.KeyAt(5'000, keys::kAltM);
    // The check call list takes over the same area at 6 s; the spots that arrive at 10 s must
    // leave its heading in place.
    d.t.keys().At(6'000).Type("rk3").Extended(keys::kAltD);
    d.node.Receive(10'000, kSpots);
    d.RunUntil(12'000);
    EXPECT_EQ(d.t.Text(55, 2, 4), " RK3") << d.t.Dump();
}

TEST(ClusterScenarioTest, AltMAndAltOBringTheOblastListBack) {
    for (std::uint8_t back : {keys::kAltM, keys::kAltO}) {
        ClusterScenario s;
        s.KeyAt(5'000, keys::kAltM);
        s.KeyAt(6'000, back);
        s.RunUntil(8'000);
        EXPECT_EQ(s.t.Text(55, 2, 18), "  RUSSIAN OBLASTs:") << s.t.Dump();
    }
}

TEST(ClusterScenarioTest, CtrlUpAndDownTuneTheRadioToTheNextSpot) {
    ClusterScenario s(kWithRig, true);
    s.node.Receive(1'000, kSpots);
    s.KeyAt(20'000, keys::kCtrlUp);
    s.RunUntil(22'000);
    EXPECT_EQ(s.CallField(), "UA9AX     ") << s.t.Dump();
    EXPECT_EQ(s.t.fake.rig.FrequencyAt(22'000), 14018000);
    bool tuned = false;
    // Looks through the whole command list, so other commands before or after the tuning do not
    // matter. The spot's 14018.0 kHz goes to the radio as 14018000 Hz.
    for (const auto& c : s.t.fake.rig.commands) tuned = tuned || c.text == "F 14018000";
    EXPECT_TRUE(tuned);
}

// A spot taken at once after a grab carries the frequency tuned to, not the read-out from
// before the tuning that the radio's next answer replaces.
TEST(ClusterScenarioTest, ASpotRightAfterAGrabHasTheFrequencyTunedTo) {
    ClusterScenario s(kWithRig, true);
    s.node.Receive(1'000, kSpots);
    // All four keys come at the same virtual moment, with no 250 ms poll between them. The two
    // grabs step from 14010.0 to 14018.0 and then 14025.0, and the post must carry the last.
    s.t.keys()
        .At(20'000)
        .Extended(keys::kCtrlUp)
        .Extended(keys::kCtrlUp)
        .Extended(keys::kAltR)
        .Key(keys::kEnter);
    s.RunUntil(22'000);
    EXPECT_EQ(s.Sent().back(), "DX 14025.0 RK3AA") << s.t.Dump();
    EXPECT_EQ(s.t.fake.rig.FrequencyAt(22'000), 14025000);
}

TEST(ClusterScenarioTest, WithoutARadioGrabbingGoesOnFromTheLastGrabbedSpot) {
    struct Case {
        std::vector<std::uint8_t> keys;
        const char* call;
    };
    // The order is 14018.0, 14025.0, 14030.5. Up starts at the lowest spot and its fourth press
    // wraps round to UA9AX; down starts at the highest. UA3BB on 7 MHz is not among them.
    const Case cases[] = {
        {{keys::kCtrlUp}, "UA9AX"},
        {{keys::kCtrlUp, keys::kCtrlUp}, "RK3AA"},
        {{keys::kCtrlUp, keys::kCtrlUp, keys::kCtrlUp, keys::kCtrlUp}, "UA9AX"},  // past the top
        {{keys::kCtrlDown}, "DL5XYZ"},
        {{keys::kCtrlDown, keys::kCtrlDown}, "RK3AA"},
    };
    for (const Case& c : cases) {
        ClusterScenario s;
        s.node.Receive(1'000, kSpots);
        std::int64_t at = 20'000;
        // `at` is raised before use: two keys come at 20.5 s and 21 s, and the run ends at 22 s.
        for (std::uint8_t key : c.keys) s.KeyAt(at += 500, key);
        s.RunUntil(at + 1'000);
        EXPECT_EQ(s.CallField(), platform::PaddedTo(c.call, 10)) << c.keys.size() << s.t.Dump();
    }
    // Alt+G: the spot whose call holds what is typed.
    ClusterScenario s;
    s.node.Receive(1'000, kSpots);
    // The typed text is from the middle of DL5XYZ, and the grab replaces it with the whole call.
    s.t.keys().At(20'000).Type("5XY").Extended(keys::kAltG);
    s.RunUntil(22'000);
    EXPECT_EQ(s.CallField(), "DL5XYZ    ") << s.t.Dump();
}

TEST(ClusterScenarioTest, AltRPostsTheSpotEscDropsItAndADownNodeSaysSo) {
    {
        ClusterScenario s;
        s.node.Receive(1'000, kSpots);
        // What is typed after Alt+R is added to the prepared line. No radio is connected, so the
        // 14025.0 comes from the spot of RK3AA.
        s.t.keys().At(20'000).Type("rk3aa").Extended(keys::kAltR).Type(" tnx").Key(keys::kEnter);
        s.t.keys().At(21'000).Extended(keys::kAltR).Key(keys::kEsc);
        s.RunUntil(22'000);
        EXPECT_EQ(s.Sent().back(), "DX 14025.0 RK3AA tnx") << s.t.Dump();
        // Two login lines and one post; the prompt left with Esc at 21 s adds nothing.
        EXPECT_EQ(s.Sent().size(), 3u);
        EXPECT_EQ(s.t.p().cluster.Posted.back(), "DX 14025.0 RK3AA tnx");
        EXPECT_EQ(s.t.Text(7, 22, 4), "\xc4\xc4\xc4\xc4");  // the prompt row put back
    }
    {
        // The last QSO's call with an empty call field; a node that is down says so.
        ClusterScenario s;
        // The node goes down after the login is done, so the two lines sent then must stay the
        // only ones.
        s.node.Down(10'000);
        s.LogAt(20'000, "ua9ax");
        s.KeyAt(21'000, keys::kAltR);
        s.RunUntil(22'000);
        EXPECT_NE(s.t.Row(22).find("The cluster is not connected"), std::string::npos)
            << s.t.Dump();
        EXPECT_EQ(s.Sent().size(), 2u);
    }
}

TEST(ClusterScenarioTest, AltFShowsTheClusterLinesUntilAKey) {
    ClusterScenario s;
    s.node.Receive(1'000, kSpots);
    s.KeyAt(20'000, keys::kAltF);
    s.RunUntil(22'000);
    EXPECT_EQ(s.t.Text(55, 2, 15), "  CLUSTER LINES") << s.t.Dump();
    // The list is 25 columns wide: a longer line continues on the next row, and the newest ends at
    // the bottom, on row 20.
    EXPECT_EQ(s.t.Text(55, 19, 25), "To ALL de RA3XX: band ope");
    EXPECT_EQ(s.t.Text(55, 20, 7), "n to JA");

    ClusterScenario closed;
    closed.node.Receive(1'000, kSpots);
    closed.KeyAt(20'000, keys::kAltF);
    closed.t.keys().At(21'000).Key('x');
    closed.RunUntil(22'000);
    EXPECT_EQ(closed.t.Text(55, 2, 18), "  RUSSIAN OBLASTs:") << closed.t.Dump();
    EXPECT_EQ(closed.CallField(), "          ");  // the closing key is taken
}

TEST(ClusterScenarioTest, AFloodStaysBoundedAndNeverReachesTheLog) {
    ClusterScenario s;
    // 100 spots a second for a minute, garbage and endless lines among them.
    for (int i = 0; i < 6000; ++i) {
        // The last line arrives at 1000 + 5999 * 10 = 60990 ms, shortly before the run ends at 62
        // s.
        const std::int64_t at = 1'000 + i * 10;
        std::string line = "DX de SKIM-#:    " + std::to_string(14000 + i % 350) + ".0  R" +
                           std::to_string(i) + "AA   CW 12 dB 30 WPM CQ   1200Z\r\n";
        // Every hundredth spot is followed by 5000 bell characters and two bytes outside ASCII, 60
        // times in all.
        if (i % 100 == 0) line += std::string(5000, '\x07') + "\xff\xfe garbage\r\n";
        s.node.Receive(at, line);
    }
    s.LogAt(30'000, "ua9ax");
    s.RunUntil(62'000);
    const auto& c = s.t.p().cluster;
    EXPECT_LE(c.Spots.size(), ui::ClusterState::kMaxSpots);
    EXPECT_LE(c.Lines.size(), ui::ClusterState::kMaxLines);
    // With no broadcast set up nothing empties this queue, so it ends exactly full. The newest
    // call at its back shows that old entries make way for new ones.
    EXPECT_EQ(c.Received.size(), ui::ClusterState::kMaxQueued);  // the flood came in
    EXPECT_EQ(c.Received.back().call, "R5999AA");
    const std::string log = s.t.fake.ReadFile("UA3DX.log");
    EXPECT_NE(log.find("UA9AX"), std::string::npos);
    EXPECT_EQ(log.find("SKIM"), std::string::npos);
    EXPECT_EQ(log.find("garbage"), std::string::npos);
}

TEST(ClusterScenarioTest, WithoutAClusterSectionTheKeysDoNothingAndTheHelpHasThreePages) {
    auto run = [](bool withKeys, bool cluster) {
        ClusterScenario s(cluster ? kClusterOptions : "[rig]\r\n");
        // Takes back the link the constructor set, so both the section and the node are absent.
        if (!cluster) s.t.p().platform.cluster = nullptr;
        s.node.Receive(1'000, kSpots);
        if (withKeys)
            for (std::uint8_t key : {keys::kAltM, keys::kCtrlUp, keys::kCtrlDown, keys::kAltG,
                                     keys::kAltR, keys::kAltF})
                s.KeyAt(20'000, key);
        // Three PgDn from the first help page reach a fourth page if there is one, which is where
        // the cluster keys are looked for.
        s.t.keys().At(21'000).Extended(keys::kAltH).Extended(keys::kPgDn);
        s.t.keys().Extended(keys::kPgDn).Extended(keys::kPgDn);
        s.RunUntil(22'000);
        return s.t.Dump();
    };
    const std::string plain = run(false, false);
    // Compares the whole screen, so a key that left any trace, in the call field or elsewhere,
    // would show. Both runs stop at the same virtual time.
    EXPECT_EQ(run(true, false), plain);
    EXPECT_NE(plain.find("Esc     Delete STN/REC"), std::string::npos) << plain;
    EXPECT_NE(run(false, true).find("DX CLUSTER:"), std::string::npos);
}

}  // namespace
}  // namespace kelp::testing

namespace kelp::testing {
namespace {

// With broadcast destinations each spot the node sends goes out once as a spot packet; the
// other lines do not.
TEST(ClusterScenarioTest, EachSpotReceivedIsBroadcastOnce) {
    ClusterScenario s(std::string(kClusterOptions) +
                      "[broadcast]\r\ndestinations = 127.0.0.1:12060\r\n");
    // The destinations in the options are not enough; the program also needs the link to send
    // through.
    s.t.p().platform.broadcast = &s.t.fake.broadcast;
    s.node.Receive(1'000, kSpots);
    s.RunUntil(25'000);
    std::vector<std::string> calls;
    for (const auto& packet : s.t.fake.broadcast.packets) {
        const std::string& xml = packet.payload;
        // Packets of other kinds may be in the list and are passed over. The 8 below is the length
        // of "<dxcall>".
        if (xml.find("<spot>") == std::string::npos) continue;
        const std::size_t at = xml.find("<dxcall>") + 8;
        calls.push_back(xml.substr(at, xml.find("</dxcall>") - at));
    }
    // In order of arrival and whatever the band: UA3BB on 7 MHz goes out too.
    EXPECT_EQ(calls, (std::vector<std::string>{"UA9AX", "RK3AA", "DL5XYZ", "UA3BB"}));
    // Broadcasting takes the spots out of the queue, which is what keeps one from going out twice.
    EXPECT_TRUE(s.t.p().cluster.Received.empty());
}

}  // namespace
}  // namespace kelp::testing

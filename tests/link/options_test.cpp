/*
 * Feeds ini text straight to ParseOptions and checks the Options it returns, so no file on disk is
 * involved. The parser does not stop at a mistake: it adds a message to the problems list, leaves
 * the default in place and reads on. Most tests therefore look at two things, the values and that
 * list. Some sections also act as switches, where the header alone turns a part of the program on.
 * The station section has further rules, because its servers and token have no usable default.
 */
#include "link/options.h"

#include <gtest/gtest.h>

namespace kelp::link {
namespace {

using namespace ::kelp::platform;

// These are the values a station without any options runs with. The rig and the keyer stay off
// until their sections appear, while the export at quit is on from the start.
TEST(OptionsTest, EmptyTextKeepsEveryDefault) {
    Options o = ParseOptions("");
    EXPECT_TRUE(o.problems.empty());
    EXPECT_FALSE(o.rig.enabled);
    EXPECT_FALSE(o.keyer.present);
    EXPECT_TRUE(o.exports.atQuit);
    EXPECT_EQ(o.cabrillo.layout, 'A');
    EXPECT_EQ(o.sidetone.output, SidetoneOutput::Auto);
    EXPECT_EQ(o.calls.scp, "MASTER.SCP");
}

// The text uses CRLF line ends and both comment signs, "#" and ";", so a carriage return left on a
// value would show up in the string comparisons. Values such as 500 for poll_ms differ from their
// defaults, so a key that is silently ignored fails.
TEST(OptionsTest, EverySectionIsRead) {
    Options o = ParseOptions(
        "# station\r\n"
        "[export]\r\nat_quit = no\r\nmin_off_minutes = 45\r\n"
        "[cabrillo]\r\ncontest = KELP-CUP\r\nlayout = b\r\noperators = RA3AA UA3DX\r\n"
        "club = Kelp Club\r\nsoapbox = Fine conditions\r\nlocation = RU\r\n"
        "[rig]\r\nmodel = 1\r\nport = /dev/ttyUSB1\r\nspeed = 9600\r\npoll_ms = 500\r\n"
        "follow_band = no\r\nfollow_mode = off\r\nptt = CAT\r\n"
        "[keyer]\r\ndevice = winkeyer\r\ncwdaemon = box:6789\r\nwinkeyer = /dev/ttyACM0\r\n"
        "weight = 55\r\nsidetone = no\r\n"
        "; sound\r\n[sidetone]\r\noutput = sound\r\ndevice = hw:1\r\npitch = 700\r\nvolume = 30\r\n"
        "[calls]\r\nscp = calls.scp\r\n");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_FALSE(o.exports.atQuit);
    EXPECT_EQ(o.exports.minOffMinutes, 45);
    EXPECT_EQ(o.cabrillo.contest, "KELP-CUP");
    // The layout was written as "b"; letters are accepted in either case and stored as capitals.
    EXPECT_EQ(o.cabrillo.layout, 'B');
    // A value runs to the end of its line, so the blank between the two calls belongs to it.
    EXPECT_EQ(o.cabrillo.operators, "RA3AA UA3DX");
    EXPECT_EQ(o.cabrillo.club, "Kelp Club");
    EXPECT_EQ(o.cabrillo.soapbox, "Fine conditions");
    EXPECT_EQ(o.cabrillo.location, "RU");
    EXPECT_TRUE(o.rig.enabled);
    EXPECT_EQ(o.rig.model, 1);
    EXPECT_EQ(o.rig.port, "/dev/ttyUSB1");
    EXPECT_EQ(o.rig.speed, 9600);
    EXPECT_EQ(o.rig.pollMs, 500);
    EXPECT_FALSE(o.rig.followBand);
    // "off" is accepted as a no, just like the "no" given for follow_band.
    EXPECT_FALSE(o.rig.followMode);
    EXPECT_EQ(o.rig.ptt, RigPtt::Cat);
    EXPECT_TRUE(o.keyer.present);
    EXPECT_EQ(o.keyer.device, KeyerDevice::Winkeyer);
    EXPECT_EQ(o.keyer.cwdaemon, "box:6789");
    EXPECT_EQ(o.keyer.winkeyer, "/dev/ttyACM0");
    EXPECT_EQ(o.keyer.weight, 55);
    EXPECT_FALSE(o.keyer.sidetone);
    EXPECT_EQ(o.sidetone.output, SidetoneOutput::Sound);
    EXPECT_EQ(o.sidetone.device, "hw:1");
    EXPECT_EQ(o.sidetone.pitch, 700);
    EXPECT_EQ(o.sidetone.volume, 30);
    EXPECT_EQ(o.calls.scp, "calls.scp");
}

// The header is what counts: a section without keys still sets its flag, and everything in it
// keeps the defaults.
TEST(OptionsTest, AnEmptySectionStillSwitchesTheRigAndKeyerOn) {
    Options o = ParseOptions("[rig]\n[keyer]\n");
    EXPECT_TRUE(o.problems.empty());
    EXPECT_TRUE(o.rig.enabled);
    EXPECT_EQ(o.rig.model, 2);
    EXPECT_EQ(o.rig.port, "localhost:4532");
    EXPECT_TRUE(o.keyer.present);
    EXPECT_EQ(o.keyer.device, KeyerDevice::Lines);
}

TEST(OptionsTest, ProblemsNameTheLineAndKeepTheDefault) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"[rig]\npoll_ms = fast\n", "Options.ini line 2: [rig] poll_ms: a number 50..10000"},
        {"[rig]\n\n poll_ms = 5\n", "Options.ini line 3: [rig] poll_ms: a number 50..10000"},
        {"[keyer]\ndevice = paddle\n",
         "Options.ini line 2: [keyer] device: lines | cwdaemon | winkeyer | rig"},
        {"[export]\nat_quit = maybe\n", "Options.ini line 2: [export] at_quit: yes or no"},
        {"[cabrillo]\nlayout = C\n", "Options.ini line 2: [cabrillo] layout: A or B"},
        {"[radio]\nmodel = 1\n", "Options.ini line 2: unknown section [radio]"},
        {"[calls]\nscp = a\nfile = b\n", "Options.ini line 3: unknown key file in [calls]"},
        {"[calls]\nnonsense\n", "Options.ini line 2: not a section or key = value"},
    };
    for (const Case& c : cases) {
        Options o = ParseOptions(c.text);
        // Exactly one problem must be there before the first is read; a second message for the
        // same mistake is a failure too.
        ASSERT_EQ(o.problems.size(), 1u) << c.text;
        EXPECT_EQ(o.problems[0], c.problem);
    }
    Options bad = ParseOptions("[rig]\npoll_ms = 5\n");
    // The value 5 lies below the least allowed, 50, and is not raised to it: a rejected value
    // falls back to the default of 250.
    EXPECT_EQ(bad.rig.pollMs, 250);
}

TEST(OptionsTest, TheStationSectionIsRead) {
    Options o = ParseOptions(
        "[station]\nservers = nats://10.0.0.1:4222, nats://pc-2.lan:4223\nposition = 8\n"
        "serials = Position\ntoken = s3cr3t-T0k3n\n");
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_TRUE(o.station.enabled);
    // The list is split at commas and the blanks around each entry are removed.
    EXPECT_EQ(o.station.servers,
              (std::vector<std::string>{"nats://10.0.0.1:4222", "nats://pc-2.lan:4223"}));
    EXPECT_EQ(o.station.position, 8);
    EXPECT_EQ(o.station.serials, StationSerials::Position);
    // The case of the token is kept, unlike that of a keyword such as "Position", because a secret
    // has to match exactly.
    EXPECT_EQ(o.station.token, "s3cr3t-T0k3n");
    EXPECT_FALSE(ParseOptions("[rig]\n").station.enabled);
    // Blanks around the equals sign are optional, and serials left out means Station.
    EXPECT_EQ(ParseOptions("[station]\nservers=nats://a:1\ntoken=t\n").station.serials,
              StationSerials::Station);
}

TEST(OptionsTest, StationProblemsAreNamedAndNeverShowTheToken) {
    struct Case {
        const char* text;
        std::vector<std::string> problems;
    } cases[] = {
        {"[station]\nservers = nats://a:4222\ntoken = x\nposition = 9\n",
         {"Options.ini line 4: [station] position: a number 1..8"}},
        {"[station]\nservers = a:4222\ntoken = x\n",
         {"Options.ini line 2: [station] servers: nats://host:port, ...",
          "Options.ini: [station] servers: nats://host:port needed"}},
        {"[station]\nservers = nats://a:4222,,nats://b:70000\ntoken = x\n",
         {"Options.ini line 2: [station] servers: nats://host:port, ...",
          "Options.ini: [station] servers: nats://host:port needed"}},
        {"[station]\nservers = nats://a:4222\nserials = band\ntoken = x\n",
         {"Options.ini line 3: [station] serials: station | position"}},
        {"[station]\nservers = nats://a:4222\ntoken = my secret\n",
         {"Options.ini line 3: [station] token: printable, no blanks",
          "Options.ini: [station] token: the station's token needed"}},
        {"[station]\n",
         {"Options.ini: [station] servers: nats://host:port needed",
          "Options.ini: [station] token: the station's token needed"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOptions(c.text).problems, c.problems) << c.text;
    }
}

TEST(OptionsTest, StationServerForms) {
    // Ports 1 and 65535 are the two ends of the accepted range.
    for (const char* good : {"nats://127.0.0.1:4222", "nats://pc-1.lan:1", "nats://h:65535"}) {
        EXPECT_TRUE(ValidStationServer(good)) << good;
    }
    // The port must be there and be all digits within range, so 0, 65536 and "42x" fail. The host
    // may be neither empty nor contain a blank, and the scheme has to be nats.
    for (const char* bad : {"", "127.0.0.1:4222", "nats://:4222", "nats://h", "nats://h:0",
                            "nats://h:65536", "nats://h:42x", "nats://a b:1", "tls://h:1"}) {
        EXPECT_FALSE(ValidStationServer(bad)) << bad;
    }
}

// Two keys stand under the unknown header, yet one message is expected, at the first of them; a
// mistyped section name would otherwise bury the list under one message per key.
TEST(OptionsTest, AnUnknownSectionIsNamedOnce) {
    Options o = ParseOptions("[radio]\na = 1\nb = 2\n");
    ASSERT_EQ(o.problems.size(), 1u);
    EXPECT_EQ(o.problems[0], "Options.ini line 2: unknown section [radio]");
}

}  // namespace
}  // namespace kelp::link

// The cluster node's lines: spot lines read by their anchors in the formats real nodes send,
// every other line kept as a line, the bytes split into bounded clean lines, the login and the
// node commands, the wait before connecting again, and the [cluster] options.
#include "link/cluster_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/options.h"

namespace kelp::link {
namespace {

// One line as received and the values expected from it. The minute counts from midnight, so 1307Z
// is 13 * 60 + 7 = 787.
struct SpotCase {
    const char* what;
    std::string line;
    std::string spotter, call;
    std::int64_t hz;
    std::string comment;
    int minute;
};

// The columns shift from case to case, so fixed offsets would fail. What holds is the "DX de "
// start, the colon after the spotter, the frequency and call that follow it, and the time near the
// end. The comment is whatever lies between the call and the time.
TEST(SpotLine, RealFormatsAreReadByTheirAnchors) {
    const SpotCase cases[] = {
        {"DXSpider, 80 columns",
         "DX de W3LPL:     14025.0  UA3AAA       CQ TEST                        1307Z", "W3LPL",
         "UA3AAA", 14025000, "CQ TEST", 13 * 60 + 7},
        {"DXSpider with a locator after the time",
         "DX de DL1ABC:     7012.5  RK3AA        up 2                           0005Z JO62",
         "DL1ABC", "RK3AA", 7012500, "up 2", 5},
        {"skimmer", "DX de PJ2A-#:    14025.4  IP0TRC         CW    16 dB  31 WPM  CQ      1307Z",
         "PJ2A-#", "IP0TRC", 14025400, "CW    16 dB  31 WPM  CQ", 13 * 60 + 7},
        {"AR-Cluster, no comment",
         "DX de K1TTT:     21030.0  RA9AA                                       2359Z", "K1TTT",
         "RA9AA", 21030000, "", 23 * 60 + 59},
        {"a long spotter pushes the frequency left, no blank after the colon",
         "DX de VE7CC-1-#:14025.0  UA3AAA/P     tnx                            1200Z", "VE7CC-1-#",
         "UA3AAA/P", 14025000, "tnx", 12 * 60},
        {"a long call shifts the comment and the time",
         "DX de OH2BH:    28025.1  UA3AAA/MM/QRP     a long one                  0101Z", "OH2BH",
         "UA3AAA/MM/QRP", 28025100, "a long one", 61},
        {"a 9-character frequency", "DX de G4ABC:   144300.00  RK3AA        tropo     1000Z",
         "G4ABC", "RK3AA", 144300000, "tropo", 600},
        {"lower case call", "DX de n1mm:  3525.0  ua9xyz  cq  0700Z", "n1mm", "UA9XYZ", 3525000,
         "cq", 420},
    };
    for (const SpotCase& c : cases) {
        const auto spot = ParseSpotLine(c.line);
        // The fields below are read through the optional, so a line that was not recognised has to
        // stop the test before them.
        ASSERT_TRUE(spot.has_value()) << c.what;
        EXPECT_EQ(spot->spotter, c.spotter) << c.what;
        // The call is put in upper case ("ua9xyz" becomes "UA9XYZ"), while the spotter stays as
        // the node sent it ("n1mm").
        EXPECT_EQ(spot->call, c.call) << c.what;
        // The comparison is exact to the hertz: 14025.4 has to become 14025400, so a conversion
        // that loses a fraction on the way fails.
        EXPECT_EQ(spot->hz, c.hz) << c.what;
        // Blanks around the comment go but runs inside it stay, as in "CW    16 dB"; a line with
        // nothing between call and time gives an empty comment.
        EXPECT_EQ(spot->comment, c.comment) << c.what;
        EXPECT_EQ(spot->minuteOfDay, c.minute) << c.what;
    }
}

// Many of these lines have some of the marks of a spot: "de" with a call, a time at the end, or
// the "DX de " start. One mark alone must not be enough. "14O25.0" has a letter O among its
// digits, and 2561Z fails as a time with hour 25 and minute 61. The empty line and the bare "DX de
// " check that parsing copes with text that ends early.
TEST(SpotLine, EveryOtherLineIsNoSpot) {
    const std::string lines[] = {
        "WWV de W0MU <18>:   SFI=150, A=8, K=2, No Storms -> No Storms",
        "WCY de DK0WCY-1 <18> : K=2 expK=2 A=7 R=89 SFI=153 SA=qui GMF=qui Au=no",
        "To ALL de RA3XX: band open to JA",
        "To LOCAL de SYSOP: the node restarts at 1200Z",
        "UA3DX de RA3XX: hello Ivan",
        "UA3DX de RZ3AA  1-Jan-2027 0237Z dxspider >",
        "login:",
        // Cut short: no time at the end.
        "DX de W3LPL:     14025.0  UA3AAA       CQ TE",
        "DX de W3LPL:     14025.0",
        // No colon after the spotter, a frequency that is none, a call that is none.
        "DX de W3LPL     14025.0  UA3AAA       CQ                             1307Z",
        "DX de W3LPL:     14O25.0  UA3AAA       CQ                             1307Z",
        "DX de W3LPL:     14025.0  ++++++       CQ                             1307Z",
        // A time that is none.
        "DX de W3LPL:     14025.0  UA3AAA       CQ                             2561Z",
        "DX de W3LPL:            UA3AAA       1307Z",
        "",
        "DX de ",
    };
    for (const std::string& line : lines) EXPECT_FALSE(ParseSpotLine(line)) << line;
}

TEST(ClusterLine, ControlCharactersGoAndLinesStayBounded) {
    // The two bells vanish without leaving blanks in their place, so the two blanks before the
    // time stay two; the trailing carriage return goes as well.
    EXPECT_EQ(CleanClusterLine("DX de W3LPL:  14025.0  UA3AAA  up\a\a  1307Z\r"),
              "DX de W3LPL:  14025.0  UA3AAA  up  1307Z");
    // Only the escape byte of a colour sequence is removed, so its printable rest "[1m" stays in
    // the text. A tab becomes one blank so that the words on either side stay apart.
    EXPECT_EQ(CleanClusterLine("\x1b[1mbold\x1b[0m\ttab\x7f"), "[1mbold[0m tab");
    // The length 9 keeps the NUL inside the string. The NUL is dropped, while the two bytes that
    // are not valid UTF-8 give one question mark each.
    EXPECT_EQ(CleanClusterLine(std::string("bin\0ary\xff\x80", 9)), "binary??");
    EXPECT_EQ(CleanClusterLine("   "), "");
    EXPECT_EQ(CleanClusterLine(std::string(100000, 'x')).size(), kClusterLineMax);
    // The bell characters of SET/BEEP do not stop a spot from being a spot.
    EXPECT_TRUE(ParseSpotLine(CleanClusterLine(
        "DX de W3LPL:     14025.0  UA3AAA       CQ\a\a                         1307Z")));
}

// A carriage return, a line feed or the pair ends a line. Feed appends to the caller's vector, so
// the lines of several reads add up, and an unfinished tail waits inside the reader: "tw" from the
// first read is joined with "o" from the second.
TEST(ClusterLineReader, SplitsOnEveryLineEndAcrossReads) {
    ClusterLineReader reader;
    std::vector<std::string> lines;
    reader.Feed("one\r\ntw", lines);
    reader.Feed("o\nthree\rfour", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(reader.Partial(), "four");
    // The first line end completes "four". The others would only make empty lines, which are not
    // passed on, so the count stays at 4.
    reader.Feed("\r\n\r\n\n", lines);
    EXPECT_EQ(lines.back(), "four");
    EXPECT_EQ(lines.size(), 4u);
}

TEST(ClusterLineReader, AHundredKilobyteLineIsCutAndTheNextLineIsWhole) {
    ClusterLineReader reader;
    std::vector<std::string> lines;
    const std::string endless(100 * 1024, 'A');
    // 102400 bytes in pieces of 4096 make 25 reads without a line end.
    for (std::size_t at = 0; at < endless.size(); at += 4096)
        reader.Feed(std::string_view(endless).substr(at, 4096), lines);
    EXPECT_TRUE(lines.empty());
    // The bound must hold while the line is still arriving, not just once it ends; otherwise a
    // node that never sends a line end would make the buffer grow without limit.
    EXPECT_LE(reader.Partial().size(), kClusterLineMax);
    reader.Feed("\r\nDX de W3LPL:  14025.0  UA3AAA  cq  1307Z\r\n", lines);
    // The surplus is thrown away up to the line end and not handed out as further lines, so
    // exactly two come back: the cut one and the spot after it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kClusterLineMax, 'A'));
    EXPECT_TRUE(ParseSpotLine(lines[1]));
}

struct Exchange {
    std::vector<std::string> lines, replies;
};

// Each call starts with empty vectors, so a check sees only what that one read caused, while the
// session keeps its state between calls.
Exchange Receive(ClusterSession& session, std::string_view bytes) {
    Exchange e;
    session.Receive(bytes, e.lines, e.replies);
    return e;
}

TEST(ClusterSession, AnswersTheLoginThenSendsTheCommandsOnce) {
    ClusterSession s("UA3DX", "", {"set/skimmer cw", "set/nobeacon"});
    s.Begin();
    // The blank line is not reported, and "log" is not yet a prompt, so nothing may be answered.
    Exchange e = Receive(s, "Welcome to the node\r\n\r\nlog");
    EXPECT_EQ(e.lines, (std::vector<std::string>{"Welcome to the node"}));
    EXPECT_TRUE(e.replies.empty());
    // The prompt arrives split and without a line end; it is answered once.
    e = Receive(s, "in: ");
    EXPECT_EQ(e.replies, (std::vector<std::string>{"UA3DX"}));
    EXPECT_FALSE(s.LoggedIn());
    // The commands wait for text that follows the answer to the prompt; sent together with the
    // call they would reach the node before the login is over. Both lines come in one read, so the
    // test does not settle which of them completes the login.
    e = Receive(s, "Hello UA3DX\r\nUA3DX de NODE >\r\n");
    EXPECT_EQ(e.replies, (std::vector<std::string>{"set/skimmer cw", "set/nobeacon"}));
    EXPECT_TRUE(s.LoggedIn());
    e = Receive(s, "DX de W3LPL:  14025.0  UA3AAA  cq  1307Z\r\n");
    // Later lines must not send the commands a second time.
    EXPECT_TRUE(e.replies.empty());
    EXPECT_EQ(e.lines.size(), 1u);
    // A new connection logs in again.
    s.Begin();
    // Begin has to be called for each connection: it clears the login state, without which the new
    // prompt would go unanswered.
    EXPECT_FALSE(s.LoggedIn());
    EXPECT_EQ(Receive(s, "login: ").replies, (std::vector<std::string>{"UA3DX"}));
}

TEST(ClusterSession, PromptsOfTheSkimmerNetworkAndAPassword) {
    struct Case {
        const char* prompt;
        ClusterPrompt kind;
    };
    // Case and trailing blanks do not matter, but the prompt has to stand at the end of the text:
    // "the call: is yours" contains one in the middle and is ordinary text.
    const Case cases[] = {{"Please enter your call: ", ClusterPrompt::Call},
                          {"callsign:", ClusterPrompt::Call},
                          {"LOGIN:", ClusterPrompt::Call},
                          {"password: ", ClusterPrompt::Password},
                          {"the call: is yours", ClusterPrompt::None},
                          {"UA3DX de NODE >", ClusterPrompt::None}};
    for (const Case& c : cases) EXPECT_EQ(PromptAtEnd(c.prompt), c.kind) << c.prompt;

    ClusterSession withPassword("UA3DX", "secret", {});
    withPassword.Begin();
    EXPECT_EQ(Receive(withPassword, "login: ").replies, (std::vector<std::string>{"UA3DX"}));
    EXPECT_EQ(Receive(withPassword, "password: ").replies, (std::vector<std::string>{"secret"}));
    // Without a password, a password prompt gets no answer (nothing is guessed).
    ClusterSession without("UA3DX", "", {});
    without.Begin();
    Receive(without, "login: ");
    EXPECT_TRUE(Receive(without, "password: ").replies.empty());
}

// The index is the number of failures so far. None and one both wait 2 s, then the wait doubles;
// the seventh value would be 64000 and is held at 60000.
TEST(ClusterRetry, TheWaitDoublesUpToAMinute) {
    const int expected[] = {2000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (int failures = 0; failures < 8; ++failures)
        EXPECT_EQ(ClusterRetryMs(failures), expected[failures]) << failures;
}

// The frequency is rounded to 100 Hz: 7012349 Hz is 7012.349 kHz and gives 7012.3, while 1838960
// Hz is 1838.96 and carries over to 1839.0.
TEST(SpotCommand, KiloHertzWithOneDecimal) {
    EXPECT_EQ(SpotCommand(14025000, "UA3AAA"), "DX 14025.0 UA3AAA");
    EXPECT_EQ(SpotCommand(7012349, "RK3AA"), "DX 7012.3 RK3AA");
    EXPECT_EQ(SpotCommand(1838960, "RK3AA"), "DX 1839.0 RK3AA");
}

TEST(ClusterOptions, TheSectionAndItsDefaults) {
    // Text without a [cluster] section leaves the host empty, while port and spot life already
    // hold usable values.
    const Options none = ParseOptions("[rig]\n");
    EXPECT_TRUE(none.cluster.host.empty());
    EXPECT_EQ(none.cluster.port, 7300);
    EXPECT_EQ(none.cluster.spotLife, 15);
    EXPECT_FALSE(none.cluster.skipDupes);

    // The commands are split at semicolons and trimmed. The blank piece between two semicolons and
    // the one after the last are dropped, while the blank inside "set/skimmer cw" stays.
    const Options o = ParseOptions(
        "[cluster]\nhost = dxc.example.org\nport = 7000\ncall = UA3DX-2\npassword = pw\n"
        "commands = set/skimmer cw ; ; set/nobeacon;\nspot_life = 30\nskip_dupes = yes\n");
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_EQ(o.cluster.host, "dxc.example.org");
    EXPECT_EQ(o.cluster.port, 7000);
    EXPECT_EQ(o.cluster.call, "UA3DX-2");
    EXPECT_EQ(o.cluster.password, "pw");
    EXPECT_EQ(o.cluster.commands, (std::vector<std::string>{"set/skimmer cw", "set/nobeacon"}));
    EXPECT_EQ(o.cluster.spotLife, 30);
    EXPECT_TRUE(o.cluster.skipDupes);

    // Both numbers are out of range. Each is reported and leaves its default in place, and one bad
    // key does not keep the next from being read.
    const Options bad = ParseOptions("[cluster]\nhost = x\nport = 70000\nspot_life = 0\n");
    ASSERT_EQ(bad.problems.size(), 2u);
    EXPECT_EQ(bad.problems[0], "Options.ini line 3: [cluster] port: a number 1..65535");
    EXPECT_EQ(bad.cluster.port, 7300);
    EXPECT_EQ(bad.cluster.spotLife, 15);
}

}  // namespace
}  // namespace kelp::link

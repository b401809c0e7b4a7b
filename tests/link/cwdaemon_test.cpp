#include "link/cwdaemon.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>

#include "platform/fake/fake_platform.h"

namespace kelp::link {
namespace {

using namespace ::kelp::platform;

using fake::VirtualClock;

// A scripted daemon: records the datagrams; after a reply request it answers "h<tag>" once the
// next text has had its keying time at the speed last requested, "break" after an abort.
class FakeDaemon : public ByteLink {
  public:
    explicit FakeDaemon(VirtualClock& clock) : clock_(clock) {}

    int Write(std::string_view bytes) override {
        datagrams.emplace_back(bytes);
        if (refuse) return ECONNREFUSED;
        if (!bytes.empty() && bytes[0] == 0x1B) {
            const char code = bytes.size() > 1 ? bytes[1] : 0;
            const std::string value(bytes.substr(bytes.size() > 1 ? 2 : 1));
            if (code == '2') wpm_ = std::stoi(value);
            if (code == 'h') tag_ = value;
            if (code == '4') {
                replies_.clear();
                if (!tag_.empty() || keyingUntilUs_ > clock_.MonotonicUs())
                    replies_.push_back({clock_.MonotonicUs(), "break\r\n"});
                tag_.clear();
                keyingUntilUs_ = clock_.MonotonicUs();
            }
            return 0;
        }
        const std::int64_t start = std::max(clock_.MonotonicUs(), keyingUntilUs_);
        keyingUntilUs_ = start + CwLengthMs({{wpm_, std::string(bytes)}}) * 1000;
        if (!tag_.empty() && !silent) replies_.push_back({keyingUntilUs_, "h" + tag_ + "\r\n"});
        tag_.clear();
        return 0;
    }

    int Read(std::string& bytes) override {
        if (refuse) return ECONNREFUSED;
        while (!replies_.empty() && replies_.front().atUs <= clock_.MonotonicUs()) {
            bytes += replies_.front().text;
            replies_.pop_front();
        }
        return 0;
    }

    // The datagrams since the last call, escapes shown as "<ESC>".
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (std::string d : datagrams) {
            if (!d.empty() && d[0] == 0x1B) d = "<ESC>" + d.substr(1);
            out.push_back(d);
        }
        datagrams.clear();
        return out;
    }

    // A reply arriving now (one the keyer may no longer wait for).
    void Inject(std::string text) { replies_.push_back({clock_.MonotonicUs(), std::move(text)}); }

    std::vector<std::string> datagrams;
    bool silent = false;  // never replies
    bool refuse = false;  // nothing listens on the port

  private:
    struct Reply {
        std::int64_t atUs;
        std::string text;
    };
    VirtualClock& clock_;
    int wpm_ = 24;
    std::string tag_;
    std::int64_t keyingUntilUs_ = 0;
    std::deque<Reply> replies_;
};

using Datagrams = std::vector<std::string>;

class CwdaemonTest : public ::testing::Test {
  protected:
    CwdaemonTest() {
        std::string error, note;
        EXPECT_TRUE(keyer.Open(error, note));
        EXPECT_EQ(note, "cwdaemon 127.0.0.1:6789");
        opening = daemon.Take();
    }

    // Polls every 10 ms until the device is idle (or `limitMs` passes); the statuses summed.
    CwStatus RunUntilIdle(std::int64_t limitMs = 60000) {
        CwStatus total;
        const std::int64_t until = clock.MonotonicUs() + limitMs * 1000;
        for (;;) {
            const CwStatus s = keyer.Poll();
            total.done += s.done;
            total.answering = s.answering;
            total.busy = s.busy;
            if (!s.busy || clock.MonotonicUs() >= until) return total;
            clock.AdvanceMs(10);
        }
    }

    VirtualClock clock;
    FakeDaemon daemon{clock};
    CwdaemonKeyer keyer{daemon, clock, CwdaemonSettings{}};
    Datagrams opening;
};

TEST_F(CwdaemonTest, OpeningSetsPttDelayWeightAndSidetone) {
    EXPECT_EQ(opening, (Datagrams{"<ESC>d25", "<ESC>70", "<ESC>3588"}));
}

TEST_F(CwdaemonTest, PartsGoAsSpeedAndTextWithTheReplyRequestBeforeTheLastText) {
    keyer.Send({{20, "CQ "}, {32, "DL1ABC"}, {20, " TEST"}, {20, ""}});
    EXPECT_EQ(daemon.Take(), (Datagrams{"<ESC>220", "CQ ", "<ESC>232", "DL1ABC", "<ESC>220",
                                        "<ESC>hk1", " TEST"}));
    EXPECT_TRUE(keyer.Poll().busy);
    const std::int64_t sentUs = clock.MonotonicUs();
    const CwStatus s = RunUntilIdle();
    EXPECT_EQ(s.done, 1);
    EXPECT_TRUE(s.answering);
    // Done when the daemon has keyed it, not before.
    EXPECT_GE(clock.MonotonicUs() - sentUs,
              CwLengthMs({{20, "CQ "}, {32, "DL1ABC"}, {20, " TEST"}}) * 1000);
}

TEST_F(CwdaemonTest, TextIsTranslatedAndSpeedsAreKeptInRange) {
    struct Case {
        std::vector<CwPart> parts;
        Datagrams expected;
    };
    const Case cases[] = {
        // The sign dot dot dot dash dot is the daemon's '!'.
        {{{20, "\"R'"}}, {"<ESC>220", "<ESC>hk1", "!R!"}},
        // The same speed is not asked again; beyond the daemon's range it is clipped.
        {{{20, "A"}, {70, "B"}}, {"A", "<ESC>260", "<ESC>hk2", "B"}},
        {{{2, "E"}}, {"<ESC>24", "<ESC>hk3", "E"}},
        // Nothing to key: nothing is sent and nothing waits.
        {{{20, ""}}, {}},
    };
    for (const Case& c : cases) {
        keyer.Send(c.parts);
        EXPECT_EQ(daemon.Take(), c.expected);
        RunUntilIdle();
    }
}

TEST_F(CwdaemonTest, AbortStopsTheMessageAndALateReplyIsNotCountedDone) {
    keyer.Send({{20, "CQ CQ TEST"}});
    daemon.Take();
    clock.AdvanceMs(300);
    keyer.Abort();
    EXPECT_EQ(daemon.Take(), (Datagrams{"<ESC>4"}));
    const CwStatus s = keyer.Poll();
    EXPECT_FALSE(s.busy);
    EXPECT_EQ(s.done, 0);
    EXPECT_TRUE(s.answering);  // "break" is the daemon answering the abort
    daemon.Inject("hk1\r\n");
    EXPECT_EQ(keyer.Poll().done, 0);
}

TEST_F(CwdaemonTest, ADaemonThatNeverAnswersIsGivenUpAfterTheLengthAndTwoSeconds) {
    daemon.silent = true;
    const std::vector<CwPart> parts{{20, "CQ TEST"}};
    keyer.Send(parts);
    const std::int64_t limitUs = (25 + CwLengthMs(parts)) * 1000 + 2'000'000;  // + 2 s
    clock.AdvanceUs(limitUs - 10'000);
    EXPECT_TRUE(keyer.Poll().busy);
    EXPECT_TRUE(keyer.Poll().answering);
    clock.AdvanceMs(20);
    CwStatus s = keyer.Poll();
    EXPECT_FALSE(s.busy);
    EXPECT_FALSE(s.answering);
    // It answers again: the mark goes.
    daemon.silent = false;
    keyer.Send(parts);
    s = RunUntilIdle();
    EXPECT_EQ(s.done, 1);
    EXPECT_TRUE(s.answering);
}

TEST_F(CwdaemonTest, ARefusedDatagramEndsTheMessageAtOnce) {
    daemon.refuse = true;
    keyer.Send({{20, "CQ TEST"}});
    const CwStatus s = keyer.Poll();
    EXPECT_FALSE(s.busy);
    EXPECT_FALSE(s.answering);
}

TEST_F(CwdaemonTest, PttHeldAcrossQueuedMessagesIsReleasedOnlyWhenAllIsKeyed) {
    keyer.Send({{20, "TEST"}});
    keyer.HoldPtt(true);  // a message was queued meanwhile
    keyer.HoldPtt(true);
    EXPECT_EQ(daemon.Take(), (Datagrams{"<ESC>220", "<ESC>hk1", "TEST", "<ESC>a1"}));
    EXPECT_EQ(RunUntilIdle().done, 1);
    keyer.Send({{20, " TU"}});
    keyer.HoldPtt(false);  // nothing more queued: released once " TU" has been keyed
    EXPECT_EQ(daemon.Take(), (Datagrams{"<ESC>hk2", " TU"}));
    EXPECT_EQ(RunUntilIdle().done, 1);
    EXPECT_EQ(daemon.Take(), (Datagrams{"<ESC>a0"}));
}

TEST_F(CwdaemonTest, MessagesHandedOverBackToBackAreDoneInOrder) {
    // The keyboard sender hands over each character as it is typed.
    for (const char* c : {"D", "E", " ", "K"}) keyer.Send({{20, c}});
    EXPECT_EQ(daemon.Take(), (Datagrams{"<ESC>220", "<ESC>hk1", "D", "<ESC>hk2", "E", "<ESC>hk3",
                                        " ", "<ESC>hk4", "K"}));
    EXPECT_EQ(RunUntilIdle().done, 4);
}

TEST_F(CwdaemonTest, SpeedAndPttDelayChangesAreSentOnceAndCloseReleasesPtt) {
    keyer.SetSpeed(26);
    keyer.SetSpeed(26);
    keyer.SetPttDelay(25);  // unchanged
    keyer.SetPttDelay(80);  // the daemon's most is 50
    keyer.HoldPtt(true);
    keyer.Close();
    EXPECT_EQ(daemon.Take(), (Datagrams{"<ESC>226", "<ESC>d50", "<ESC>a1", "<ESC>a0"}));
}

TEST(CwdaemonOpenTest, NothingIsSentBeforeOpenAndOpenSendsTheSettingsMadeBefore) {
    VirtualClock clock;
    FakeDaemon daemon(clock);
    CwdaemonKeyer keyer(daemon, clock, CwdaemonSettings{});
    keyer.SetPttDelay(10);
    keyer.SetSpeed(30);
    keyer.Send({{30, "E"}});
    keyer.HoldPtt(true);
    EXPECT_FALSE(keyer.Poll().busy);
    EXPECT_EQ(daemon.Take(), Datagrams{});
    std::string error, note;
    ASSERT_TRUE(keyer.Open(error, note));
    keyer.Send({{30, "E"}});
    EXPECT_EQ(daemon.Take(),
              (Datagrams{"<ESC>d10", "<ESC>70", "<ESC>3588", "<ESC>230", "<ESC>hk1", "E"}));
}

}  // namespace
}  // namespace kelp::link

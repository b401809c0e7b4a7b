#include "link/winkeyer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "platform/fake/fake_platform.h"

namespace kelp::link {
namespace {

using namespace ::kelp::platform;

using fake::VirtualClock;

// A scripted keyer on the far end of the serial line. It answers the echo test and host open,
// logs what it is told ("speed 20", "text CQ", "buffered speed 32", "cancel speed", "ptt 1",
// "clear", "close"), keys its buffer one character per `charMs` of virtual time, echoes each
// keyed character, sends BUSY when it starts and idle when the buffer is empty, and XOFF while
// more than `xoffAbove` bytes wait.
class FakeKeyer : public ByteLink {
  public:
    explicit FakeKeyer(VirtualClock& clock) : clock_(clock) {}

    int Write(std::string_view bytes) override {
        for (char c : bytes) Take(static_cast<std::uint8_t>(c));
        CheckXoff();
        return 0;
    }

    int Read(std::string& bytes) override {
        Run();
        if (xoff_) xoffSeen_ = true;
        bytes += output_;
        output_.clear();
        return 0;
    }

    // What happened, text runs joined ("text CQ TEST").
    std::vector<std::string> log;
    bool answers = true;
    bool echoes = true;
    std::int64_t charMs = 60;
    std::size_t xoffAbove = 1000;
    int writtenInXoff = 0;    // text that came after the keyer had read XOFF
    int mostOutstanding = 0;  // characters (not spaces) written and not yet echoed, at most

    // The operator touches the paddle: break-in while busy, the buffer is dropped.
    void PaddleBreakIn() {
        buffer_.clear();
        output_ += static_cast<char>(0xC6);
        busy_ = true;
    }
    void SendStatus(std::uint8_t status) { output_ += static_cast<char>(status); }

  private:
    struct Item {
        std::uint8_t byte;
        bool text;
        std::int64_t arrivedUs;
    };

    static int Arguments(std::uint8_t command) {
        static const int counts[32] = {1, 1, 1, 1, 2, 3, 1, 0, 0, 1, 0, 1, 1, 1, 1, 15,
                                       1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0};
        return counts[command];
    }

    void Note(const std::string& what) {
        log.push_back(what);
        text_ = false;
    }

    void Take(std::uint8_t b) {
        if (command_.empty() && b >= 0x20) {  // text into the buffer
            buffer_.push_back({b, true, clock_.MonotonicUs()});
            if (b != ' ') ++written_;
            if (xoffSeen_) ++writtenInXoff;
            mostOutstanding = std::max(mostOutstanding, written_ - echoed_);
            return;
        }
        command_.push_back(b);
        const std::uint8_t c = command_[0];
        if (static_cast<int>(command_.size()) - 1 < Arguments(c)) return;
        if (c == 0x00 && command_.size() == 2 && command_[1] == 0x04) return;  // echo: 1 more
        Execute(command_);
        command_.clear();
    }

    void Execute(const std::vector<std::uint8_t>& cmd) {
        const std::uint8_t c = cmd[0];
        if (c == 0x00) {
            if (cmd[1] == 0x04 && answers) output_ += static_cast<char>(cmd[2]);
            if (cmd[1] == 0x02 && answers) output_ += static_cast<char>(23), Note("open");
            if (cmd[1] == 0x03) Note("close");
            return;
        }
        if (c >= 0x18) {  // buffered: executed in turn with the text
            for (std::uint8_t b : cmd) buffer_.push_back({b, false, clock_.MonotonicUs()});
            return;
        }
        switch (c) {
            case 0x02:
                Note("speed " + std::to_string(cmd[1]));
                break;
            case 0x03:
                Note("weight " + std::to_string(cmd[1]));
                break;
            case 0x04:
                Note("ptt timing " + std::to_string(cmd[1]) + " " + std::to_string(cmd[2]));
                break;
            case 0x09:
                Note("pins " + std::to_string(cmd[1]));
                break;
            case 0x0E:
                Note("mode " + std::to_string(cmd[1]));
                break;
            case 0x01:
                Note("sidetone " + std::to_string(cmd[1]));
                break;
            case 0x0A:
                Note("clear");
                buffer_.clear();
                if (busy_) output_ += static_cast<char>(0xC0);
                busy_ = false;
                break;
            default:
                break;
        }
    }

    // Keys the buffer up to the current virtual time.
    void Run() {
        const std::int64_t now = clock_.MonotonicUs();
        while (!buffer_.empty()) {
            const Item item = buffer_.front();
            const std::int64_t start = std::max(cursorUs_, item.arrivedUs);
            if (!item.text) {
                if (start > now) break;
                if (!RunCommand()) break;
                if (buffer_.empty() && busy_) {
                    busy_ = false;
                    output_ += static_cast<char>(0xC0);
                }
                continue;
            }
            if (!busy_) {
                busy_ = true;
                output_ += static_cast<char>(0xC4 | (xoff_ ? 1 : 0));
            }
            const std::int64_t end = start + charMs * 1000;
            if (end > now) break;
            cursorUs_ = end;
            buffer_.pop_front();
            if (!text_) log.push_back("text "), text_ = true;
            log.back() += static_cast<char>(item.byte);
            if (echoes) output_ += static_cast<char>(item.byte);
            if (echoes && item.byte != ' ') ++echoed_;
            CheckXoff();
            if (buffer_.empty()) {
                busy_ = false;
                output_ += static_cast<char>(0xC0);
            }
        }
    }

    // A whole buffered command at the head of the buffer; false while it is incomplete.
    bool RunCommand() {
        const std::uint8_t c = buffer_[0].byte;
        const std::size_t size = 1 + static_cast<std::size_t>(Arguments(c));
        if (buffer_.size() < size) return false;
        std::vector<std::uint8_t> cmd;
        for (std::size_t i = 0; i < size; ++i) cmd.push_back(buffer_[i].byte);
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
        text_ = false;
        if (c == 0x18) Note("ptt " + std::to_string(cmd[1]));
        if (c == 0x1C) Note("buffered speed " + std::to_string(cmd[1]));
        if (c == 0x1E) Note("cancel speed");
        if (c == 0x1B) Note(std::string("merge ") + char(cmd[1]) + char(cmd[2]));
        return true;
    }

    void CheckXoff() {
        const bool xoff = buffer_.size() > xoffAbove;
        if (xoff == xoff_) return;
        xoff_ = xoff;
        if (!xoff) xoffSeen_ = false;
        output_ += static_cast<char>(0xC0 | (busy_ ? 0x04 : 0) | (xoff ? 1 : 0));
    }

    VirtualClock& clock_;
    std::vector<std::uint8_t> command_;
    std::deque<Item> buffer_;
    std::string output_;
    std::int64_t cursorUs_ = 0;
    bool busy_ = false, xoff_ = false, text_ = false;
    bool xoffSeen_ = false;  // the keyer has read the XOFF status
    int written_ = 0, echoed_ = 0;
};

using Log = std::vector<std::string>;

class WinkeyerTest : public ::testing::Test {
  protected:
    bool Open() {
        std::string note;
        const bool ok = keyer.Open(error, note);
        if (ok) {
            EXPECT_EQ(note, "Winkeyer 23 /dev/ttyUSB0");
        }
        return ok;
    }

    // Polls every 10 ms until idle; the statuses summed.
    CwStatus RunUntilIdle(std::int64_t limitMs = 60000) {
        CwStatus total;
        const std::int64_t until = clock.MonotonicUs() + limitMs * 1000;
        for (;;) {
            const CwStatus s = keyer.Poll();
            total.done += s.done;
            total.breakIn = total.breakIn || s.breakIn;
            total.answering = s.answering;
            total.busy = s.busy;
            if (!s.busy || clock.MonotonicUs() >= until) return total;
            clock.AdvanceMs(10);
        }
    }

    // The log after opening.
    Log Take() {
        Log out(wk.log.begin() + static_cast<std::ptrdiff_t>(seen_), wk.log.end());
        seen_ = wk.log.size();
        return out;
    }

    VirtualClock clock;
    FakeKeyer wk{clock};
    WinkeyerKeyer keyer{wk, clock, WinkeyerSettings{}};
    std::string error;
    std::size_t seen_ = 0;
};

TEST_F(WinkeyerTest, OpeningIsHostOpenThenTheSettings) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(keyer.Version(), 23);
    EXPECT_EQ(Take(), (Log{"open", "mode 132", "speed 20", "weight 50", "ptt timing 3 0", "pins 7",
                           "sidetone 7"}));
    keyer.Close();
    keyer.Close();
    EXPECT_EQ(Take(), (Log{"clear", "close"}));
}

TEST_F(WinkeyerTest, AKeyerThatDoesNotAnswerIsNamedAndNothingIsSent) {
    wk.answers = false;
    const std::int64_t startUs = clock.MonotonicUs();
    EXPECT_FALSE(Open());
    EXPECT_EQ(error, "Winkeyer on /dev/ttyUSB0 does not answer");
    // Two echo tests of half a second each after the power-up wait: no longer.
    EXPECT_LE(clock.MonotonicUs() - startUs, 2'000'000);
    keyer.Send({{20, "CQ"}});
    EXPECT_FALSE(keyer.Poll().busy);
    keyer.Close();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(WinkeyerTest, PartsAtOtherSpeedsAreBufferedSpeedChanges) {
    ASSERT_TRUE(Open());
    Take();
    keyer.Send({{20, "TU "}, {32, "DL1ABC"}, {20, " 5NN"}, {14, "2T"}});
    const CwStatus s = RunUntilIdle();
    EXPECT_EQ(s.done, 1);
    EXPECT_EQ(Take(), (Log{"text TU ", "buffered speed 32", "text DL1ABC", "cancel speed",
                           "text  5NN", "buffered speed 14", "text 2T", "cancel speed"}));
}

TEST_F(WinkeyerTest, TheSignDotDotDotDashDotIsSAndNMerged) {
    ASSERT_TRUE(Open());
    Take();
    keyer.Send({{20, "\"E"}});
    RunUntilIdle();
    EXPECT_EQ(Take(), (Log{"merge SN", "text E"}));
}

TEST_F(WinkeyerTest, AtMostSixteenCharactersAreOutstandingAndDoneIsBusyToIdle) {
    ASSERT_TRUE(Open());
    Take();
    const std::string text = "CQ CQ CQ TEST DL1ABC DL1ABC TEST";
    keyer.Send({{20, text}});
    EXPECT_TRUE(keyer.Poll().busy);
    const CwStatus s = RunUntilIdle();
    EXPECT_EQ(s.done, 1);
    EXPECT_EQ(wk.mostOutstanding, 16) << "at most 16 characters in the keyer at a time";
    EXPECT_EQ(Take(), (Log{"text " + text}));
}

TEST_F(WinkeyerTest, NothingIsWrittenWhileTheKeyerIsInXoff) {
    wk.xoffAbove = 4;
    ASSERT_TRUE(Open());
    Take();
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    keyer.Send({{20, text}});
    EXPECT_EQ(RunUntilIdle().done, 1);
    EXPECT_EQ(wk.writtenInXoff, 0);
    EXPECT_EQ(Take(), (Log{"text " + text}));
}

TEST_F(WinkeyerTest, WithoutEchoesTheIdleStatusStillEndsTheMessage) {
    wk.echoes = false;
    ASSERT_TRUE(Open());
    keyer.Send({{20, "TEST"}});
    EXPECT_EQ(RunUntilIdle().done, 1);
}

TEST_F(WinkeyerTest, AbortClearsTheBufferAndPaddleBreakInIsReported) {
    ASSERT_TRUE(Open());
    Take();
    keyer.Send({{20, "CQ CQ TEST"}});
    clock.AdvanceMs(130);
    keyer.Poll();
    keyer.Abort();
    EXPECT_FALSE(keyer.Poll().busy);
    EXPECT_EQ(Take(), (Log{"text CQ", "clear"}));

    keyer.Send({{20, "CQ CQ TEST"}});
    clock.AdvanceMs(130);
    keyer.Poll();
    wk.PaddleBreakIn();
    const CwStatus s = keyer.Poll();
    EXPECT_TRUE(s.breakIn);
    EXPECT_FALSE(s.busy);
    EXPECT_EQ(s.done, 0);
    EXPECT_EQ(Take(), (Log{"text CQ", "clear"}));
    EXPECT_FALSE(keyer.Poll().breakIn);  // reported once
}

TEST_F(WinkeyerTest, PttHeldBetweenMessagesIsTheBufferedPttCommand) {
    ASSERT_TRUE(Open());
    Take();
    keyer.Send({{20, "TEST"}});
    keyer.HoldPtt(true);
    EXPECT_EQ(RunUntilIdle().done, 1);
    keyer.Send({{20, " TU"}});
    keyer.HoldPtt(false);
    RunUntilIdle();
    keyer.HoldPtt(true);
    keyer.Close();
    EXPECT_EQ(Take(), (Log{"text TEST", "ptt 1", "text  TU", "ptt 0", "clear", "close"}));
}

TEST_F(WinkeyerTest, SlowingDownDuringAMessageGivesItTheLongerTime) {
    ASSERT_TRUE(Open());
    keyer.SetSpeed(30);
    const std::vector<CwPart> parts{{30, "CQ TEST UA3DX UA3DX TEST UA3DX UA3DX TEST"}};
    // Slowed from 30 to 18 WpM at once, the keyer keys the message in 5/3 of its time: more
    // than the grace past the time it had at 30 WpM.
    const std::int64_t slowedMs = CwLengthMs(parts) * 30 / 18;
    ASSERT_GT(slowedMs - CwLengthMs(parts), 2000);
    wk.charMs = slowedMs / static_cast<std::int64_t>(parts[0].text.size());
    keyer.Send(parts);
    keyer.SetSpeed(18);
    const CwStatus s = RunUntilIdle();
    EXPECT_EQ(s.done, 1);
    EXPECT_TRUE(s.answering) << "a keyer keying more slowly is not silent";
}

TEST_F(WinkeyerTest, SpeedKeysAreImmediateAndAKeyerGoneSilentIsGivenUp) {
    ASSERT_TRUE(Open());
    Take();
    keyer.SetSpeed(26);
    keyer.SetSpeed(26);
    keyer.SetPttDelay(40);
    EXPECT_EQ(Take(), (Log{"speed 26", "ptt timing 4 0"}));
    wk.charMs = 100'000;  // the keyer stops keying
    const std::vector<CwPart> parts{{26, "TEST"}};
    keyer.Send(parts);
    const CwStatus s = RunUntilIdle();
    EXPECT_FALSE(s.busy);
    EXPECT_FALSE(s.answering);
    EXPECT_EQ(s.done, 0);
}

}  // namespace
}  // namespace kelp::link

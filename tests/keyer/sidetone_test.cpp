// The keyed edges through the keying hand-over: late edges are made up so the message keeps its
// length and no element comes out short; the sidetone follows the key on the sound card; the
// operator is told once when keying has no real-time priority.
#include <gtest/gtest.h>

#include "keyer/outboard.h"
#include "keyer_fixture.h"
#include "platform/rig.h"
#include "platform/tone_output.h"

namespace kelp::testing {
namespace {

struct SidetoneTest : KeyerTest {};

TEST_F(SidetoneTest, LateEdgesAreMadeUpAndNoElementIsShortened) {
    keyer::SendMessage(p(), "TEST", false);
    const auto ideal = t.fake.keying.applied;
    ASSERT_GT(ideal.size(), 10u);
    for (const auto& a : ideal) EXPECT_EQ(a.us, a.edge.atUs) << "on time without lateness";

    // The same message again with a key-down 20 ms late, a key-up 30 ms late and a key-down
    // late by more than its element and the gap after it.
    t.fake.keying.applied.clear();
    const std::size_t down1 = 1, up2 = 4, down3 = 7;
    ASSERT_TRUE(ideal[down1].edge.keyDown && !ideal[up2].edge.keyDown && ideal[down3].edge.keyDown);
    t.fake.keying.lateUs = {{down1, 20000}, {up2, 30000}, {down3, 200000}};
    const std::int64_t start = NowUs();
    keyer::SendMessage(p(), "TEST", false);
    const auto late = t.fake.keying.applied;
    ASSERT_EQ(late.size(), ideal.size());
    const std::int64_t shift = start - ideal.front().edge.atUs;
    for (std::size_t i = 0; i + 1 < late.size(); ++i) {
        EXPECT_EQ(late[i].edge.atUs, ideal[i].edge.atUs + shift) << "the schedule, edge " << i;
        if (late[i].edge.keyDown) {
            EXPECT_GE(late[i + 1].us - late[i].us, ideal[i + 1].us - ideal[i].us)
                << "element at edge " << i;
        }
    }
    // The key-up after the 20 ms late key-down waits the element's length; the 30 ms late
    // key-up is made up at the next key-down.
    EXPECT_EQ(late[down1 + 1].us, late[down1].us + (ideal[down1 + 1].us - ideal[down1].us));
    EXPECT_EQ(late[up2 + 1].us, ideal[up2 + 1].us + shift);
    // The message ends on time.
    EXPECT_EQ(late.back().us, ideal.back().us + shift);
}

TEST_F(SidetoneTest, ALatePttMovesTheMessageSoThePttDelayAndItsLengthStay) {
    keyer::SendMessage(p(), "TEST", false);
    const auto ideal = t.fake.keying.applied;
    ASSERT_TRUE(ideal[0].edge.pttRises);
    t.fake.keying.applied.clear();
    t.fake.keying.lateUs = {{0, 10000}};
    keyer::SendMessage(p(), "TEST", false);
    const auto late = t.fake.keying.applied;
    ASSERT_EQ(late.size(), ideal.size());
    EXPECT_EQ(late[0].us, late[0].edge.atUs + 10000);
    EXPECT_EQ(late[1].us - late[0].us, p().setup.PttDelayMs * 1000) << "the whole PTT delay";
    for (std::size_t i = 1; i < late.size(); ++i)
        EXPECT_EQ(late[i].us - late[0].us, ideal[i].us - ideal[0].us) << "edge " << i;
}

TEST_F(SidetoneTest, TheSoundCardToneFollowsTheKeyAtTheSetPitch) {
    platform::ToneOutput tones(t.fake.clock, t.fake.speaker);
    tones.UseAudio(&t.fake.audio);
    platform::fake::FakeKeying keying(t.fake.clock, t.fake.port, tones);
    auto view = t.fake.View();
    platform::Platform withSound{view.screen, view.keyboard, view.clock, tones,
                                 view.port,   view.files,    view.memory};
    withSound.audio = &t.fake.audio;
    withSound.keying = &keying;
    Program q(withSound);
    q.setup = p().setup;
    q.keyer = p().keyer;
    q.keyer.SidetoneHz = 700;
    keyer::SendMessage(q, "A", false);
    // A: dot, dash. The tone starts at each key-down and stops at each key-up.
    std::vector<std::pair<std::int64_t, int>> downs;
    for (const auto& a : keying.applied)
        if (a.edge.writeLine && (a.edge.line == kDown || a.edge.line == kPtt))
            downs.emplace_back(a.us, a.edge.line == kDown ? 700 : 0);
    downs.erase(downs.begin());  // PTT up before the first element has no tone change
    std::vector<std::pair<std::int64_t, int>> audio;
    for (const auto& e : t.fake.audio.events) audio.emplace_back(e.us, e.hz);
    ASSERT_GE(audio.size(), downs.size());
    audio.resize(downs.size());
    EXPECT_EQ(audio, downs);
    EXPECT_TRUE(t.fake.speaker.events.empty()) << "nothing on the PC speaker";

    // Ctrl+S: no sidetone, the line is still keyed.
    t.fake.audio.events.clear();
    q.console.SoundOn = 0;
    keyer::SendMessage(q, "E", false);
    for (const auto& e : t.fake.audio.events) EXPECT_EQ(e.hz, 0);

    // A sound card that stopped playing: the tone goes to the PC speaker instead.
    t.fake.audio.events.clear();
    t.fake.audio.lost = true;
    q.console.SoundOn = 1;
    keyer::SendMessage(q, "E", false);
    EXPECT_TRUE(t.fake.audio.events.empty());
    ASSERT_FALSE(t.fake.speaker.events.empty());
    EXPECT_EQ(t.fake.speaker.events.front().hz, 700);
}

// Edges held back until Flush, as the keying thread holds them until their time.
struct DeferredKeying : platform::EdgeKeying {
    std::int64_t LeadUs() const override { return 40000; }
    void Post(const platform::KeyEdge& edge) override { pending.push_back(edge); }
    void Flush() override {
        applied.insert(applied.end(), pending.begin(), pending.end());
        pending.clear();
    }
    platform::KeyEdge Withdraw(std::int64_t) override { return {}; }
    std::string PriorityNote() override { return {}; }
    std::vector<platform::KeyEdge> pending, applied;
};

// Notes, for each PTT request, how many edges were still waiting to be keyed.
struct PttRig : platform::Rig {
    explicit PttRig(DeferredKeying& keying) : keying(keying) {}
    void Start(const platform::RigSettings&) override {}
    platform::RigStatus Status() override { return {}; }
    void SetFrequency(std::int64_t) override {}
    void SetPtt(bool on) override { requests.push_back({on, keying.pending.size()}); }
    void PollNow() override {}
    void SendMorse(const std::string&) override {}
    void StopMorse() override {}
    void SetKeyerSpeed(int) override {}
    DeferredKeying& keying;
    std::vector<std::pair<bool, std::size_t>> requests;
};

TEST_F(SidetoneTest, ThePitchAndOffComeFromTheOptions) {
    struct Case {
        link::SidetoneOutput output;
        int pitch, expectHz;
    };
    const Case cases[] = {{link::SidetoneOutput::Auto, 588, 588},
                          {link::SidetoneOutput::Sound, 700, 700},
                          {link::SidetoneOutput::Off, 700, 0}};
    for (const auto& c : cases) {
        p().options.sidetone.output = c.output;
        p().options.sidetone.pitch = c.pitch;
        keyer::SetUpCwPort(p());
        Clear();
        keyer::SendMessage(p(), "E", false);
        std::vector<int> on;
        for (const auto& e : t.fake.speaker.events)
            if (e.hz != 0) on.push_back(e.hz);
        EXPECT_EQ(on, c.expectHz ? std::vector<int>{c.expectHz} : std::vector<int>{}) << c.pitch;
        EXPECT_EQ(Keyed(), "E") << "the line is keyed whatever the sidetone";
    }
}

TEST_F(SidetoneTest, ThePttOfTheRadioDropsOnlyOnceTheEdgesHandedOverAreKeyed) {
    DeferredKeying keying;
    PttRig rig(keying);
    auto view = t.fake.View();
    platform::Platform withRig{view.screen, view.keyboard, view.clock, view.speaker,
                               view.port,   view.files,    view.memory};
    withRig.rig = &rig;
    withRig.keying = &keying;
    Program q(withRig);
    q.setup = p().setup;
    q.keyer = p().keyer;
    q.keyer.PttByRig = true;
    keyer::SendMessage(q, "E", false);
    ASSERT_EQ(rig.requests.size(), 2u);
    EXPECT_TRUE(rig.requests[0].first);
    EXPECT_FALSE(rig.requests[1].first);
    EXPECT_EQ(rig.requests[1].second, 0u) << "T 0 only after the last key-up was keyed";
    ASSERT_FALSE(keying.applied.empty());
    EXPECT_FALSE(keying.applied.back().keyDown);
}

TEST_F(SidetoneTest, NormalPriorityIsNotedOnTheCwLineWithoutWaitingForAKey) {
    t.fake.keying.note = "no system bus (No such file or directory)";
    t.fake.port.events.clear();
    keyer::SetUpCwPort(p());  // no key is scripted: a wait for one would end the script
    EXPECT_EQ(p().keyer.PriorityNote, "no system bus (No such file or directory)");
    ASSERT_EQ(t.fake.port.events.size(), 1u);
    EXPECT_EQ(t.fake.port.events[0].value, kIdle);
    keyer::ShowOutboardNote(p());
    EXPECT_EQ(t.Text(55, 21, 22), " CW AT NORMAL PRIORITY");

    // With real-time priority: no note.
    t.fake.keying.note.clear();
    keyer::SetUpCwPort(p());
    EXPECT_EQ(p().keyer.PriorityNote, "");
    TestProgram other;
    other.p().keyer.PortOpen = true;
    keyer::ShowOutboardNote(other.p());
    EXPECT_EQ(other.Row(21), std::string(80, ' '));
}

}  // namespace
}  // namespace kelp::testing

// Esc while edges are handed over ahead of their time: keying ends with the element being keyed
// when Esc comes, the edges already handed over for later are withdrawn, and the line ends idle
// with the tone off and no element cut short.
#include <gtest/gtest.h>

#include <algorithm>

#include "keyer/keyer_fixture.h"
#include "keyer/messages.h"

namespace kelp::testing {
namespace {

using platform::fake::keys::kEsc;

struct StopWithLead : KeyerTest {
    StopWithLead() { t.fake.keying.leadUs = 40000; }
    // (offset from PTT rising in us, line) of the edges applied from `first` on.
    std::vector<std::pair<std::int64_t, int>> Edges(std::size_t first) const {
        const auto& a = t.fake.keying.applied;
        std::vector<std::pair<std::int64_t, int>> out;
        for (std::size_t i = first; i < a.size(); ++i) {
            EXPECT_EQ(a[i].us, a[i].edge.atUs) << "edge " << i << " on time";
            out.emplace_back(a[i].edge.atUs - a[first].edge.atUs, a[i].edge.line);
        }
        return out;
    }
};

TEST_F(StopWithLead, EscEndsKeyingWithTheElementKeyedThen) {
    const std::int64_t dot = Paris(20);
    keyer::SendMessage(p(), "TEST", true);
    t.fake.keying.Flush();
    const auto ideal = Edges(0);
    // PTT, T, E, S, T, idle: the message keys on at its speed with the lead.
    ASSERT_EQ(ideal.size(), 14u);
    ASSERT_EQ(ideal[1], (std::pair<std::int64_t, int>{25000, kDown}));
    ASSERT_EQ(ideal[2].first - ideal[1].first, 3 * dot);

    struct Case {
        const char* name;
        std::int64_t escAfterPttUs;  // when Esc is pressed
        std::size_t keptEdges;       // of the ideal ones, PTT included
    };
    const Case cases[] = {
        {"right after PTT rose", 5000, 1},
        {"during the first dash", 100000, 3},
        {"between characters", 300000, 3},
        {"between characters, just before the next key-down", 370000, 3},
        {"during a dot", 400000, 5},
        {"in the gap after a dot", 690000, 7},
        {"just before the next dot", 735000, 7},
        {"during the last dash", 1200000, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.keys().Clear();
        Clear();
        const std::size_t first = t.fake.keying.applied.size();
        // The message starts one lead from now: PTT rises then.
        const std::int64_t pttUs = NowUs() + 40000;
        t.keys().At((pttUs + c.escAfterPttUs) / 1000).Key(kEsc);
        keyer::SendMessage(p(), "TEST", true);
        t.fake.keying.Flush();
        EXPECT_EQ(p().console.StopSending, 1);
        const auto edges = Edges(first);
        ASSERT_EQ(edges.size(), c.keptEdges + 1);
        EXPECT_EQ(t.fake.keying.applied[first].edge.atUs, pttUs);
        for (std::size_t i = 0; i < c.keptEdges; ++i) EXPECT_EQ(edges[i], ideal[i]) << i;
        // The last element ended before Esc came or is keyed to its end; then the line idles,
        // never before the last key-up.
        const auto lastUp = edges[c.keptEdges - 1];
        EXPECT_NE(lastUp.second, kDown);
        EXPECT_EQ(edges.back().second, kIdle);
        EXPECT_GE(edges.back().first, lastUp.first);
        if (c.keptEdges < ideal.size()) {
            EXPECT_GT(ideal[c.keptEdges].first, c.escAfterPttUs) << "nothing begun after Esc";
        }
        for (std::size_t i = 1; i + 1 < edges.size(); i += 2) {
            ASSERT_EQ(edges[i].second, kDown);
            EXPECT_GE(edges[i + 1].first - edges[i].first, dot) << "element at " << i;
        }
        ASSERT_FALSE(t.fake.port.events.empty());
        EXPECT_EQ(t.fake.port.events.back().value, kIdle);
        ASSERT_FALSE(t.fake.speaker.events.empty());
        EXPECT_EQ(t.fake.speaker.events.back().hz, 0) << "the tone off";
    }
}

TEST_F(StopWithLead, AtTheFastestSpeedTheHandedOverElementIsWithdrawn) {
    // A dot (24 ms) is shorter than the lead: the next key-down is already handed over when
    // the key check after a key-up comes.
    p().setup.SpeedStep = 1;
    const std::int64_t dot = Paris(50);
    const std::int64_t pttUs = NowUs() + 40000;
    // S: dots at 25, 73, 121 ms after PTT; Esc in the gap after the first.
    t.keys().At((pttUs + 25000 + dot + dot / 2) / 1000).Key(kEsc);
    keyer::SendMessage(p(), "SS", true);
    t.fake.keying.Flush();
    const auto edges = Edges(0);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[1], (std::pair<std::int64_t, int>{25000, kDown}));
    EXPECT_EQ(edges[2], (std::pair<std::int64_t, int>{25000 + dot, kPtt}));
    EXPECT_EQ(edges[3].second, kIdle);
    EXPECT_GE(edges[3].first, edges[2].first);
}

TEST_F(StopWithLead, AMessageQueuedBeforeEscAndOneSentAfterAreKeyedWhole) {
    p().keyer.CwMessages[1] = "TEST";
    p().keyer.CwMessages[2] = "E";
    const std::int64_t pttUs = NowUs() + 40000;
    t.keys().At((pttUs + 100000) / 1000).Extended(platform::fake::keys::kF2).Key(kEsc);
    keyer::SendSlot(p(), 1);
    keyer::ProcessPendingMessages(p());
    t.fake.keying.Flush();
    EXPECT_EQ(Keyed(), "TE");
    EXPECT_EQ(t.fake.port.events.back().value, kIdle);

    Clear();
    keyer::SendMessage(p(), "E", true);
    t.fake.keying.Flush();
    EXPECT_EQ(Keyed(), "E");
    const auto& a = t.fake.keying.applied;
    ASSERT_GE(a.size(), 3u);
    const auto down = a[a.size() - 3], up = a[a.size() - 2];
    EXPECT_TRUE(down.edge.keyDown);
    EXPECT_EQ(up.us - down.us, Paris(20));
    EXPECT_EQ(a.back().edge.line, kIdle);
}

}  // namespace
}  // namespace kelp::testing

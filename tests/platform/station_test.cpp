/*
 * Checks how the positions of a station share one event stream, first on the queue's bookkeeping
 * alone and then on whole stations. The StationQueue tests play the engine by hand: they feed in
 * arrivals, acknowledgements, claim answers and link changes, and read the outcome through the
 * Take calls, which empty what they return. The FakeStation tests join several stations to one
 * fake engine, which holds the common stream, and to one virtual clock. Time there moves only by
 * AdvanceMs, so timeouts and presence are checked to the millisecond without waiting.
 */
#include "platform/station.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_station.h"
#include "platform/station_queue.h"

namespace kelp::platform {
namespace {

using Link = StationStatus::Link;
using fake::FakeStation;
using fake::FakeStationEngine;

TEST(StationNamesTest, StreamNameAndClaimKeys) {
    // The call is upper-cased behind the prefix, and a slash, dot, star, angle bracket or blank
    // becomes an underscore. Spellings that differ only in case therefore name one stream, which
    // the fixture below relies on.
    EXPECT_EQ(StationStreamName("r1aa/p"), "KELP_R1AA_P");
    EXPECT_EQ(StationStreamName("UA3-X_1"), "KELP_UA3-X_1");
    EXPECT_EQ(StationStreamName("a.b*c>d e"), "KELP_A_B_C_D_E");
    for (const char* good : {"serial.17", "serial.p2.5", "a", "A-b_9"}) {
        EXPECT_TRUE(ValidClaimKey(good)) << good;
    }
    // A dot may only stand between two non-empty parts, so it is refused at either end and when
    // doubled.
    for (const char* bad : {"", ".a", "a.", "a..b", "a b", "a*", "a>", "a/b"}) {
        EXPECT_FALSE(ValidClaimKey(bad)) << bad;
    }
}

TEST(StationQueueTest, EventsAreHandedOutInOrderOnceAndAGapIsRefused) {
    StationQueue q;
    EXPECT_EQ(q.Arrive({1, "1-1", "a"}), StationQueue::Arrival::Taken);
    EXPECT_EQ(q.Arrive({1, "1-1", "a"}), StationQueue::Arrival::Old);
    // Sequence 2 is due, so 3 is turned away without being stored: NextSequence stays at 2, and 3
    // would have to be delivered again after it.
    EXPECT_EQ(q.Arrive({3, "1-3", "c"}), StationQueue::Arrival::Gap);
    EXPECT_EQ(q.NextSequence(), 2u);
    EXPECT_EQ(q.Arrive({2, "2-1", "b"}), StationQueue::Arrival::Taken);
    const auto events = q.TakeArrived();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, "1-1");
    EXPECT_EQ(events[1].id, "2-1");
    EXPECT_TRUE(q.TakeArrived().empty());
}

TEST(StationQueueTest, AShorterStreamRewindsTheReadingToTheStart) {
    StationQueue q;
    for (std::uint64_t s = 1; s <= 3; ++s) q.Arrive({s, std::to_string(s), ""});
    // Sequences 1 to 3 have been read. A stream of length 3 still holds them all, but one of
    // length 2 cannot hold sequence 3, so it must have lost its tail and the reading starts again
    // at 1.
    EXPECT_FALSE(q.CheckStreamLength(3));
    EXPECT_TRUE(q.CheckStreamLength(2));
    EXPECT_EQ(q.NextSequence(), 1u);
    EXPECT_TRUE(q.TakeArrived().empty());  // the old reading is not handed out
    EXPECT_EQ(q.Status(0).rewinds, 1u);
}

TEST(StationQueueTest, PublishesWaitInOrderUntilAcknowledged) {
    StationQueue q;
    q.Publish("1-1", "a");
    q.Publish("1-2", "b");
    q.Publish("1-1", "a again");  // still pending: kept once
    EXPECT_EQ(q.Status(0).unacked, 2u);
    EXPECT_EQ(q.NextPublish()->id, "1-1");
    q.Acked("1-9");  // unknown: nothing
    q.Acked("1-1");
    // A repeated acknowledgement must not remove the publish now at the front, 1-2, nor report 1-1
    // a second time.
    q.Acked("1-1");
    EXPECT_EQ(q.NextPublish()->id, "1-2");
    EXPECT_EQ(q.TakeAcked(), std::vector<std::string>{"1-1"});
    // Too large for the engine: never sent, so it holds up nothing, and named.
    q.Publish("1-3", std::string(kStationMaxPayload + 1, 'x'));
    // The limit itself is still allowed. Pending are now 1-2 and 1-4, which makes the two counted
    // below.
    q.Publish("1-4", std::string(kStationMaxPayload, 'x'));
    EXPECT_EQ(q.Status(0).unacked, 2u);
    EXPECT_NE(q.Status(0).problem.find("1-3"), std::string::npos);
}

TEST(StationQueueTest, AClaimIsWonWhenTheKeyHoldsItsValue) {
    StationQueue q;
    q.Claim("serial.1", "p1-a");
    q.Claim("serial.2", "p1-b");
    q.Claim("bad key", "p1-c");  // answered at once, lost
    q.Answered("p1-a");          // created now, or by an earlier try whose answer was lost
    q.Answered("p2-x");
    // Results come in the order they were answered, not claimed: the bad key was settled inside
    // Claim and so precedes serial.1. Answered takes no key, only the value found, and settles the
    // oldest open claim, so answers must be given in the order of the claims.
    const auto claims = q.TakeClaims();
    ASSERT_EQ(claims.size(), 3u);
    EXPECT_EQ(claims[0].key, "bad key");
    EXPECT_FALSE(claims[0].won);
    EXPECT_TRUE(claims[1].won);
    EXPECT_EQ(claims[1].holder, "p1-a");
    EXPECT_FALSE(claims[2].won);
    EXPECT_EQ(claims[2].holder, "p2-x");
    EXPECT_EQ(q.NextClaim(), nullptr);
}

TEST(StationQueueTest, PresenceLastsFifteenSecondsAndCountsItselfWhileUp) {
    StationQueue q(2);
    // Position n is bit n-1 of the mask. Heard at 1000, position 1 still counts at 15999, when
    // 14999 ms have passed, and is gone at 16000, when the full 15000 have.
    q.Heard(1, 1000);
    q.Heard(9, 1000);  // no such position
    EXPECT_EQ(q.Status(1000).positions, 0b01);
    // The queue's own position, 2, needs no Heard: its bit follows the link alone and vanishes as
    // soon as the link goes down.
    q.SetLink(Link::Up);
    EXPECT_EQ(q.Status(15999).positions, 0b11);
    EXPECT_EQ(q.Status(16000).positions, 0b10);
    q.SetLink(Link::Down, "lost");
    EXPECT_EQ(q.Status(16000).positions, 0);
    EXPECT_EQ(q.Status(16000).problem, "lost");
}

TEST(StationSharedTest, MessagesAreReadBackAndMalformedOrOwnOnesDropped) {
    EXPECT_EQ(SharedMessage(3, "spot DX de X"), "3 spot DX de X");
    const auto read = ReadSharedMessage("3 spot DX de X", 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->position, 3);
    EXPECT_EQ(read->text, "spot DX de X");
    EXPECT_TRUE(ReadSharedMessage("1 ", 2));  // an empty text is the taker's to refuse
    const std::string tooLong = "1 " + std::string(kStationMaxShared + 1, 'a');
    // Refused in turn are a missing position, a missing blank, positions 0 and 9, the character
    // that follows '9' in ASCII, a position of two digits, and a message bearing the reader's own
    // position.
    for (const std::string bad : {"", "1", "1x", "0 a", "9 a", ":a", "12 a", "2 own"}) {
        EXPECT_FALSE(ReadSharedMessage(bad, 2)) << bad;
    }
    EXPECT_FALSE(ReadSharedMessage(tooLong, 2));
}

TEST(StationSharedTest, TheQueuesAreBoundedAndNothingIsKeptWhileTheLinkIsNotUp) {
    StationQueue q(1);
    q.Share("early");  // Connecting: dropped
    q.SetLink(Link::Up);
    q.Share(std::string(kStationMaxShared + 1, 'a'));  // too long: dropped
    for (std::size_t i = 0; i < kStationSharedQueue + 10; ++i) q.Share(std::to_string(i));
    const auto out = q.TakeOutgoing();
    ASSERT_EQ(out.size(), kStationSharedQueue);
    EXPECT_EQ(out.front(), "0");  // the newest are the ones dropped
    q.Share("lost with the link");
    q.SetLink(Link::Down, "lost");
    EXPECT_TRUE(q.TakeOutgoing().empty());

    // Arrivals overflow the other way round from outgoing texts: ten too many push out "0" to "9".
    // They are kept although the link is down at this point.
    for (std::size_t i = 0; i < kStationSharedQueue + 10; ++i)
        q.SharedArrived({2, std::to_string(i)});
    const auto in = q.TakeShared();
    ASSERT_EQ(in.size(), kStationSharedQueue);
    EXPECT_EQ(in.front().text, "10");  // the oldest arrived are the ones dropped
    EXPECT_TRUE(q.TakeShared().empty());
}

// The clock and engine are declared before the stations because members are constructed in that
// order and the stations are built from both.
struct FakeStationTest : ::testing::Test {
    fake::VirtualClock clock;
    FakeStationEngine engine;
    FakeStation one{clock, engine}, two{clock, engine};

    void SetUp() override {
        // The two spellings of the call lead to the same stream; the positions differ, the token
        // is the same.
        one.Start({{"nats://127.0.0.1:4222"}, 1, "secret", "r1aa"});
        two.Start({{"nats://127.0.0.1:4222"}, 2, "secret", "R1AA"});
    }
};

TEST_F(FakeStationTest, EveryPositionReadsTheStreamInItsOrder) {
    one.Publish("1-1", "a");
    two.Publish("2-1", "b");
    one.Publish("1-2", "c");
    for (FakeStation* p : {&one, &two}) {
        const auto events = p->TakeArrived();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0].id, "1-1");
        EXPECT_EQ(events[1].id, "2-1");
        EXPECT_EQ(events[2].sequence, 3u);
    }
    // A position reads its own events back from the stream, but is told only of the
    // acknowledgements of its own publishes.
    EXPECT_EQ(one.TakeAcked(), (std::vector<std::string>{"1-1", "1-2"}));
}

TEST_F(FakeStationTest, ALostAcknowledgementIsSentAgainAndStoredOnce) {
    one.LoseAcks(1);
    one.Publish("1-1", "a");
    one.Publish("1-2", "b");
    EXPECT_TRUE(one.TakeAcked().empty());
    EXPECT_EQ(engine.stream.size(), 1u);  // stored, its answer lost; the next one waits
    // One publish is under way at a time. The timeout sends 1-1 again, the engine knows the id and
    // acknowledges it without storing it twice, and only then does 1-2 go out.
    clock.AdvanceMs(fake::kFakeStationPublishTimeoutMs);
    EXPECT_EQ(one.TakeAcked(), (std::vector<std::string>{"1-1", "1-2"}));
    EXPECT_EQ(one.sends["1-1"], 2);
    EXPECT_EQ(engine.stream.size(), 2u);
}

TEST_F(FakeStationTest, ALateAcknowledgementHoldsBackTheNextPublish) {
    one.ackDelayMs = 300;
    one.Publish("1-1", "a");
    one.Publish("1-2", "b");
    clock.AdvanceMs(299);
    EXPECT_TRUE(one.TakeAcked().empty());
    EXPECT_EQ(two.TakeArrived().size(), 1u);  // stored at once, answered late
    clock.AdvanceMs(1);
    EXPECT_EQ(one.TakeAcked(), std::vector<std::string>{"1-1"});
    // 1-2 was sent when 1-1 was acknowledged at 300 ms, so its own delay ends at 600.
    clock.AdvanceMs(300);
    EXPECT_EQ(one.TakeAcked(), std::vector<std::string>{"1-2"});
}

TEST_F(FakeStationTest, AnIdStoredAgainArrivesAgainUnderItsNewSequence) {
    one.Publish("1-1", "a");
    // Append puts the event straight into the stream, past the check for known ids. Readers go by
    // sequence alone, so whoever takes the events must cope with an id that comes twice.
    engine.Append("1-1", "a");  // the duplicate window had forgotten it
    engine.Append("", "not an event");
    const auto events = two.TakeArrived();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].id, "1-1");
    EXPECT_EQ(events[1].sequence, 2u);
    EXPECT_EQ(events[2].payload, "not an event");
}

TEST_F(FakeStationTest, ACutPositionGoesDownIsMissedAfterFifteenSecondsAndCatchesUp) {
    EXPECT_EQ(two.Status().positions, 0b11);
    one.Cut(true);
    one.Publish("1-1", "a");
    two.Publish("2-1", "b");
    EXPECT_EQ(one.Status().link, Link::Down);
    EXPECT_EQ(one.Status().unacked, 1u);
    // No time has passed since the stations started, so position 1 was last heard at the present
    // moment and drops out exactly kStationPresenceMs from here.
    clock.AdvanceMs(kStationPresenceMs - 1);
    EXPECT_EQ(two.Status().positions, 0b11);
    clock.AdvanceMs(1);
    EXPECT_EQ(two.Status().positions, 0b10);
    one.Cut(false);
    EXPECT_EQ(one.Status().link, Link::Up);
    EXPECT_EQ(two.Status().positions, 0b11);
    const auto events = one.TakeArrived();
    ASSERT_EQ(events.size(), 2u);
    // The stream's order is that of storing: 1-1 was published first but waited for the link, so
    // 2-1 got sequence 1.
    EXPECT_EQ(events[0].id, "2-1");
    EXPECT_EQ(events[1].id, "1-1");
}

TEST_F(FakeStationTest, RacingClaimsHaveOneWinner) {
    one.Claim("serial.1", "1:a");
    two.Claim("serial.1", "2:a");
    // The use of at() makes an unanswered claim throw instead of reading past an empty vector.
    EXPECT_TRUE(one.TakeClaims().at(0).won);
    const auto lost = two.TakeClaims();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_FALSE(lost[0].won);
    EXPECT_EQ(lost[0].holder, "1:a");
}

TEST_F(FakeStationTest, ARefusedPositionSaysWhyWithoutTheToken) {
    FakeStation stranger{clock, engine}, other{clock, engine};
    // The first is refused for its token, the second for its call although its token is right.
    stranger.Start({{"nats://127.0.0.1:4222"}, 3, "guess", "R1AA"});
    other.Start({{"nats://127.0.0.1:4222"}, 3, "secret", "UA9X"});
    stranger.Publish("3-1", "x");
    EXPECT_EQ(stranger.Status().link, Link::Refused);
    EXPECT_EQ(stranger.Status().problem.find("guess"), std::string::npos);
    EXPECT_EQ(other.Status().link, Link::Refused);
    EXPECT_TRUE(engine.stream.empty());
}

TEST_F(FakeStationTest, APowerCutOfTheEngineRewindsEveryReader) {
    one.Publish("1-1", "a");
    one.Publish("1-2", "b");
    EXPECT_EQ(two.TakeArrived().size(), 2u);
    // The stream shrinks to 1-1 while two has read up to sequence 2. The new 2-1 then takes the
    // lost event's sequence 2, so without a rewind it would pass for one already read. After the
    // rewind 1-1 is handed out a second time.
    engine.LoseTail(1);
    two.Publish("2-1", "c");
    const auto events = two.TakeArrived();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].sequence, 1u);
    EXPECT_EQ(events[1].id, "2-1");
    EXPECT_EQ(two.Status().rewinds, 1u);
    one.Publish("1-2", "b");  // what the stream lacks, sent again, is stored again
    EXPECT_EQ(engine.stream.back().id, "1-2");
}

TEST_F(FakeStationTest, ASharedTextReachesTheOtherConnectedPositionsOnly) {
    FakeStation three{clock, engine};
    three.Start({{"nats://127.0.0.1:4222"}, 3, "secret", "R1AA"});
    // Shared texts are not part of the stream: a position misses what is sent while it is cut off,
    // unlike events, which it catches up on.
    three.Cut(true);
    one.Share("spot a");
    EXPECT_TRUE(one.TakeShared().empty());
    EXPECT_TRUE(three.TakeShared().empty());
    const auto got = two.TakeShared();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].position, 1);
    EXPECT_EQ(got[0].text, "spot a");
    // Nothing waits for a position that was cut off.
    three.Cut(false);
    EXPECT_TRUE(three.TakeShared().empty());
}

}  // namespace
}  // namespace kelp::platform

// The station's merged log folded from its stream: each event id applied once, the place of a
// QSO kept across edits, deletes and undeletes, malformed and foreign events refused.
#include "rules/station_fold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp::rules {
namespace {

using link::QsoEventKind;

struct Step {
    int position;
    std::uint64_t number;
    QsoEventKind kind;
    const char* qsoId;
    const char* record;
};

// Builds the envelope id from the same position and number that go into the payload, so the two
// agree. The test of refused events starts from such an event and then spoils one side.
platform::StationEvent EventOf(const Step& s, std::uint64_t sequence) {
    link::QsoEvent e;
    e.station = "R1AA";
    e.position = s.position;
    e.number = s.number;
    e.kind = s.kind;
    e.qsoId = s.qsoId;
    e.record = s.record;
    return {sequence, link::QsoEventId(s.position, s.number), link::EncodeQsoEvent(e)};
}

// The fold's QSOs as "<position>:<record>" ("-" before a deleted one), in order.
std::vector<std::string> Shown(const StationFold& fold) {
    std::vector<std::string> shown;
    // Deleted QSOs stay in the list and are marked rather than skipped, so a test can see that the
    // place is still held.
    for (const StationQso& q : fold.qsos)
        shown.push_back((q.deleted ? "-" : "") + std::to_string(q.position) + ":" + q.record);
    return shown;
}

// The cases log kA at both position 1 and position 2 and expect two QSOs, so a QSO is identified
// by position and id together.
constexpr const char* kA = "00000000000a";
constexpr const char* kB = "00000000000b";

// Each case starts from an empty fold. A QSO's content follows its event numbers, not arrival:
// when number 2 brings a2 and number 1 brings a afterwards, a2 stays. Its place comes from
// whichever of its events arrived first.
TEST(StationFold, EventsAreAppliedOnceInTheStreamsOrder) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> shown;
    } cases[] = {
        {"two positions interleaved",
         {{1, 1, QsoEventKind::Logged, kA, "a"},
          {2, 1, QsoEventKind::Logged, kA, "x"},
          {1, 2, QsoEventKind::Logged, kB, "b"}},
         {"1:a", "2:x", "1:b"}},
        {"an edit keeps the place",
         {{1, 1, QsoEventKind::Logged, kA, "a"},
          {2, 1, QsoEventKind::Logged, kA, "x"},
          {1, 2, QsoEventKind::Replaced, kA, "a2"}},
         {"1:a2", "2:x"}},
        {"an undelete fills the same place again",
         {{1, 1, QsoEventKind::Logged, kA, "a"},
          {2, 1, QsoEventKind::Logged, kA, "x"},
          {1, 2, QsoEventKind::Deleted, kA, "a"},
          {1, 3, QsoEventKind::Undeleted, kA, "a"}},
         {"1:a", "2:x"}},
        {"a delete leaves the place empty",
         {{1, 1, QsoEventKind::Logged, kA, "a"}, {1, 2, QsoEventKind::Deleted, kA, "a"}},
         {"-1:a"}},
        {"an event sent twice is applied once, however far apart",
         {{1, 1, QsoEventKind::Logged, kA, "a"},
          {1, 2, QsoEventKind::Replaced, kA, "a2"},
          {1, 1, QsoEventKind::Logged, kA, "a"}},
         {"1:a2"}},
        {"an older event of a QSO after a newer one changes nothing",
         {{1, 2, QsoEventKind::Replaced, kA, "a2"}, {1, 1, QsoEventKind::Logged, kA, "a"}},
         {"1:a2"}},
        {"a QSO whose first event the stream lost still counts",
         {{1, 5, QsoEventKind::Replaced, kB, "b"}},
         {"1:b"}},
    };
    for (const auto& c : cases) {
        StationFold fold;
        fold.station = "R1AA";
        std::uint64_t sequence = 0;
        for (const Step& s : c.steps) {
            std::string reason;
            // Only a refusal fails here, since a resent or late event need not report Applied; the
            // list compared below shows the effect.
            EXPECT_NE(ApplyStationEvent(fold, EventOf(s, ++sequence), reason), FoldOutcome::Refused)
                << c.name << ": " << reason;
        }
        EXPECT_EQ(Shown(fold), c.shown) << c.name;
        // The sequence moves on even for an event that changes nothing: in the case of an event
        // sent twice, the third step adds nothing, yet lastSequence is 3.
        EXPECT_EQ(fold.lastSequence, sequence) << c.name;
    }
}

TEST(StationFold, ARepeatedIdIsToldApartAndTheHighestNumberKept) {
    StationFold fold;
    fold.station = "R1AA";
    std::string reason;
    const auto event = EventOf({3, 7, QsoEventKind::Logged, kA, "a"}, 1);
    EXPECT_EQ(ApplyStationEvent(fold, event, reason), FoldOutcome::Applied);
    EXPECT_EQ(ApplyStationEvent(fold, event, reason), FoldOutcome::Repeated);
    EXPECT_EQ(fold.highest[3], 7u);
    EXPECT_EQ(fold.changedFrom, 0u);
    // Setting this to the list's size marks the whole list as seen. The next QSO lands at index 1,
    // so changedFrom stays 1 and the QSO at index 0 counts as unchanged.
    fold.changedFrom = fold.qsos.size();
    ApplyStationEvent(fold, EventOf({3, 8, QsoEventKind::Logged, kB, "b"}, 2), reason);
    EXPECT_EQ(fold.changedFrom, 1u);  // only an append
    const StationQso* b = FindStationQso(fold, QsoKey(3, kB));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->record, "b");
    ClearFold(fold);
    EXPECT_TRUE(fold.qsos.empty());
    EXPECT_EQ(fold.station, "R1AA");
    // Applied rather than Repeated shows that clearing also forgets the event ids. The station is
    // kept, so the same event is accepted again without setting it up.
    EXPECT_EQ(ApplyStationEvent(fold, event, reason), FoldOutcome::Applied);
}

TEST(StationFold, ANewPeriodTakesItsPlaceInTheStreamOnceAfterEachQso) {
    StationFold fold;
    fold.station = "R1AA";
    const Step steps[] = {{1, 1, QsoEventKind::Period, "000000000000", "NEW"},
                          {1, 2, QsoEventKind::Logged, kA, "a"},
                          {2, 1, QsoEventKind::Logged, kB, "b"},
                          {1, 3, QsoEventKind::Period, kA, "NEW"},
                          {1, 4, QsoEventKind::Period, kA, "NEW"}};  // sent again after a crash
    std::uint64_t sequence = 0;
    for (const Step& s : steps) {
        std::string reason;
        EXPECT_EQ(ApplyStationEvent(fold, EventOf(s, ++sequence), reason), FoldOutcome::Applied)
            << reason;
    }
    // Each entry is the number of QSOs folded before the period: 0 at first, then 2, because b had
    // arrived too, although the later period names kA. The fifth event has a new number, so it is
    // Applied and raises highest to 4, but it adds no third entry.
    EXPECT_EQ(fold.periods, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(Shown(fold), (std::vector<std::string>{"1:a", "2:b"}));
    EXPECT_EQ(fold.highest[1], 4u);
}

TEST(StationFold, MalformedForeignAndMisnamedEventsChangeNothing) {
    StationFold fold;
    fold.station = "R1AA";
    auto foreign = EventOf({1, 1, QsoEventKind::Logged, kA, "a"}, 1);
    foreign.payload.replace(foreign.payload.find("R1AA"), 4, "UA9X");
    auto misnamed = EventOf({1, 2, QsoEventKind::Logged, kA, "a"}, 2);
    // The payload still says position 1, number 2, so the id no longer matches it.
    misnamed.id = "2-2";
    const struct {
        platform::StationEvent event;
        const char* reason;
    } cases[] = {{{3, "1-3", "garbage"}, "not a KELP event"},
                 {foreign, "of another station"},
                 {misnamed, "sent as 2-2"}};
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(ApplyStationEvent(fold, c.event, reason), FoldOutcome::Refused);
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_TRUE(fold.qsos.empty());
    // A refused event's id is not remembered, so it cannot make a later good event with that id
    // look repeated.
    EXPECT_TRUE(fold.applied.empty());
}

}  // namespace
}  // namespace kelp::rules

// Where late keyed edges land: each aims at its own place in the schedule; only the end of an
// element that began late waits for the element's full length; a late PTT moves the schedule.
#include "link/edge_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kelp::link {
namespace {

using namespace ::kelp::platform;

enum Kind { kPtt, kDown, kUp };  // PTT rises from idle; the key goes down; the key goes up

struct Step {
    std::int64_t idealUs;
    Kind kind;
    std::int64_t readyUs;  // the earliest the edge can be applied (a late wake-up)
    std::int64_t expectUs;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(EdgeScheduleTest, LateEdgesAreMadeUpWithoutShorteningAnElement) {
    const Case cases[] = {
        {"on time", {{0, kDown, 0, 0}, {100, kUp, 0, 100}, {200, kDown, 0, 200}}},
        // A late key-down keeps its element whole; the gap after it is shorter and the next
        // key-down is on its place again.
        {"late key-down", {{0, kDown, 30, 30}, {100, kUp, 0, 130}, {200, kDown, 0, 200}}},
        // A late key-up is made up at the next key-down.
        {"late key-up", {{0, kDown, 0, 0}, {100, kUp, 140, 140}, {200, kDown, 0, 200}}},
        // So late that the next key-down is already due: the gap goes, the element stays.
        {"very late key-down",
         {{0, kDown, 150, 150}, {100, kUp, 0, 250}, {200, kDown, 0, 250}, {300, kUp, 0, 350}}},
        // PTT rising late moves the whole message: the PTT delay and every element stay.
        {"late PTT",
         {{0, kPtt, 20, 20}, {25, kDown, 0, 45}, {125, kUp, 0, 145}, {225, kDown, 0, 245}}},
        // The next message (PTT from idle again) starts its own schedule.
        {"two messages",
         {{0, kPtt, 20, 20},
          {25, kDown, 0, 45},
          {125, kUp, 0, 145},
          {500, kPtt, 0, 500},
          {525, kDown, 0, 525}}},
    };
    for (const auto& c : cases) {
        EdgeSchedule schedule;
        std::int64_t previous = 0;  // edges are applied one after the other
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            KeyEdge edge;
            edge.atUs = s.idealUs;
            edge.keyDown = s.kind == kDown;
            edge.pttRises = s.kind == kPtt;
            const std::int64_t at = std::max({schedule.AimFor(edge), s.readyUs, previous});
            previous = at;
            EXPECT_EQ(at, s.expectUs) << c.name << ", edge " << i;
            schedule.Applied(edge, at);
        }
    }
}

}  // namespace
}  // namespace kelp::link

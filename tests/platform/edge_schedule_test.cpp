// Where late keyed edges land: each aims at its own place in the schedule; only the end of an
// element that began late waits for the element's full length.
#include "platform/edge_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kelp::platform {
namespace {

struct Step {
    std::int64_t idealUs;
    bool keyDown;
    std::int64_t readyUs;  // the earliest the edge can be applied (a late wake-up)
    std::int64_t expectUs;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(EdgeScheduleTest, LateEdgesAreMadeUpWithoutShorteningAnElement) {
    const Case cases[] = {
        {"on time", {{0, true, 0, 0}, {100, false, 0, 100}, {200, true, 0, 200}}},
        // A late key-down keeps its element whole; the gap after it is shorter and the next
        // key-down is on its place again.
        {"late key-down", {{0, true, 30, 30}, {100, false, 0, 130}, {200, true, 0, 200}}},
        // A late key-up is made up at the next key-down.
        {"late key-up", {{0, true, 0, 0}, {100, false, 140, 140}, {200, true, 0, 200}}},
        // So late that the next key-down is already due: the gap goes, the element stays.
        {"very late key-down",
         {{0, true, 150, 150}, {100, false, 0, 250}, {200, true, 0, 250}, {300, false, 0, 350}}},
        // PTT edges (no key) simply aim at their place.
        {"line edges", {{0, false, 20, 20}, {25, true, 0, 25}, {125, false, 0, 125}}},
    };
    for (const auto& c : cases) {
        EdgeSchedule schedule;
        std::int64_t previous = 0;  // edges are applied one after the other
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            KeyEdge edge;
            edge.atUs = s.idealUs;
            edge.keyDown = s.keyDown;
            const std::int64_t at = std::max({schedule.AimFor(edge), s.readyUs, previous});
            previous = at;
            EXPECT_EQ(at, s.expectUs) << c.name << ", edge " << i;
            schedule.Applied(edge, at);
        }
    }
}

}  // namespace
}  // namespace kelp::platform

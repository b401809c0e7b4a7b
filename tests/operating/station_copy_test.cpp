// The station's stream kept beside the log: every event as it arrived, the copy written anew
// when the stream is read again from its start, and never a copy with a hole.
#include "log/station_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operating/station_fixture.h"

namespace kelp::testing {
namespace {

std::string CopyOf(Position& at) {
    return at.t.fake.ReadFile(log::StationCopyName(at.p()));
}

std::string StreamText(const FakeStationEngine& engine) {
    std::string text;
    for (const auto& event : engine.stream) text += log::StationCopyLine(event);
    return text;
}

TEST_F(Station, TheCopyHoldsTheStreamAsItArrivedAndIsWrittenAnewAfterARewind) {
    At(1).LogLive("RA3DA", "3005");
    At(2).LogLive("RA1AA", "1002");
    Run();
    At(1).LogLive("RA4FA", "3010");
    Run();
    ASSERT_EQ(engine.stream.size(), 3u);
    for (int n = 1; n <= 2; ++n) EXPECT_EQ(CopyOf(At(n)), StreamText(engine)) << n;
    EXPECT_EQ(CopyOf(At(1)).substr(0, 4), "1 1-");

    engine.LoseTail(2);  // the engine lost its last writes: the positions send them again
    Run();
    ASSERT_EQ(engine.stream.size(), 3u);
    for (int n = 1; n <= 2; ++n) EXPECT_EQ(CopyOf(At(n)), StreamText(engine)) << n;

    // A new run reads the stream from its start: the copy is not doubled.
    At(2).Restart();
    Run();
    EXPECT_EQ(CopyOf(At(2)), StreamText(engine));
}

TEST_F(Station, AFailedWriteLeavesNoCopyUntilTheStreamIsReadAgain) {
    At(1).LogLive("RA3DA", "3005");
    Run();
    At(2).t.fake.files->Fail("Append", 28 /* ENOSPC */);
    At(1).LogLive("RA1AA", "1002");
    Run();
    EXPECT_FALSE(At(2).t.fake.files->Exists(log::StationCopyName(At(2).p())));
    At(2).t.fake.files->Heal();
    At(1).LogLive("RA4FA", "3010");
    Run();  // still none: the copy would lack the event it could not keep
    EXPECT_FALSE(At(2).t.fake.files->Exists(log::StationCopyName(At(2).p())));
    At(2).Restart();
    Run();
    EXPECT_EQ(CopyOf(At(2)), StreamText(engine));
}

TEST(StationCopy, LinesReadBackAndWhatIsNoEventIsLeftOut) {
    const std::vector<platform::StationEvent> events = {
        {1, "1-1", "KELP1|UA3DX|1|1|logged|0123456789ab|x|"},
        {2, "id with\nbreak", "two\r\nlines \xD0\x90"},
        {3, "", ""},
    };
    std::string text;
    for (const auto& event : events) text += log::StationCopyLine(event);
    EXPECT_EQ(text,
              "1 1-1 KELP1|UA3DX|1|1|logged|0123456789ab|x|\n"
              "2 id?with?break two??lines ??\n"
              "3 ? \n");
    const auto back = log::ReadStationCopy(text + "junk line\n\n7 9-9\n4 1-2 cut sh");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].sequence, 1u);
    EXPECT_EQ(back[0].id, "1-1");
    EXPECT_EQ(back[0].payload, events[0].payload);
    EXPECT_EQ(back[1].id, "id?with?break");
    EXPECT_EQ(back[1].payload, "two??lines ??");
    EXPECT_EQ(back[2].payload, "");
}

TEST(StationCopy, NoCopyWithoutAStationSection) {
    Contest c({}, 1);
    c.LogLive("RA3DA", "3005");
    operating::StationTick(c.t.p());
    EXPECT_FALSE(c.t.fake.files->Exists(log::StationCopyName(c.t.p())));
}

}  // namespace
}  // namespace kelp::testing

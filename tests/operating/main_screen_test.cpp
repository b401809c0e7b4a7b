#include "operating/main_screen.h"

#include <gtest/gtest.h>

#include "operating/main_loop.h"
#include "support/harness.h"
#include "ui/screen.h"

namespace kelp::testing {
namespace {

TEST(MainScreen, StartsOnTheMainScreenWithTitleFramesAndStatusLine) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3DX";
    // The setup screens: the station (call kept), a new log ("Y"), the own zone and the
    // missing Points.lst ("Y"), entry and power, name, e-mail, address (one line), logging
    // mode; then the mode and sent-number prompts.
    t.keys().Key(keys::kEnter).Type("Y").Key(keys::kEnter).Type("Y");
    t.keys().Key(keys::kEnter).Key(keys::kEnter);
    t.keys().Type("Ann").Key(keys::kEnter).Key(keys::kEnter);
    t.keys().Type("X").Key(keys::kEnter).Key(keys::kEnter).Key(keys::kEnter);
    t.keys().Key(keys::kEnter).Key(keys::kEnter);
    EXPECT_EQ(RunScenario(t), -1);
    EXPECT_EQ(t.Text(25, 1, 29), "THE GRAND KELP CUP CW CONTEST");
    EXPECT_EQ(t.Fg(25, 1), 11);
    EXPECT_EQ(t.Text(68, 1, 12), "Alt+H = HELP");
    EXPECT_EQ(t.Fg(68, 1), 7);
    // The band table frame and its headers.
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(23, 2)), 201);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(54, 2)), 184);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(23, 11)), 186);
    // Row 12 is shared: the log frame's top line covers the band frame's bottom line.
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(23, 12)), 205);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(2, 12)), 201);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(54, 12)), 184);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(54, 22)), 217);
    EXPECT_EQ(t.Text(25, 3, 29), "Band QSOs  QSO  QRA  ZONE OBL");
    EXPECT_EQ(t.Text(36, 4, 18), "pts  pts  pts  pts");
    EXPECT_EQ(t.Text(25, 5, 3), "1.8");
    EXPECT_EQ(t.Text(25, 10, 3), "28 ");
    EXPECT_EQ(t.Text(24, 11, 6), " Sum  ");
    EXPECT_EQ(t.Bg(24, 11), 7);
    EXPECT_EQ(t.Fg(25, 11), 1);
    // Rate labels in OPERATING mode, the log frame, its header and the own call.
    EXPECT_EQ(t.Text(14, 2, 5), "Rate:");
    EXPECT_EQ(t.Text(14, 3, 9), "QSOs/Hour");
    EXPECT_EQ(t.Text(4, 13, 50), "Mc  Md  UT      Station    Sent  Rec  QSO St Zn Ob");
    EXPECT_EQ(t.Text(7, 12, 12), " UA3DX log: ");
    EXPECT_EQ(t.Bg(30, 15), 1);
    // The three-stripe block.
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(1, 1)), 219);
    EXPECT_EQ(t.Fg(12, 1), 15);
    EXPECT_EQ(t.Fg(12, 2), 9);
    EXPECT_EQ(t.Fg(12, 3), 12);
    // The status line: band, mode and the clock's colons.
    EXPECT_EQ(t.Text(3, 21, 14), " 14  SB   :  :");
    EXPECT_EQ(t.screen().CharAt(13, 21), ':');
    EXPECT_EQ(t.screen().CharAt(16, 21), ':');
    EXPECT_EQ(t.Bg(3, 21), 7);
    EXPECT_EQ(t.Fg(4, 21), 1);
}

TEST(MainScreen, WritelogModeLabelsAndLongTitle) {
    TestProgram t;
    t.p().setup.ContestTitle = std::string(64, 'T');
    operating::DrawMainScreen(t.p(), std::string(70, 'X'), ui::kWritelog);
    // Cut where the screen ends: column 80.
    EXPECT_EQ(t.Text(25, 1, 43), std::string(43, 'X'));
    EXPECT_EQ(t.Text(68, 1, 12), "Alt+H = HELP");
    EXPECT_EQ(t.Text(14, 2, 8), "WRITELOG");
    EXPECT_EQ(t.Text(14, 3, 6), "  mode");
    EXPECT_EQ(t.Fg(14, 2), 15);
}

TEST(ScreenPrimitives, FrameWithAdjacentCornersHasNoLineBetween) {
    TestProgram t;
    ui::ScreenBox(t.p(), 1, 1, 80, 25, 0, 7);
    ui::DrawFrame(t.p(), 3, 3, 4, 5, 7);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(3, 3)), 201);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(4, 3)), 184);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(3, 4)), 186);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(4, 4)), 179);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(4, 5)), 217);
}

TEST(ScreenPrimitives, FunctionKeyBarBoxesAndLabels) {
    TestProgram t;
    ui::DrawFunctionKeyBar(t.p(), true);
    // The key names sit in the top line of each box, the labels inside.
    // Neighbouring boxes share a column: F2's box starts where F1's ends.
    EXPECT_EQ(t.Text(9, 23, 6),
              "\xD5"
              "F1\xCD\xCD\xD5");
    EXPECT_EQ(t.Text(9, 24, 6),
              "\xB3"
              "BCEM\xB3");
    EXPECT_EQ(t.Text(59, 23, 3), "F10");
    EXPECT_EQ(t.Text(59, 24, 4), "AUTO");
    EXPECT_EQ(t.Text(3, 23, 3), "Esc");
    EXPECT_EQ(t.Text(3, 24, 4), "STOP");
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(65, 23)), 213);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(74, 25)), 217);
    EXPECT_EQ(t.Fg(10, 24), 3);
}

TEST(ScreenPrimitives, AlarmBeepPatternAndAltXWhileWaiting) {
    TestProgram t;
    t.keys().Type("A");
    EXPECT_FALSE(CatchExit([&] { ui::AlarmBeep(t.p(), true); }).exited);
    const auto& ev = t.fake.speaker.events;
    ASSERT_EQ(ev.size(), 12u);
    const int lengths[] = {30, 30, 90, 90, 30, 30};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ev[2 * i].hz, 540);
        EXPECT_EQ((ev[2 * i + 1].us - ev[2 * i].us) / 1000, lengths[i]);
    }
    t.keys().Extended(keys::kAltX);
    auto r = CatchExit([&] { ui::AlarmBeep(t.p(), true); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
}

TEST(CheckMemory, StopsBelowTheReserveAndPassesAtIt) {
    TestProgram t;
    t.fake.memory.freeBytes = 63999;
    t.keys().SetHorizonMs(10000);
    auto r = CatchExit([&] { operating::CheckMemory(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(t.fake.speaker.events.at(0).hz, 880);
    EXPECT_GE(t.fake.clock.MonotonicMs(), 3100);

    TestProgram u;
    u.fake.memory.freeBytes = 64000;
    EXPECT_FALSE(CatchExit([&] { operating::CheckMemory(u.p()); }).exited);
    EXPECT_EQ(u.p().console.QsoCapacity, 0u);
}

}  // namespace
}  // namespace kelp::testing

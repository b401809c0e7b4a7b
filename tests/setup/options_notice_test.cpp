// The start-up notice naming the Options.ini settings that were not taken.
#include "setup/options_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace kelp::testing {
namespace {

// Runs the notice with no key to answer it, so the box is still on the screen.
void ShowUnanswered(TestProgram& t) {
    // Running out of scripted keys throws ScriptEnded, which also proves that the notice waits.
    EXPECT_THROW(setup::ShowOptionProblems(t.p()), ScriptEnded);
}

TEST(OptionProblems, EachProblemIsNamedInTheBoxUntilAKey) {
    TestProgram t;
    t.p().options = link::ParseOptions("[rig]\npoll_ms = fast\n[radio]\nx = 1\n");
    ShowUnanswered(t);
    EXPECT_EQ(t.Text(5, 6, 51), "SETTINGS NOT TAKEN (the defaults are used instead):") << t.Dump();
    EXPECT_EQ(t.Text(5, 7, 53), "Options.ini line 2: [rig] poll_ms: a number 50..10000");
    EXPECT_EQ(t.Text(5, 8, 65),
              "Options.ini line 3: unknown section [radio]: its keys are ignored");
    EXPECT_EQ(t.Text(5, 10, 48), " OK ?    Any key to continue, \"Alt+X\" to EXIT...");
    EXPECT_EQ(t.Fg(5, 7), 15);
    EXPECT_EQ(t.Bg(5, 7), 0);

    // A second program takes the same problems with one key ready. Row 7 held the first problem
    // above, so a blank row there means the box has gone.
    TestProgram answered;
    answered.p().options = t.p().options;
    answered.keys().Type("A");
    setup::ShowOptionProblems(answered.p());
    EXPECT_EQ(answered.Row(7), std::string(80, ' ')) << "the box is cleared once answered";
}

TEST(OptionProblems, NoProblemsDrawNothingAndWaitForNoKey) {
    TestProgram t;
    t.p().options = link::ParseOptions("[rig]\nmodel = 1\n");
    // No key is scripted, so a wait here would throw ScriptEnded and fail the test.
    setup::ShowOptionProblems(t.p());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
}

TEST(OptionProblems, ManyProblemsShowTenAndCountTheRest) {
    TestProgram t;
    std::string text = "[calls]\n";
    for (int i = 0; i < 12; ++i) text += "key" + std::to_string(i) + " = 1\n";
    t.p().options = link::ParseOptions(text);
    ShowUnanswered(t);
    EXPECT_EQ(t.Text(5, 16, 48), "Options.ini line 11: unknown key key9 in [calls]");
    EXPECT_EQ(t.Text(5, 17, 16), "... and 2 more  ");
}

TEST(OptionProblems, AltXEndsTheProgram) {
    TestProgram t;
    t.p().options = link::ParseOptions("[radio]\nx = 1\n");
    t.keys().Extended(keys::kAltX);
    ExitResult result = CatchExit([&] { setup::ShowOptionProblems(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
}

TEST(OptionProblems, TheProgramShowsThemAtStartUp) {
    TestProgram t;
    t.fake.WriteFile("Options.ini", "[sidetone]\npitch = 5\n");
    // With no key scripted the run stops at the notice and returns -1 instead of an exit code, so
    // the box is still on the screen.
    EXPECT_EQ(RunScenario(t), -1);
    EXPECT_EQ(t.Text(5, 7, 56), "Options.ini line 2: [sidetone] pitch: a number 200..2000")
        << t.Dump();
}

}  // namespace
}  // namespace kelp::testing

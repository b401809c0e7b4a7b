/*
 * Checks the text screen held in memory, whose windows wrap, scroll and colour text as DOS ones
 * do, and two text helpers. Window takes absolute corners counted from 1, while GotoXY and WhereX
 * count from the window's own corner.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/bounded_text.h"
#include "platform/platform.h"

namespace kelp::platform {
namespace {

// The window is five columns by two rows, so F and G wrap to row 6. Column 15 lies just outside
// and must keep its blank and its black background.
TEST(TextScreen, WritesInsideTheWindowWithItsColours) {
    TextScreen s;
    s.Window(10, 5, 14, 6);
    s.TextBackground(1);
    s.TextColor(14);
    s.ClrScr();
    s.Write("ABCDEFG");
    EXPECT_EQ(s.Text(10, 5, 5), "ABCDE");
    EXPECT_EQ(s.Text(10, 6, 5), "FG   ");
    EXPECT_EQ(s.ForegroundAt(10, 5), 14);
    EXPECT_EQ(s.BackgroundAt(14, 6), 1);
    EXPECT_EQ(s.CharAt(15, 5), ' ');
    EXPECT_EQ(s.BackgroundAt(15, 5), 0);
}

TEST(TextScreen, LineBreakOnTheLastRowScrollsTheWindow) {
    TextScreen s;
    s.Window(29, 14, 33, 15);
    s.Write("   1\r\n");
    s.Write("   2\r\n");
    EXPECT_EQ(s.Text(29, 14, 5), "   2 ");
    EXPECT_EQ(s.Text(29, 15, 5), "     ");
}

// Writing f into the last cell scrolls at once: "def" moves up to row 1 and the cursor stays on
// row 2.
TEST(TextScreen, FullRowsWrapWithoutScrollingUntilTheEnd) {
    TextScreen s;
    s.Window(1, 1, 3, 2);
    s.Write("abcdef");  // the last cell scrolls, as a DOS window does
    EXPECT_EQ(s.Text(1, 1, 3), "def");
    EXPECT_EQ(s.WhereY(), 2);
}

TEST(TextScreen, GotoOutsideTheWindowIsIgnored) {
    TextScreen s;
    s.Window(5, 5, 10, 5);
    s.GotoXY(3, 1);
    s.GotoXY(7, 1);
    EXPECT_EQ(s.WhereX(), 3);
    // Column 3 of a window that starts at 5 is screen column 5 + 3 - 1 = 7.
    EXPECT_EQ(s.CursorColumn(), 7);
}

TEST(BoundedText, AssignKeepsFirstBytesAndInsertDropsTheLast) {
    BoundedText<5> t = "1234567";
    EXPECT_EQ(t, "12345");
    t.Insert(0, 'X');
    EXPECT_EQ(t, "X1234");
    t.Erase(4);
    EXPECT_EQ(t, "X123");
    // A position past the end appends.
    t.Insert(9, 'Z');
    EXPECT_EQ(t, "X123Z");
    // PadTo sets the exact length, so it cuts as well as fills.
    t.PadTo(3);
    EXPECT_EQ(t, "X12");
    t.PadTo(5);
    EXPECT_EQ(t, "X12  ");
}

TEST(SplitLines, AcceptsEveryLineEnd) {
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A blank line counts, but the final line end does not start another one.
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
}

}  // namespace
}  // namespace kelp::platform

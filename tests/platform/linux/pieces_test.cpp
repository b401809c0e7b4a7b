// The terminal layer's pure pieces: characters, colours, the size request, meminfo, UTC.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <map>

#include "platform/linux/clock.h"
#include "platform/linux/code_page.h"
#include "platform/linux/colours.h"
#include "platform/linux/memory.h"
#include "platform/linux/silent.h"
#include "platform/linux/terminal.h"

namespace kelp::platform::linux_platform {
namespace {

TEST(GlyphOf, TheCharactersTheScreenUses) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    // Capitals run on from 128 as U+0410 and up, so 159 is U+042F, but the small letters are
    // split: 160..175, then 224..239, with line drawing between. Bytes 0 and 255 both show as a
    // space.
    const Case cases[] = {
        {'A', U'A'},      {' ', U' '},      {'~', U'~'},      {0, U' '},        {24, U'\u2191'},
        {25, U'\u2193'},  {127, U'\u2302'}, {128, U'\u0410'}, {159, U'\u042F'}, {160, U'\u0430'},
        {175, U'\u043F'}, {176, U'\u2591'}, {179, U'\u2502'}, {184, U'\u2555'}, {186, U'\u2551'},
        {192, U'\u2514'}, {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'}, {211, U'\u2559'},
        {213, U'\u2552'}, {217, U'\u2518'}, {219, U'\u2588'}, {223, U'\u2580'}, {224, U'\u0440'},
        {239, U'\u044F'}, {240, U'\u0401'}, {241, U'\u0451'}, {255, U' '},
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphOf(c.byte), c.glyph) << int(c.byte);
}

TEST(GlyphOf, EveryByteIsOnePrintableCell) {
    // A control character or a double-width glyph would shift the rest of the row.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // The counter is an int because a std::uint8_t would wrap at 255 and the loop would never end.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = GlyphOf(static_cast<std::uint8_t>(byte));
        EXPECT_GE(glyph, U' ') << byte;
        // wcwidth answers by the current LC_CTYPE, and without a UTF-8 locale the non-ASCII glyphs
        // would not count as one column.
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1) << byte;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, "C");
}

TEST(ByteOfTyped, CyrillicLettersRoundTrip) {
    // With the line drawing skipped this covers 128..175 and 224..241, the Cyrillic letters.
    for (int byte = 128; byte <= 241; ++byte) {
        if (byte >= 176 && byte <= 223) continue;  // line drawing is not typed
        auto typed = ByteOfTyped(GlyphOf(static_cast<std::uint8_t>(byte)));
        // The result is optional and must be checked before it is dereferenced below.
        ASSERT_TRUE(typed) << byte;
        EXPECT_EQ(*typed, byte);
    }
    // This is the glyph of byte 201: a character the screen can show need not be one that can be
    // typed.
    EXPECT_FALSE(ByteOfTyped(U'\u2554'));
    EXPECT_FALSE(ByteOfTyped(U'\u0404'));  // not among the letters the name accepts
    EXPECT_EQ(ByteOfTyped(U'z'), 'z');
}

TEST(Colours, DosOrderMapsToCursesOrder) {
    // DOS has blue in bit 0 and red in bit 2, curses the other way round, so those two bits swap
    // while green and the bright bit stay. Colour 6 (110) becomes 3 (011), and 12 (1100) becomes 9
    // (1001).
    const int want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(CursesColour(c), want[c]) << c;
}

// The arguments are whether there are colours, how many, and how many pairs. Sixteen foregrounds
// on eight backgrounds take 128 pairs besides pair 0, so 128 in all is one short. Eight by eight
// takes 64, which fits a 64-pair terminal just when pair 0 serves as one of them.
TEST(Colours, ModeFollowsWhatTheTerminalOffers) {
    EXPECT_EQ(ChooseColourMode(true, 256, 65536), ColourMode::kSixteen);
    EXPECT_EQ(ChooseColourMode(true, 16, 256), ColourMode::kSixteen);
    EXPECT_EQ(ChooseColourMode(true, 16, 128), ColourMode::kEight);  // pair 0 is not ours
    EXPECT_EQ(ChooseColourMode(true, 256, 100), ColourMode::kEight);
    EXPECT_EQ(ChooseColourMode(true, 8, 64), ColourMode::kEightShared);  // the Linux console
    EXPECT_EQ(ChooseColourMode(true, 8, 63), ColourMode::kNone);
    EXPECT_EQ(ChooseColourMode(false, 256, 65536), ColourMode::kNone);
}

TEST(Colours, EveryCellGetsAPairThatShowsItsColours) {
    for (ColourMode mode : {ColourMode::kSixteen, ColourMode::kEight, ColourMode::kEightShared}) {
        // Pair 0 is the terminal's own colours: only the shared mode may use it, as light grey
        // on black.
        std::map<int, PairColours> pairs;
        if (mode == ColourMode::kEightShared) pairs[0] = {0, 7, 0};
        // The limit is exclusive: pairs 1..128, 1..64, or 1..63 with pair 0 as the sixty-fourth.
        const int limit = mode == ColourMode::kSixteen ? 129 : mode == ColourMode::kEight ? 65 : 64;
        for (const PairColours& pair : ColourPairs(mode)) {
            // A failed emplace means that two entries claim the same pair number.
            EXPECT_TRUE(pairs.emplace(pair.pair, pair).second) << pair.pair;
            EXPECT_GT(pair.pair, 0);
            EXPECT_LT(pair.pair, limit);
        }
        // The low four bits are the foreground and the next three the background, so 0x17 is 7 on
        // 1. Attributes with bit 7 set are not tried.
        for (int attr = 0; attr < 128; ++attr) {
            const CellStyle style = StyleOf(static_cast<std::uint8_t>(attr), mode);
            // This has to come before the lookup, since operator[] would quietly add an empty pair
            // for a missing number.
            ASSERT_TRUE(pairs.count(style.pair)) << attr;
            const PairColours& pair = pairs[style.pair];
            const int fg = attr & 15, bg = attr >> 4;
            EXPECT_EQ(pair.background, CursesColour(bg)) << attr;
            if (mode == ColourMode::kSixteen) {
                EXPECT_EQ(pair.foreground, CursesColour(fg)) << attr;
                EXPECT_FALSE(style.bold);
            } else {
                // With eight colours the bright half is shown by bold: 14 becomes DOS colour 6,
                // curses 3, in bold.
                EXPECT_EQ(pair.foreground, CursesColour(fg & 7)) << attr;
                EXPECT_EQ(style.bold, fg >= 8) << attr;
            }
        }
    }
}

TEST(Colours, WithoutColoursLightBackgroundsShowReversed) {
    EXPECT_FALSE(StyleOf(0x17, ColourMode::kNone).reverse);  // light grey on blue
    EXPECT_TRUE(StyleOf(0x71, ColourMode::kNone).reverse);   // the status line
    EXPECT_TRUE(StyleOf(0x4E, ColourMode::kNone).reverse);   // yellow on red
    EXPECT_TRUE(StyleOf(0x0F, ColourMode::kNone).bold);
}

TEST(EnlargeRequest, NamesTheSizesAndFitsTheWidth) {
    EXPECT_EQ(EnlargeRequest(70, 20), "Please enlarge the terminal to 80 x 25 (now 70 x 20)");
    // A terminal narrower than the text gets its first columns, here ten characters.
    EXPECT_EQ(EnlargeRequest(10, 5), "Please enl");
}

TEST(ParseMemAvailable, ReadsTheLineInBytes) {
    const char* meminfo =
        "MemTotal:       16318256 kB\n"
        "MemFree:          523040 kB\n"
        "MemAvailable:    9876543 kB\n"
        "Buffers:          102400 kB\n";
    // The product, about 10.1 billion, does not fit 32 bits, so the multiplication is done in 64.
    EXPECT_EQ(ParseMemAvailable(meminfo), std::uint64_t{9876543} * 1024);
    EXPECT_EQ(ParseMemAvailable("MemAvailable: 62 kB"), 62u * 1024);     // last line, no newline
    EXPECT_FALSE(ParseMemAvailable("MemTotal: 1 kB\nMemFree: 2 kB\n"));  // old kernels
    EXPECT_FALSE(ParseMemAvailable("MemAvailable:   kB\n"));
    EXPECT_FALSE(ParseMemAvailable(""));
}

TEST(UtcOf, IsUniversalTimeWhateverTheZone) {
    // A zone far from UTC makes a conversion by local time give a different answer.
    setenv("TZ", "Asia/Vladivostok", 1);
    tzset();
    // Two seconds before midnight, a zone shift eastwards would change the day as well as the
    // hour.
    const DateTime t = UtcOf(1012694400 + 3600 * 23 + 60 * 59 + 58);  // 2002-02-03 23:59:58 UTC
    EXPECT_EQ(t.year, 2002);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 3);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 58);
    // The zone is process-wide too, so it is dropped and read again before other tests run.
    unsetenv("TZ");
    tzset();
}

TEST(NoPort, OpenFailsWithAReason) {
    NoPort port;
    std::string error;
    EXPECT_FALSE(port.Open(1, error));
    EXPECT_EQ(error, "no keying port");
}

}  // namespace
}  // namespace kelp::platform::linux_platform

// Band and mode names and the reader of a band column.
#include "rules/bands.h"

#include <gtest/gtest.h>

namespace kelp::rules {
namespace {

TEST(BandOfText, OwnNamesMetreNamesAndTheDefault) {
    struct Case {
        std::string_view text;
        int band;
    } cases[] = {{"1.8", 1}, {"160", 1},  {"3.5", 2}, {"80 ", 2}, {"7  ", 3}, {"7.0", 3},
                 {"40", 3},  {"14 ", 4},  {"20", 4},  {"21 ", 5}, {"15", 5},  {"28 ", 6},
                 {"10", 6},  {"10 ", 6},  {"", 1},    {"   ", 1}, {"XX", 1},  {"1", 1},
                 {"2", 1},   {"1000", 6}, {"5", 1},   {"  7", 1}};
    for (const Case& c : cases) EXPECT_EQ(c.band, BandOfText(c.text)) << "'" << c.text << "'";
}

}  // namespace
}  // namespace kelp::rules

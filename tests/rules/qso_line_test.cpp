// The QSO line and the QSO list record: columns, the one-digit points shift, reading a record.
#include "rules/qso_line.h"

#include <gtest/gtest.h>

#include <array>

namespace kelp::rules {
namespace {

using Points = std::array<BoundedText<2>, 4>;

// The result keeps a pointer to the caller's points and copies nothing, so the array must outlive
// it; pass a named local, not a temporary. The call is already padded to 10 and both exchanges to
// 5.
QsoFields Fields(const Points& points, int band = 4) {
    QsoFields f;
    f.date = "FEB.02.2002";
    f.band = band;
    f.mode = "CW";
    f.hour = "12";
    f.minute = "34";
    f.call = "UA3ABC    ";
    f.sent = "2001 ";
    f.received = "3005 ";
    f.points = &points;
    return f;
}

TEST(QsoLine, TwoDigitPointsFillSeventyOneColumns) {
    const Points points{"12", "10", "50", "MA"};
    //                    1         2         3         4         5         6         7
    //           12345678901234567890123456789012345678901234567890123456789012345678901
    EXPECT_EQ("FEB.02.2002  14   CW  12:34  UA3ABC     2001   3005      12  10  50  MA",
              BuildQsoLine(Fields(points)));
}

// A one-digit points text is written without padding, so everything behind it moves left: "10"
// starts at column 61 where two digits put it at 62, and the line has 70 columns.
TEST(QsoLine, OneDigitPointsShortenTheLineByOne) {
    const Points points{"5", "10", "50", "MA"};
    const std::string line = BuildQsoLine(Fields(points, 3));
    ASSERT_EQ(70u, line.size());
    // The band name is padded to three, so "7" takes as much room as "1.8" and only the points can
    // shift the line.
    EXPECT_EQ("7  ", line.substr(13, 3));
    EXPECT_EQ("10", line.substr(60, 2));  // column 61
    EXPECT_EQ("50", line.substr(64, 2));  // column 65
    EXPECT_EQ("MA", line.substr(68, 2));  // column 69
}

// " 0" already has two characters, so nothing shifts. The 12 blanks behind it are three gaps of
// two and three empty awards of two: 57 + 2 + 12 = 71.
TEST(QsoLine, NoAwardsLeaveBlankColumnsToTheEnd) {
    const Points points{" 0", "  ", "  ", "  "};
    const std::string line = BuildQsoLine(Fields(points));
    ASSERT_EQ(71u, line.size());
    EXPECT_EQ(" 0" + std::string(12, ' '), line.substr(57));
}

TEST(QsoLine, ShortFieldsArePaddedSoTheColumnsHold) {
    const Points points{" -", "  ", "  ", "  "};
    QsoFields f = Fields(points, 1);
    f.call = "K1A";
    f.sent = "2";
    f.received = "?";
    const std::string line = BuildQsoLine(f);
    EXPECT_EQ("1.8", line.substr(13, 3));
    EXPECT_EQ("K1A       ", line.substr(29, 10));
    EXPECT_EQ("2    ", line.substr(40, 5));
    EXPECT_EQ("?    ", line.substr(47, 5));
    EXPECT_EQ(" -", line.substr(57, 2));
}

// The band follows the date with no gap, so "FEB.0214 " is FEB.02 and then "14 ". The other fields
// are one blank apart.
TEST(QsoRecord, BuiltInItsFiftyThreeColumns) {
    const Points points{"12", "10", "50", "MA"};
    QsoFields f = Fields(points);
    f.date = "FEB.02";
    //                 1         2         3         4         5
    //        12345678901234567890123456789012345678901234567890123
    EXPECT_EQ("FEB.0214  CW 12:34 UA3ABC     2001  3005  12 10 50 MA", BuildQsoRecord(f));
    const Points five{"5", "10", "50", "MA"};
    // The fields see the new array through the pointer; the record becomes 52 columns long.
    f.points = &five;
    EXPECT_EQ("FEB.0214  CW 12:34 UA3ABC     2001  3005  5 10 50 MA", BuildQsoRecord(f));
}

// The band text "20" reads as band 4, just as "14" does. The points are the single digit at column
// 43, so the awards must be read one column further left: "10" at 45, and "TO" at 51.
TEST(QsoRecord, ReadBackAtItsColumns) {
    const std::string record = "MAR.1520  SB 23:59 RA9XYZ/3   7123  30123 5 10    TO";
    const QsoFields f = FieldsOfRecord(record);
    EXPECT_EQ("MAR.15", f.date);
    EXPECT_EQ(4, f.band);
    EXPECT_EQ("SB", f.mode);
    EXPECT_EQ("23", f.hour);
    EXPECT_EQ("59", f.minute);
    EXPECT_EQ("RA9XYZ/3  ", f.call);
    EXPECT_EQ("7123 ", f.sent);
    EXPECT_EQ("30123", f.received);
    const Points points = PointsOfRecord(record);
    EXPECT_EQ("5", points[0]);
    EXPECT_EQ("10", points[1]);
    EXPECT_EQ("  ", points[2]);
    EXPECT_EQ("TO", points[3]);
}

// A lone "S" is completed to "SB", "R " stays as it is, and an unknown or blank mode becomes "CW".
// The records end behind the points, so a line must also come out when the award columns are
// absent.
TEST(QsoRecord, ModeTextOfTheLine) {
    struct Case {
        std::string mode;
        std::string_view expected;
    } cases[] = {{"CW", "CW"}, {"SB", "SB"}, {"S ", "SB"}, {"RT", "RT"},
                 {"R ", "R "}, {"XX", "CW"}, {"  ", "CW"}};
    for (const Case& c : cases) {
        const std::string record = "FEB.0214  " + c.mode + " 12:34 UA3ABC     2001  3005   - ";
        const std::string line = LineOfRecord(record, "2002");
        EXPECT_EQ(c.expected, line.substr(18, 2)) << c.mode;
        // The time stays in its column because each replacement is two characters wide.
        EXPECT_EQ("12:34", line.substr(22, 5)) << c.mode;
    }
}

// Only the part from the points on is replaced. The band stays "20 " and is not rewritten as "14
// ", which building the record anew from its band number would do.
TEST(QsoRecord, NewPointsKeepTheRecordsOwnTexts) {
    const std::string record = "FEB.0220  CW 12:34 UA3ABC     2001  3005   -          ";
    EXPECT_EQ("FEB.0220  CW 12:34 UA3ABC     2001  3005  5 10 50 MA",
              RecordWithPoints(record, {"5", "10", "50", "MA"}));
}

// The record's date has no year, so "FEB.02" and "2003" are joined by a dot. Band text "20" comes
// out under the band's own name, "14".
TEST(QsoRecord, LineOfARecordCarriesItsPointsAndTheYear) {
    const std::string record = "FEB.0220  CW 12:34 UA3ABC     2001  3005  5 10 50 MA";
    EXPECT_EQ("FEB.02.2003  14   CW  12:34  UA3ABC     2001   3005      5  10  50  MA",
              LineOfRecord(record, "2003"));
}

}  // namespace
}  // namespace kelp::rules

#include "link/station_event.h"

#include <gtest/gtest.h>

namespace kelp::link {
namespace {

const std::string kRecord = "FEB.0214  CW 12:34 UA3ABC     2001  3005  12 10 50 MA";

QsoEvent Sample() {
    QsoEvent e;
    e.station = "R1AA/P";
    e.position = 3;
    e.number = 1234567;
    e.kind = QsoEventKind::Replaced;
    e.qsoId = "0123456789ab";
    e.record = kRecord;
    e.frequency = "14025300";
    return e;
}

void ExpectSame(const QsoEvent& a, const QsoEvent& b) {
    EXPECT_EQ(a.station, b.station);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.qsoId, b.qsoId);
    EXPECT_EQ(a.record, b.record);
    EXPECT_EQ(a.frequency, b.frequency);
    EXPECT_EQ(a.portable, b.portable);
}

TEST(StationEvent, TheLineIsFixedAndComesBack) {
    const std::string line = EncodeQsoEvent(Sample());
    EXPECT_EQ(line, "KELP1|R1AA/P|3|1234567|replaced|0123456789ab|" + kRecord + "|14025300");
    std::string reason;
    const auto back = DecodeQsoEvent(line, "r1aa/p", reason);
    ASSERT_TRUE(back) << reason;
    ExpectSame(*back, Sample());
    EXPECT_EQ(QsoEventId(3, 1234567), "3-1234567");
}

TEST(StationEvent, APortableNoteIsANinthFieldOnlyWhenThereIsOne) {
    QsoEvent e = Sample();
    e.portable = "UA9ABC/3 22";
    const std::string line = EncodeQsoEvent(e);
    EXPECT_EQ(line, EncodeQsoEvent(Sample()) + "|UA9ABC/3 22");
    std::string reason;
    const auto back = DecodeQsoEvent(line, "R1AA/P", reason);
    ASSERT_TRUE(back) << reason;
    ExpectSame(*back, e);
}

TEST(StationEvent, ANewPeriodIsAnEventOfItsOwn) {
    QsoEvent e = Sample();
    e.kind = QsoEventKind::Period;
    e.qsoId = std::string(kNoQsoId);
    e.record = "NEW";
    e.frequency = "";
    const std::string line = EncodeQsoEvent(e);
    EXPECT_EQ(line, "KELP1|R1AA/P|3|1234567|period|000000000000|NEW|");
    std::string reason;
    const auto back = DecodeQsoEvent(line, "R1AA/P", reason);
    ASSERT_TRUE(back) << reason;
    ExpectSame(*back, e);
}

TEST(StationEvent, BytesOutsidePrintableAsciiAreEscapedAndComeBack) {
    QsoEvent e = Sample();
    e.kind = QsoEventKind::Deleted;
    e.record = std::string("a|b%c\r\n\x80\xff", 9);
    e.frequency = "";
    const std::string line = EncodeQsoEvent(e);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(line.find("a%7Cb%25c%0D%0A%80%FF"), std::string::npos) << line;
    std::string reason;
    const auto back = DecodeQsoEvent(line, "R1AA/P", reason);
    ASSERT_TRUE(back) << reason;
    ExpectSame(*back, e);
}

TEST(StationEvent, MalformedOrForeignLinesAreRefusedWithAReason) {
    const std::string good = EncodeQsoEvent(Sample());
    const std::string head = "KELP1|R1AA/P|3|1234567|replaced|0123456789ab|";
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {"", "not a KELP event"},
        {"hello", "not a KELP event"},
        {"KELP2" + good.substr(5), "event version 2"},
        {good + "|", "bad portable note"},
        {good + "|" + std::string(25, 'x'), "bad portable note"},
        {good + "|x%0A", "bad portable note"},
        {good + "|x|", "10 fields, not 8 or 9"},
        {"KELP1|R1AA/P|3|1234567|replaced|0123456789ab|x", "7 fields, not 8 or 9"},
        {"KELP1|UA9XX|3|1|logged|0123456789ab|x|", "of another station"},
        {"KELP1||3|1|logged|0123456789ab|x|", "no station name"},
        {"KELP1|R1AA/P|9|1|logged|0123456789ab|x|", "bad position"},
        {"KELP1|R1AA/P|0|1|logged|0123456789ab|x|", "bad position"},
        {"KELP1|R1AA/P|3|0|logged|0123456789ab|x|", "bad event number"},
        {"KELP1|R1AA/P|3|01|logged|0123456789ab|x|", "bad event number"},
        {"KELP1|R1AA/P|3|-1|logged|0123456789ab|x|", "bad event number"},
        {"KELP1|R1AA/P|3|99999999999999999999|logged|0123456789ab|x|", "bad event number"},
        {"KELP1|R1AA/P|3|1|Logged|0123456789ab|x|", "unknown kind"},
        {"KELP1|R1AA/P|3|1|logged|0123456789AB|x|", "bad QSO id"},
        {"KELP1|R1AA/P|3|1|logged|0123456789a|x|", "bad QSO id"},
        {head + "|", "bad QSO record"},
        {head + std::string(54, 'x') + "|", "bad QSO record"},
        {head + "x%7|", "bad QSO record"},
        {head + "x%zz|", "bad QSO record"},
        {head + "%41|", "bad QSO record"},  // an escape where none is needed
        {head + "x\n|", "bad QSO record"},
        {head + "x|14.025", "bad frequency"},
        {head + "x|123456789012", "bad frequency"},
        {good + std::string(400, 'x'), "too long"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(DecodeQsoEvent(c.line, "R1AA/P", reason)) << c.line;
        EXPECT_EQ(reason, c.reason) << c.line;
    }
}

}  // namespace
}  // namespace kelp::link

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

TEST(StationEvent, EachEventHasOneLineAndComesBackFromIt) {
    QsoEvent portable = Sample();
    portable.portable = "UA9ABC/3 22";
    QsoEvent period = Sample();
    period.kind = QsoEventKind::Period;
    period.qsoId = std::string(kNoQsoId);
    period.record = "NEW";
    period.frequency = "";
    QsoEvent escaped = Sample();  // bytes outside printable ASCII, and the separators
    escaped.kind = QsoEventKind::Deleted;
    escaped.record = std::string("a|b%c\r\n\x80\xff", 9);
    escaped.frequency = "";
    const std::string head = "KELP1|R1AA/P|3|1234567|";
    const struct {
        const char* what;
        QsoEvent event;
        std::string line;
    } cases[] = {
        {"a QSO changed", Sample(), head + "replaced|0123456789ab|" + kRecord + "|14025300"},
        {"with a portable note: a ninth field", portable,
         head + "replaced|0123456789ab|" + kRecord + "|14025300|UA9ABC/3 22"},
        {"a new period", period, head + "period|000000000000|NEW|"},
        {"escaped", escaped, head + "deleted|0123456789ab|a%7Cb%25c%0D%0A%80%FF|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeQsoEvent(c.event), c.line) << c.what;
        std::string reason;
        // The station's name compares as the stream's name does: in any case.
        const auto back = DecodeQsoEvent(c.line, "r1aa/p", reason);
        ASSERT_TRUE(back) << c.what << ": " << reason;
        ExpectSame(*back, c.event);
    }
    EXPECT_EQ(QsoEventId(3, 1234567), "3-1234567");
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

#pragma once
// QSO list records for the log tests, laid out as logging leaves them.
#include <algorithm>
#include <string>
#include <string_view>

#include "log/log_file.h"
#include "log/logging.h"
#include "log/rewrite.h"
#include "scoring/analysis.h"
#include "scoring/entry_check.h"
#include "support/harness.h"
#include "ui/screen.h"

namespace kelp::testing {

inline std::string Pad(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// A 53-character record: date, band, mode, time, call, sent, received and four points texts.
//          1111111111222222222233333333334444444444555
// 1234567890123456789012345678901234567890123456789012
// FEB.0214  CW 12:00 Q01        2001  3005  12 10 50 MA
inline std::string Record(std::string_view call, std::string_view received = "3005",
                          std::string_view band = "14", std::string_view sent = "2001",
                          std::string_view time = "12:00") {
    return "FEB.02" + Pad(band, 3) + " CW " + Pad(time, 5) + " " + Pad(call, 10) + " " +
           Pad(sent, 5) + " " + Pad(received, 5) + " 12 10 50 MA";
}

// "Q01", "Q02", ...: calls that tell the records apart on screen.
inline std::string Numbered(int i) {
    return (i < 10 ? "Q0" : "Q") + std::to_string(i);
}

// Fills the QSO list with `count` numbered QSOs, each sent with its own serial.
inline void FillNumbered(TestProgram& t, int count) {
    for (int i = 1; i <= count; ++i) {
        const std::string serial = std::to_string(i);
        const std::string sent =
            "2" + std::string(3 - std::min<std::size_t>(3, serial.size()), '0') + serial;
        t.p().log.QsoList.push_back(Record(Numbered(i), "3005", "14", sent));
    }
}

inline std::string TrimmedText(const TestProgram& t, int column, int row, int length) {
    std::string s = t.Text(column, row, length);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A log line on 14 MHz CW at 12:00 of FEB.02.2002; `points` is everything from the QSO points
// column on.
inline std::string Line(std::string_view call, std::string_view sent, std::string_view received,
                        std::string_view points, std::string_view time = "12:00") {
    return "FEB.02.2002  14   CW  " + std::string(time) + "  " + Pad(call, 10) + " " +
           Pad(sent, 5) + "  " + Pad(received, 5) + "     " + std::string(points);
}

// The contest's QSOs: RA3DA (oblast 3D) and RA1AA (oblast 1A) send zones 3 and 1, RA4FA
// (oblast 4F) sends zone 3 again. Own zone 2: zones 1 and 3 are worth 12 points.
inline const std::string kA = Record("RA3DA", "3005", "14", "2001");
inline const std::string kB = Record("RA1AA", "1002", "14", "2002");
inline const std::string kC = Record("RA4FA", "3010", "14", "2003");
inline const std::string kLineA = Line("RA3DA", "2001", "3005", "12  10  50  3D");
inline const std::string kLineB = Line("RA1AA", "2002", "1002", "12  10  50  1A");
inline const std::string kLineC = Line("RA4FA", "2003", "3010", "12  10      4F");
inline const std::string kDupePoints = " -" + std::string(12, ' ');

struct Contest {
    explicit Contest(std::vector<std::string> qsos, int serial) {
        auto& p = t.p();
        p.setup.OwnCall = "UA3DX";
        p.setup.Mode = ui::kModeCw;
        p.setup.Band = 4;
        p.setup.OwnZone = 2;
        p.setup.OwnZoneText = "2";
        p.setup.SentSerial = static_cast<std::uint16_t>(serial);
        scoring::StepSerial(p, 0);
        p.time.DateText = "FEB.02";
        p.time.YearText = "2002";
        p.time.HourText = "12";
        p.time.MinuteText = "00";
        scoring::BuildOblastTables(p);
        // The log as the run left it, rewritten once so that the totals match the list.
        t.fake.WriteFile("UA3DX.log", log::LogHeaderText(p));
        p.log.QsoList = std::move(qsos);
        ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
        log::RewriteLog(p);
        p.console.CycleEnd = 0;
    }
    std::string Log() const { return t.fake.ReadFile("UA3DX.log"); }
    std::string Old() const { return t.fake.ReadFile("UA3DX.old"); }
    std::string Expected(const std::vector<std::string>& lines) {
        std::string text = log::LogHeaderText(t.p());
        for (const auto& line : lines) text += line + "\r\n";
        return text;
    }
    // A QSO logged from the entry line, and the cycle start that follows it.
    void LogLive(std::string_view call, std::string_view number) {
        t.p().entry.CallField = call;
        t.p().entry.NumberField = number;
        t.p().console.LastSentExchange = t.p().setup.SentExchange.View();
        log::LogQso(t.p());
        scoring::StepSerial(t.p(), +1);
    }
    std::string Sent() { return t.p().setup.SentExchange.Str(); }
    std::string ShownCall(int row) const { return TrimmedText(t, 20, row, 10); }

    TestProgram t;
};

inline void ExpectTotals(const rules::Totals& total, std::int32_t qsos, std::int32_t qsoPoints,
                         std::int32_t qra, std::int32_t zone, std::int32_t oblast) {
    EXPECT_EQ(total.Qsos, qsos);
    EXPECT_EQ(total.QsoPoints, qsoPoints);
    EXPECT_EQ(total.QraPoints, qra);
    EXPECT_EQ(total.ZonePoints, zone);
    EXPECT_EQ(total.OblastPoints, oblast);
}

}  // namespace kelp::testing

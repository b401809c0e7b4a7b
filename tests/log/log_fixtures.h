#pragma once
// QSO list records for the log tests, laid out as logging leaves them.
#include <algorithm>
#include <string>
#include <string_view>

#include "support/harness.h"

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

}  // namespace kelp::testing

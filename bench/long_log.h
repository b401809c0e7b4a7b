#pragma once
// The long log the benchmarks read: a header, QSO lines over 24 hours and six bands with many
// different calls and four-digit serials, an end marker and a score table; and the calls the
// station's benchmarks log.
#include <cstdio>
#include <string>

namespace kelp::bench {

// A distinct Russian call for each `i` below 54080.
inline std::string StationCall(int i) {
    static constexpr const char* kPrefixes[] = {"UA", "RA", "RK", "RN", "RU", "RW", "RZ", "UI"};
    std::string call = kPrefixes[i % 8];
    call += static_cast<char>('0' + i / 8 % 10);
    call += static_cast<char>('A' + i / 80 % 26);
    call += static_cast<char>('A' + i / 2080 % 26);
    return call;
}

inline std::string LongLog(int qsos = 10000) {
    static constexpr const char* kBands[] = {"1.8", "3.5", "7  ", "14 ", "21 ", "28 "};
    std::string log =
        "<START-OF-HEAD>\r\nContest  : THE GRAND KELP CUP CW CONTEST\r\nStation  : UA1ABC\r\n"
        "Entry    : SOAB LOW POWER\r\nName     : Ivan Petrov\r\n<END-OF-HEAD>\r\n" +
        std::string(72, '-') + "\r\n<START-OF-LOG>\r\n";
    char line[96];
    for (int i = 0; i < qsos; ++i) {
        const int hour = i * 24 / qsos;
        char call[11];
        std::snprintf(call, sizeof call, "U%c%d%c%c%c", 'A' + i % 9, i / 9 % 10, 'A' + i / 90 % 26,
                      'A' + i / 2340 % 26, 'A' + i % 26);
        std::snprintf(line, sizeof line,
                      "FEB.02.2002  %s  CW  %02d:%02d  %-10s 1%04d  %-5d     12  10  50  3A\r\n",
                      kBands[i % 6], hour, i * 60 * 24 / qsos % 60, call, 1 + i % 9999,
                      3000 + i % 1000);
        log += line;
    }
    log += "<END-OF-LOG>\r\n\r\nSCORE TABLE:\r\n<END-OF-FILE>\r\n";
    return log;
}

}  // namespace kelp::bench

#pragma once
// Readers for the tests of the exports: the log read at its documented columns, the Cabrillo
// QSO lines split into their tokens, the ADIF records split into their fields. They share no
// code with the program's exporters, so a field put in the wrong place shows as a mismatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_files.h"
#include "platform/platform.h"
#include "support/harness.h"

namespace kelp::exports::testing {

inline std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One QSO line of the log at its documented columns.
struct LogLine {
    std::string date, band, mode, time, call, sent, received;
};

inline std::vector<LogLine> LogLines(const std::string& logText) {
    std::vector<LogLine> out;
    bool inLog = false;
    for (const std::string& line : platform::SplitLines(logText)) {
        if (line == "<START-OF-LOG>") inLog = true;
        if (line == "<END-OF-LOG>") inLog = false;
        if (!inLog || line.size() < 52) continue;
        out.push_back({line.substr(0, 11), Trim(line.substr(13, 3)), line.substr(18, 2),
                       line.substr(22, 5), Trim(line.substr(29, 10)), Trim(line.substr(40, 5)),
                       Trim(line.substr(47, 5))});
    }
    return out;
}

// "FEB.02.2002" as "2002-02-02".
inline std::string Iso(const std::string& date) {
    static const std::string months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const std::size_t month = months.find(date.substr(0, 3)) / 3 + 1;
    return date.substr(7, 4) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
           date.substr(4, 2);
}

// The log's QSOs in the order the exports must list them: by date and time, stable.
inline std::vector<LogLine> InTimeOrder(std::vector<LogLine> lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const LogLine& a, const LogLine& b) {
        return Iso(a.date) + a.time < Iso(b.date) + b.time;
    });
    return lines;
}

inline std::vector<std::vector<std::string>> CabrilloQsoTokens(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : platform::SplitLines(text)) {
        if (line.rfind("QSO:", 0) != 0) continue;
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) tokens.push_back(word);
        out.push_back(tokens);
    }
    return out;
}

// The records after <EOH>, each a map of upper-case field names to their data.
inline std::vector<std::map<std::string, std::string>> AdifRecords(const std::string& text) {
    std::vector<std::map<std::string, std::string>> out;
    std::map<std::string, std::string> record;
    std::size_t at = text.find("<EOH>");
    if (at == std::string::npos) return out;
    at += 5;
    while ((at = text.find('<', at)) != std::string::npos) {
        const std::size_t close = text.find('>', at);
        const std::string tag = text.substr(at + 1, close - at - 1);
        at = close + 1;
        if (tag == "EOR") {
            out.push_back(record);
            record.clear();
            continue;
        }
        const std::size_t colon = tag.find(':');
        const std::size_t length = std::stoul(tag.substr(colon + 1));
        record[tag.substr(0, colon)] = text.substr(at, length);
        at += length;
    }
    return out;
}

// A contest folder on the fake platform with the fixture log copied in.
struct ExportFolder {
    kelp::testing::TestProgram t;
    platform::Files& files() { return *t.fake.files; }
    void Put(const std::string& name, const std::string& text) { t.fake.WriteFile(name, text); }
    std::string Read(const std::string& name) { return t.fake.ReadFile(name); }
    bool Has(const std::string& name) { return t.fake.FileExists(name); }

    ExportRequest Request(const std::string& logName, std::vector<ExportKind> kinds) {
        ExportRequest r;
        r.logName = logName;
        r.kinds = std::move(kinds);
        r.version = "1.2.3";
        r.now = {2026, 2, 3, 4, 5, 6};
        return r;
    }
};

}  // namespace kelp::exports::testing

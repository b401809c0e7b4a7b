#include "rules/calls.h"

#include <array>
#include <charconv>

#include "platform/platform.h"
#include "platform/text.h"

namespace kelp::rules {

namespace {

constexpr std::size_t kCallLength = 10;
constexpr int kLetters = 26;

// The oblast of each call area (row, digit 0..9) and first suffix letter (column, A..Z);
// 0 is a blank cell: the area and letter have no oblast.
// clang-format off
constexpr std::array<std::array<std::uint8_t, kLetters>, 10> kOblastTable{{
    //A   B   C   D   E   F   G   H   I   J   K   L   M   N   O   P   Q   R   S   T   U   V   W   X   Y   Z
    {72, 75, 81, 82, 83, 83, 81, 76, 86, 77, 87, 84, 84, 84, 78, 78, 85, 85, 79, 79, 80, 80, 73, 88, 74, 89},  // 0
    { 1,  1,  2,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  3,  4,  5,  6,  6,  6,  7,  7,  7,  8,  8,  9,  9},  // 1
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},  // 2
    {11, 11, 11, 12, 13, 12, 14, 11, 15, 15, 11, 16, 17, 18, 20, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},  // 3
    {30, 30, 31, 31, 31, 44, 44, 45, 45, 45, 46, 46, 46, 47, 47, 48, 48, 48, 49, 49, 50, 50, 51, 51, 52, 52},  // 4
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},  // 5
    {32, 32, 32, 32, 33, 34, 34, 34, 35, 36, 37, 37, 37, 37, 37, 38, 39, 39, 39, 40, 40, 40, 41, 42, 43, 43},  // 6
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},  // 7
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 62, 63, 63,  0,  0,  0,  0},  // 8
    {53, 53, 54, 54, 54, 55, 56, 64, 64, 65, 66, 57, 67, 67, 68, 68, 58, 58, 59, 59, 69, 69, 60, 61, 70, 71},  // 9
}};

// The code of each oblast 1..89 (index 0 unused): a call-area digit and a letter whose cell in
// the table above holds the oblast's own number.
constexpr std::array<std::string_view, 90> kOblastCodes{
    "  ",
    "1A", "1C", "1N", "1O", "1P", "1Q", "1T", "1W", "1Z", "2F",  // 1-10
    "3A", "3D", "3E", "3G", "3I", "3L", "3M", "3N", "3P", "3Q",  // 11-20
    "3R", "3S", "3T", "3U", "3V", "3W", "3X", "3Y", "3Z", "4A",  // 21-30
    "4C", "6A", "6E", "6H", "6I", "6J", "6L", "6P", "6Q", "6U",  // 31-40
    "6W", "6X", "6Y", "4F", "4H", "4L", "4N", "4P", "4S", "4U",  // 41-50
    "4W", "4Y", "9A", "9C", "9F", "9G", "9L", "9Q", "9S", "9W",  // 51-60
    "9X", "8T", "8V", "9H", "9J", "9K", "9M", "9O", "9U", "9Y",  // 61-70
    "9Z", "0A", "0W", "0Y", "0B", "0H", "0J", "0O", "0S", "0U",  // 71-80
    "0C", "0D", "0F", "0L", "0Q", "0I", "0K", "0X", "0Z",        // 81-89
};
// clang-format on

// The RF zone of each range of oblast numbers; everything outside them is zone 2.
struct ZoneRange {
    int first, last, zone;
};
constexpr std::array<ZoneRange, 7> kZoneRanges{
    {{1, 10, 1}, {11, 43, 2}, {44, 61, 3}, {62, 74, 4}, {75, 80, 5}, {81, 85, 6}, {86, 89, 7}}};
constexpr std::uint8_t kDefaultZone = 2;

// The call-area digits of Russian prefixes beginning with U (5 and 7 are not Russian), which
// are also the digits the portable rule accepts behind the "/".
constexpr std::string_view kRussianAreaDigits = "01234689";

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsRussianAreaDigit(char c) {
    return kRussianAreaDigits.find(c) != std::string_view::npos;
}

// The part of a call text every rule looks at: its first 10 characters, without the blanks a
// padded call carries behind it (so "RA/3" and "RA/3      " are the same call).
std::string_view CallPart(std::string_view call) {
    call = call.substr(0, kCallLength);
    while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    return call;
}

std::string Padded(std::string_view text) {
    return platform::PaddedTo(text, kCallLength);
}

// One line of Exceptions.lst: a call (letters, digits, "/"; at most 10 characters) and an
// oblast number 1..89, separated by blanks. Letters are taken in either case.
bool ParseExceptionLine(std::string_view line, CallException& entry) {
    std::array<std::string_view, 3> words{};
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (count == words.size()) return false;
        words[count++] = line.substr(start, i - start);
    }
    if (count != 2) return false;
    const std::string_view call = words[0], number = words[1];
    if (call.size() > kCallLength || number.size() > 2) return false;
    std::string upper;
    for (char c : call) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!IsLetter(c) && !IsDigit(c) && c != '/') return false;
        upper.push_back(c);
    }
    int oblast = 0;
    for (char c : number) {
        if (!IsDigit(c)) return false;
        oblast = oblast * 10 + (c - '0');
    }
    if (oblast < 1 || oblast > 89) return false;
    entry.call = upper;
    entry.oblast = static_cast<std::uint8_t>(oblast);
    return true;
}

}  // namespace

std::string OblastTableRow(int digit) {
    std::string row;
    if (digit < 0 || digit >= static_cast<int>(kOblastTable.size())) return row;
    for (std::uint8_t n : kOblastTable[static_cast<std::size_t>(digit)]) {
        row += n == 0 ? ' ' : static_cast<char>('0' + n / 10);
        row += n == 0 ? ' ' : static_cast<char>('0' + n % 10);
    }
    return row;
}

CallExceptions ParseExceptions(std::string_view text) {
    CallExceptions list;
    for (const std::string& line : platform::SplitLines(text)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        CallException entry;
        if (ParseExceptionLine(line, entry)) list.push_back(entry);
    }
    return list;
}

bool IsRussianCall(std::string_view call) {
    call = CallPart(call);
    if (call.size() < 2) return false;
    if (call[0] == 'R') return true;
    return call[0] == 'U' && (IsRussianAreaDigit(call[1]) || (call[1] >= 'A' && call[1] <= 'I'));
}

std::uint8_t OblastAt(char digit, char letter) {
    if (!IsDigit(digit) || !IsLetter(letter)) return kNoOblast;
    return kOblastTable[static_cast<std::size_t>(digit - '0')]
                       [static_cast<std::size_t>(letter - 'A')];
}

std::string_view OblastCode(int oblast) {
    return oblast >= 1 && oblast <= 89 ? kOblastCodes[static_cast<std::size_t>(oblast)]
                                       : kOblastCodes[0];
}

std::optional<std::uint8_t> LookUpException(std::span<const CallException> exceptions,
                                            std::string_view call) {
    call = CallPart(call);
    for (const CallException& entry : exceptions) {
        const std::string_view text = entry.call.View();
        if (!text.empty() && call.substr(0, text.size()) == text) return entry.oblast;
    }
    return std::nullopt;
}

std::optional<CallException> PortableNoteFor(std::string_view note, std::string_view call) {
    const auto trimmed = [](std::string_view text) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string_view();
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    note = trimmed(note);
    const std::size_t blank = note.rfind(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view taughtCall = trimmed(note.substr(0, blank));
    const std::string_view number = note.substr(blank + 1);
    unsigned oblast = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), oblast);
    if (error != std::errc() || end != number.data() + number.size() || oblast > kOblastUnknown ||
        taughtCall != trimmed(call))
        return std::nullopt;
    CallException entry;
    entry.call = taughtCall;
    entry.oblast = static_cast<std::uint8_t>(oblast);
    return entry;
}

void AppendException(CallExceptions& list, std::string_view call, std::uint8_t oblast) {
    CallException entry;
    entry.call = CallPart(call);
    entry.oblast = oblast;
    for (const CallException& held : list)
        if (held.call.View() == entry.call.View() && held.oblast == oblast) return;
    list.push_back(entry);
}

std::uint8_t OblastOfCall(std::span<const CallException> exceptions, std::string_view call) {
    call = CallPart(call);
    if (auto learned = LookUpException(exceptions, call)) return *learned;
    const std::size_t digit =
        call.size() < 2 ? std::string_view::npos : call.find_last_of("0123456789");
    if (digit == std::string_view::npos || digit == 0) return kOblastUnknown;
    const char letter = digit + 1 < call.size() ? call[digit + 1] : 'A';
    if (!IsLetter(letter)) return kOblastUnknown;
    return OblastAt(call[digit], letter);
}

std::uint8_t ZoneOfOblast(int oblast) {
    for (const ZoneRange& range : kZoneRanges) {
        if (oblast >= range.first && oblast <= range.last)
            return static_cast<std::uint8_t>(range.zone);
    }
    return kDefaultZone;
}

// The portable rule: home call, "/", the area digit d where the station works and the first
// suffix letter L of the oblast there. The call is cut behind d and the cut form is learned
// with the oblast the QSO got, so that later QSOs entered as home call and "/d" alone get that
// oblast too. The list has no ceiling, so a station taught late in the contest is learned as
// well as the first; an equal entry is not appended twice.
std::string ApplyPortableForm(CallExceptions& exceptions, std::string_view call10,
                              std::uint8_t oblast) {
    const std::string call = Padded(call10);
    const std::size_t slash = call.find('/');  // 0-based
    if (slash == std::string::npos || slash < 2 || slash > 7) return call;
    if (!IsRussianAreaDigit(call[slash + 1]) || !IsLetter(call[slash + 2])) return call;
    const std::string cut = call.substr(0, slash + 2);
    AppendException(exceptions, cut, oblast);
    return Padded(cut);
}

}  // namespace kelp::rules

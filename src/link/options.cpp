/*
 * Turns INI text into an Options value. ReadOptions loads the file and passes its text to
 * ParseOptions, which scans the lines for section headers and then lets the inih parser call
 * Handle for the keys. Handle finds the matching row in the table from Keys and runs its setter,
 * which either stores the value or says what it expected; a refusal becomes an entry in problems.
 * The Walk behind the parser's user pointer carries both the result and the place reached in the
 * text.
 */
#include "link/options.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <string>

namespace kelp::link {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The result is a view into the caller's characters, so those must outlive it. Text made only of
// blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A setter stores the value and returns true, or returns false and names what was expected.
using Setter = std::function<bool(Options&, const std::string&, std::string&)>;

template <typename Section>
Setter TextOf(Section Options::*section, std::string Section::*field) {
    // The member pointers are captured by value, so the setter stays usable after this function
    // returns. Text is stored as it comes, empty included.
    return [=](Options& o, const std::string& v, std::string&) {
        (o.*section).*field = v;
        return true;
    };
}

template <typename Section>
Setter NumberOf(Section Options::*section, int Section::*field, int low, int high) {
    return [=](Options& o, const std::string& v, std::string& expected) {
        int n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The check on the end pointer refuses trailing characters: "50ms" parses as 50 but stops
        // at the "m". An empty value or one too large for int sets ec. The field is written only
        // after all the tests pass, so a refused value leaves the default.
        if (ec != std::errc{} || end != v.data() + v.size() || n < low || n > high) {
            expected = "a number " + std::to_string(low) + ".." + std::to_string(high);
            return false;
        }
        (o.*section).*field = n;
        return true;
    };
}

template <typename Section>
Setter YesNoOf(Section Options::*section, bool Section::*field) {
    return [=](Options& o, const std::string& v, std::string& expected) {
        static const std::pair<const char*, bool> kWords[] = {
            {"yes", true},  {"no", false},    {"on", true}, {"off", false},
            {"true", true}, {"false", false}, {"1", true},  {"0", false}};
        // Only the value is lowered for the comparison, so the words in the table must be lower
        // case.
        for (const auto& [word, value] : kWords) {
            if (Lower(v) == word) {
                (o.*section).*field = value;
                return true;
            }
        }
        expected = "yes or no";
        return false;
    };
}

template <typename Section, typename Enum, std::size_t N>
Setter ChoiceOf(Section Options::*section, Enum Section::*field,
                const std::pair<const char*, Enum> (&choices)[N]) {
    // The array is captured by reference, not copied, so it must live as long as the setter. The
    // arrays at namespace scope do; a local one would leave the setter with a dangling reference.
    return [=, &choices](Options& o, const std::string& v, std::string& expected) {
        for (const auto& [word, value] : choices) {
            if (Lower(v) == word) {
                (o.*section).*field = value;
                return true;
            }
        }
        expected.clear();
        // The hint is built from the same table that is matched, so a new choice shows up in it by
        // itself: the PTT table gives "lines | cat".
        for (const auto& choice : choices) {
            if (!expected.empty()) expected += " | ";
            expected += choice.first;
        }
        return false;
    };
}

const std::pair<const char*, RigPtt> kPttChoices[] = {{"lines", RigPtt::Lines},
                                                      {"cat", RigPtt::Cat}};
const std::pair<const char*, KeyerDevice> kDeviceChoices[] = {{"lines", KeyerDevice::Lines},
                                                              {"cwdaemon", KeyerDevice::Cwdaemon},
                                                              {"winkeyer", KeyerDevice::Winkeyer},
                                                              {"rig", KeyerDevice::Rig}};
// No word maps to SidetoneOutput::Auto, so that value stays in force only when the key is left out
// or its value is refused.
const std::pair<const char*, SidetoneOutput> kOutputChoices[] = {
    {"speaker", SidetoneOutput::Speaker},
    {"sound", SidetoneOutput::Sound},
    {"off", SidetoneOutput::Off}};

const std::pair<const char*, StationSerials> kSerialChoices[] = {
    {"station", StationSerials::Station}, {"position", StationSerials::Position}};

Setter Servers() {
    return [](Options& o, const std::string& v, std::string& expected) {
        // Entries are gathered in a local list and moved into the options only at the end, so one
        // bad entry leaves the stored list untouched instead of half replaced.
        std::vector<std::string> servers;
        std::string_view rest = v;
        while (!rest.empty()) {
            // Without a further comma, find gives npos and the minimum turns it into the length of
            // the rest, so the last entry is handled like the others.
            const std::size_t comma = std::min(rest.find(','), rest.size());
            const std::string_view one = Trim(rest.substr(0, comma));
            if (!ValidStationServer(one)) {
                expected = "nats://host:port, ...";
                return false;
            }
            servers.emplace_back(one);
            // The comma goes too, clamped for the last entry, where comma + 1 would pass the end.
            // A trailing comma is therefore accepted, while an empty entry between two commas
            // fails the server test.
            rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        if (servers.empty()) {
            expected = "nats://host:port, ...";
            return false;
        }
        o.station.servers = std::move(servers);
        return true;
    };
}

Setter Token() {
    return [](Options& o, const std::string& v, std::string& expected) {
        // Accepts the character codes 33 to 126, which shuts out blanks, control characters and
        // bytes above ASCII.
        const bool printable =
            std::all_of(v.begin(), v.end(), [](unsigned char c) { return c > ' ' && c < 127; });
        if (v.empty() || !printable) {
            // The value is not repeated: the problem is shown on screen.
            expected = "printable, no blanks";
            return false;
        }
        o.station.token = v;
        return true;
    };
}

Setter Layout() {
    return [](Options& o, const std::string& v, std::string& expected) {
        if (v == "A" || v == "a" || v == "B" || v == "b") {
            // Stored in upper case, so code reading the layout has only 'A' and 'B' to tell apart.
            o.cabrillo.layout = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
            return true;
        }
        expected = "A or B";
        return false;
    };
}

// One row of the settings table. Handle compares section and name with lowered input, so both must
// be written in lower case here.
struct Key {
    const char* section;
    const char* name;
    Setter set;
};

const std::vector<Key>& Keys() {
    using O = Options;
    // Built once, on the first call, and shared afterwards. A new setting needs a row here and a
    // field in its options struct; the limits given to NumberOf are inclusive.
    static const std::vector<Key> keys = {
        {"export", "at_quit", YesNoOf(&O::exports, &ExportOptions::atQuit)},
        {"export", "min_off_minutes",
         NumberOf(&O::exports, &ExportOptions::minOffMinutes, 1, 1440)},
        {"cabrillo", "contest", TextOf(&O::cabrillo, &CabrilloOptions::contest)},
        {"cabrillo", "layout", Layout()},
        {"cabrillo", "operators", TextOf(&O::cabrillo, &CabrilloOptions::operators)},
        {"cabrillo", "club", TextOf(&O::cabrillo, &CabrilloOptions::club)},
        {"cabrillo", "soapbox", TextOf(&O::cabrillo, &CabrilloOptions::soapbox)},
        {"cabrillo", "location", TextOf(&O::cabrillo, &CabrilloOptions::location)},
        {"rig", "model", NumberOf(&O::rig, &RigOptions::model, 1, 999999)},
        {"rig", "port", TextOf(&O::rig, &RigOptions::port)},
        {"rig", "speed", NumberOf(&O::rig, &RigOptions::speed, 0, 1000000)},
        {"rig", "poll_ms", NumberOf(&O::rig, &RigOptions::pollMs, 50, 10000)},
        {"rig", "follow_band", YesNoOf(&O::rig, &RigOptions::followBand)},
        {"rig", "follow_mode", YesNoOf(&O::rig, &RigOptions::followMode)},
        {"rig", "ptt", ChoiceOf(&O::rig, &RigOptions::ptt, kPttChoices)},
        {"keyer", "device", ChoiceOf(&O::keyer, &KeyerOptions::device, kDeviceChoices)},
        {"keyer", "cwdaemon", TextOf(&O::keyer, &KeyerOptions::cwdaemon)},
        {"keyer", "winkeyer", TextOf(&O::keyer, &KeyerOptions::winkeyer)},
        {"keyer", "weight", NumberOf(&O::keyer, &KeyerOptions::weight, 10, 90)},
        {"keyer", "sidetone", YesNoOf(&O::keyer, &KeyerOptions::sidetone)},
        {"sidetone", "output", ChoiceOf(&O::sidetone, &SidetoneOptions::output, kOutputChoices)},
        {"sidetone", "device", TextOf(&O::sidetone, &SidetoneOptions::device)},
        {"sidetone", "pitch", NumberOf(&O::sidetone, &SidetoneOptions::pitch, 200, 2000)},
        {"sidetone", "volume", NumberOf(&O::sidetone, &SidetoneOptions::volume, 0, 100)},
        {"calls", "scp", TextOf(&O::calls, &CallsOptions::scp)},
        {"station", "servers", Servers()},
        {"station", "position",
         NumberOf(&O::station, &StationOptions::position, 1, platform::kStationMaxPositions)},
        {"station", "serials", ChoiceOf(&O::station, &StationOptions::serials, kSerialChoices)},
        {"station", "token", Token()},
    };
    return keys;
}

// The known sections are derived from the table, so a section counts as known as soon as one key
// is listed under it.
bool KnownSection(const std::string& section) {
    const auto& keys = Keys();
    return std::any_of(keys.begin(), keys.end(),
                       [&](const Key& k) { return section == k.section; });
}

// The parser reports sections and keys without their line numbers; the lines are found again
// by walking the text in step with it (the parser visits them in order).
struct Walk {
    // A reference to the object ParseOptions returns, so setters and Problem write straight into
    // the result.
    Options& options;
    std::string fileName;
    std::vector<std::string> lines;
    std::size_t next = 0;  // the first line not yet matched
    std::vector<std::string> namedSections;

    std::size_t LineOfKey(std::string_view name) {
        for (std::size_t i = next; i < lines.size(); ++i) {
            std::string_view line = Trim(lines[i]);
            // Either sign may separate key and value, and the first of them ends the name, so a
            // colon inside a value after "=" does no harm.
            auto eq = line.find_first_of("=:");
            if (eq == std::string_view::npos) continue;
            if (Lower(Trim(line.substr(0, eq))) == Lower(name)) {
                next = i + 1;
                return i + 1;
            }
        }
        return next;
    }

    void Problem(std::size_t line, const std::string& what) {
        options.problems.push_back(fileName + " line " + std::to_string(line) + ": " + what);
    }
};

// Each path returns 1, because inih takes 0 as an error on that line; problems with sections, keys
// and values go through Problem instead.
int Handle(void* user, const char* sectionText, const char* nameText, const char* valueText) {
    auto& walk = *static_cast<Walk*>(user);
    std::string section = Lower(sectionText);
    if (nameText == nullptr) return 1;  // a section with no keys yet
    // Looked up before the section or key is checked, since unknown keys must move the search
    // position on as well. Otherwise a later key of the same name could be matched to the earlier
    // line.
    std::size_t line = walk.LineOfKey(nameText);
    if (!KnownSection(section)) {
        // An unknown section is reported once, at its first key, however many keys it holds.
        if (std::find(walk.namedSections.begin(), walk.namedSections.end(), section) ==
            walk.namedSections.end()) {
            walk.namedSections.push_back(section);
            walk.Problem(line, "unknown section [" + section + "]");
        }
        return 1;
    }
    std::string name = Lower(nameText);
    std::string value(Trim(valueText));
    for (const Key& key : Keys()) {
        if (section != key.section || name != key.name) continue;
        std::string expected;
        // A refused value changes nothing in the options, and the rest of the file is still read.
        if (!key.set(walk.options, value, expected))
            walk.Problem(line, "[" + section + "] " + name + ": " + expected);
        return 1;
    }
    walk.Problem(line, "unknown key " + name + " in [" + section + "]");
    return 1;
}

}  // namespace

Options ParseOptions(std::string_view text, std::string_view fileName) {
    Options options;
    options.present = true;
    Walk walk{options, std::string(fileName), platform::SplitLines(text), 0, {}};
    // A string_view need not end in a null character, which the parser's C interface requires.
    std::string copy(text);
    // A [rig] or [keyer] section switches its device on, keys or not: the parser reports only
    // keys, so the section headers are found by scanning.
    for (const auto& raw : walk.lines) {
        std::string_view line = Trim(raw);
        if (line.size() > 2 && line.front() == '[') {
            // For "[rig]" the bracket is at index 4, so 3 characters are taken from index 1,
            // giving "rig".
            std::string section = Lower(Trim(line.substr(1, line.find(']') - 1)));
            if (section == "rig") options.rig.enabled = true;
            if (section == "keyer") options.keyer.present = true;
            if (section == "station") options.station.enabled = true;
        }
    }
    int error = ini_parse_string(copy.c_str(), Handle, &walk);
    // A positive result is the number of the first line the parser could not read.
    if (error > 0) walk.Problem(static_cast<std::size_t>(error), "not a section or key = value");
    // Checked after the whole text is read, because the keys may come in any order. These problems
    // carry no line number, as a key that is absent has no line to point at.
    if (options.station.enabled) {
        const std::string file(fileName);
        if (options.station.servers.empty())
            options.problems.push_back(file + ": [station] servers: nats://host:port needed");
        if (options.station.token.empty())
            options.problems.push_back(file + ": [station] token: the station's token needed");
    }
    return options;
}

bool ValidStationServer(std::string_view server) {
    constexpr std::string_view kScheme = "nats://";
    if (server.substr(0, kScheme.size()) != kScheme) return false;
    server.remove_prefix(kScheme.size());
    const std::size_t colon = server.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view host = server.substr(0, colon), port = server.substr(colon + 1);
    const bool hostOk = std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_';
    });
    int n = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    return hostOk && ec == std::errc{} && end == port.data() + port.size() && n >= 1 && n <= 65535;
}

Options ReadOptions(Files& files, const std::string& name) {
    // A missing file is no problem to report: present stays false and the list of problems stays
    // empty.
    if (!files.Exists(name)) return Options{};
    std::string text;
    int error = files.ReadAll(name, text);
    if (error != 0) {
        // present stays false here too; only the entry in problems tells this case from a missing
        // file.
        Options options;
        options.problems.push_back(name + ": " + platform::ErrorText(error));
        return options;
    }
    return ParseOptions(text, name);
}

}  // namespace kelp::link

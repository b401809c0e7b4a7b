/*
 * Checks the command line of the station server and writes the engine's configuration text from
 * the result. Parsing fills a settings object option by option and then tests the combinations;
 * the text builder pastes those settings, the store path and the token between quotes without
 * escaping. The character rules of the parser and of the token check are therefore what keeps the
 * configuration well formed, and they have to run before the text is built.
 */
#include "link/station_server.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace kelp::link {

namespace {

// Splits at the last colon, and the host may not contain another, so "a:b:4222" is refused. Number
// parsing must end exactly at the end of the text: "4222x", an empty port and one too large for
// int all fail.
bool HostPort(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
    const bool hostOk = std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_';
    });
    int n = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    return hostOk && ec == std::errc{} && end == port.data() + port.size() && n >= 1 && n <= 65535;
}

// Safe inside the configuration's quotes: no quote, escape, variable or control character.
bool Quotable(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](unsigned char c) {
        return c < ' ' || c == '"' || c == '\\' || c == '$' || c == 127;
    });
}

bool Name(std::string_view text) {
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '-' || c == '_';
           });
}

// Keeps empty parts, so the empty middle of "a:1,,b:2" reaches HostPort and is refused there. Even
// an empty text gives one part.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    while (true) {
        const std::size_t comma = text.find(',');
        parts.emplace_back(text.substr(0, comma));
        // Must come before remove_prefix: npos + 1 wraps to 0, nothing would be removed and the
        // loop would not end.
        if (comma == std::string_view::npos) return parts;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

// Settings are stored as they are read, so after a false return they may be partly changed. An
// option given twice keeps its last value.
bool ParseStationServerArgs(const std::vector<std::string>& args, StationServerSettings& s,
                            std::string& problem) {
    // One row for an option with a single text value: the word, the member it fills, the test for
    // the value and what the message says was expected. A new option of this shape needs only a
    // row.
    struct Valued {
        const char* option;
        std::string StationServerSettings::*field;
        bool (*valid)(std::string_view);
        const char* expected;
    };
    static const Valued kValued[] = {
        {"--listen", &StationServerSettings::listen, HostPort, "HOST:PORT"},
        {"--name", &StationServerSettings::name, Name, "letters, digits, - and _"},
        {"--store", &StationServerSettings::store, Quotable, "a folder"},
        {"--cluster", &StationServerSettings::cluster, HostPort, "HOST:PORT"},
        {"--token-file", &StationServerSettings::tokenFile, Quotable, "a file"},
        {"--config", &StationServerSettings::config, Quotable, "a file"},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The two flags take no value, so they are handled before the next word is looked at.
        if (word == "--show-token" || word == "--write-only") {
            (word == "--show-token" ? s.showToken : s.writeOnly) = true;
            continue;
        }
        const bool hasValue = i + 1 < args.size();
        if (word == "--routes" && hasValue) {
            s.routes = Split(args[++i]);
            if (!std::all_of(s.routes.begin(), s.routes.end(),
                             [](const std::string& r) { return HostPort(r); })) {
                problem = "--routes: HOST:PORT,HOST:PORT,...";
                return false;
            }
            continue;
        }
        const auto* it = std::find_if(std::begin(kValued), std::end(kValued),
                                      [&](const Valued& v) { return word == v.option; });
        if (it == std::end(kValued)) {
            problem = "unknown argument \"" + word + "\"";
            return false;
        }
        // hasValue is tested first, so args[i + 1] exists when the test of the row reads it.
        if (!hasValue || !it->valid(args[i + 1])) {
            problem = word + ": " + it->expected;
            return false;
        }
        s.*(it->field) = args[++i];
    }
    // Split gives at least one part, so routes is empty only when none were set; the test is true
    // when exactly one of the two is present.
    if (s.cluster.empty() != s.routes.empty()) {
        problem = "--cluster and --routes go together";
        return false;
    }
    if (s.showToken && s.writeOnly) {
        problem = "--show-token and --write-only do not go together";
        return false;
    }
    return true;
}

// `store` is used in place of s.store. The name, addresses and token go in as they are, so they
// must already have passed the checks above and ValidStationToken.
std::string StationServerConfig(const StationServerSettings& s, const std::string& store,
                                const std::string& token) {
    std::string text =
        "# The station's engine, written by kelp station-server at each start: edits are lost.\n"
        "# It holds the station's token: keep it private (mode 0600).\n";
    text += "server_name: \"" + s.name + "\"\n";
    text += "listen: \"" + s.listen + "\"\n";
    text += "authorization {\n  token: \"" + token + "\"\n}\n";
    text += "jetstream {\n  store_dir: \"" + store + "\"\n}\n";
    // A single server gets no cluster block. In a cluster the same token is both the password this
    // server asks for and the one it gives on each route.
    if (!s.cluster.empty()) {
        text += "cluster {\n  name: \"kelp-station\"\n  listen: \"" + s.cluster + "\"\n";
        text += "  authorization {\n    user: \"kelp\"\n    password: \"" + token + "\"\n  }\n";
        text += "  routes: [\n";
        for (const std::string& route : s.routes) {
            text += "    \"nats://kelp:" + token + "@" + route + "\"\n";
        }
        text += "  ]\n}\n";
    }
    return text;
}

// Letters and digits alone let the token stand unescaped both in a quoted string and between ':'
// and '@' in a route.
bool ValidStationToken(const std::string& token) {
    return token.size() >= 16 && token.size() <= 128 &&
           std::all_of(token.begin(), token.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace kelp::link

/*
 * Turns the byte stream of a cluster node into clean lines, answers its login and reads spots out
 * of single lines. ClusterSession::Receive feeds the bytes to the line reader, checks each
 * finished line for a prompt, then checks the unfinished tail, since a prompt may wait there.
 * Received lines and replies are only collected; sending them is up to the caller, who also
 * applies ParseSpotLine to the lines. The reader's partial line and the session's login flags last
 * between calls, so Begin has to run for each new connection.
 */
#include "link/cluster_lines.h"

#include <algorithm>
#include <cctype>

namespace kelp::link {

namespace {

// Only the space counts as blank, because CleanClusterLine turns tabs into spaces before lines are
// parsed.
bool IsBlank(char c) {
    return c == ' ';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The casts matter: tolower is undefined for a negative char.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The offset lets ParseSpotLine cut the comment out of the original text with its inner spacing
// intact. The view points into the text that was split, which must outlive the token.
struct Token {
    std::size_t at;  // offset in the text
    std::string_view text;
};

std::vector<Token> Tokens(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) tokens.push_back({start, text.substr(start, i - start)});
    }
    return tokens;
}

// "14025.4", "1825", "7001.25": kHz with up to three decimals, as Hz; 0 when it is none.
std::int64_t HertzOfKiloHertz(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view part = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    // Seven digits keep the result far inside 64 bits. A second dot ends up in `part` and fails
    // the digit test; "7001." has an empty `part` and is accepted as 7001 kHz.
    if (whole.empty() || whole.size() > 7 || part.size() > 3) return 0;
    std::int64_t hz = 0;
    for (char c : whole) {
        if (!IsDigit(c)) return 0;
        hz = hz * 10 + (c - '0');
    }
    hz *= 1000;
    // Each decimal is worth a tenth of the one before: "7001.25" gives 7001000 + 2 x 100 + 5 x 10
    // = 7001250.
    std::int64_t scale = 100;
    for (char c : part) {
        if (!IsDigit(c)) return 0;
        hz += (c - '0') * scale;
        scale /= 10;
    }
    return hz;
}

// A call as a node writes it: letters, digits and strokes, with a letter and a digit.
bool IsCallToken(std::string_view text) {
    if (text.size() < 3 || text.size() > 16) return false;
    bool letter = false, digit = false;
    for (char c : text) {
        const bool isLetter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (!isLetter && !IsDigit(c) && c != '/') return false;
        letter = letter || isLetter;
        digit = digit || IsDigit(c);
    }
    // Asking for both keeps out plain words such as "QRT" and plain numbers such as "599".
    return letter && digit;
}

// "1307Z": the minute of the day, or -1.
int MinuteOfTimeToken(std::string_view text) {
    if (text.size() != 5 || (text[4] != 'Z' && text[4] != 'z')) return -1;
    for (int i = 0; i < 4; ++i)
        if (!IsDigit(text[static_cast<std::size_t>(i)])) return -1;
    // The length test above makes these fixed positions valid. "1307Z" gives 13 x 60 + 7 = 787,
    // while "2400Z" is refused.
    const int hour = (text[0] - '0') * 10 + (text[1] - '0');
    const int minute = (text[2] - '0') * 10 + (text[3] - '0');
    if (hour > 23 || minute > 59) return -1;
    return hour * 60 + minute;
}

// These must be in lower case, because PromptAtEnd lowers the received text before comparing.
// "callsign:" needs its own entry, as it does not end with "call:".
constexpr const char* kCallPrompts[] = {"login:", "callsign:", "call:"};

}  // namespace

std::string CleanClusterLine(std::string_view raw) {
    std::string out;
    out.reserve(std::min(raw.size(), kClusterLineMax));
    for (char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        // DEL (127) matches none of the branches and is dropped like the control characters below
        // 32.
        if (byte == '\t') {
            out += ' ';
        } else if (byte >= 32 && byte < 127) {
            out += c;
        } else if (byte > 127) {
            out += '?';
        }
        // Bounds the work on long input while leaving room for leading blanks, which are trimmed
        // before the final cut.
        if (out.size() >= 2 * kClusterLineMax) break;
    }
    std::string trimmed(Trim(out));
    if (trimmed.size() > kClusterLineMax) trimmed.resize(kClusterLineMax);
    return trimmed;
}

std::optional<Spot> ParseSpotLine(std::string_view line) {
    if (!StartsWithNoCase(line, "DX de ")) return std::nullopt;
    std::string_view rest = line.substr(6);
    // The first colon ends the spotter, so later colons in the comment do no harm.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Spot spot;
    const std::string_view spotter = Trim(rest.substr(0, colon));
    if (spotter.empty() || spotter.find(' ') != std::string_view::npos) return std::nullopt;
    spot.spotter = std::string(spotter);
    rest = rest.substr(colon + 1);
    const std::vector<Token> tokens = Tokens(rest);
    // Frequency, call, then the time last or before a locator, zone or state.
    if (tokens.size() < 3) return std::nullopt;
    spot.hz = HertzOfKiloHertz(tokens[0].text);
    if (spot.hz <= 0 || !IsCallToken(tokens[1].text)) return std::nullopt;
    // 0 can stand for "not found", because token 0 is the frequency and is never tried as a time.
    std::size_t timeAt = 0;
    // The search runs from the end, so a time-like word earlier in the comment does not win. The
    // bound keeps the index at 2 or more, past frequency and call: with three tokens only the last
    // is tried.
    for (std::size_t back = 1; back <= 2 && back + 2 <= tokens.size(); ++back) {
        const std::size_t i = tokens.size() - back;
        if (const int minute = MinuteOfTimeToken(tokens[i].text); minute >= 0) {
            spot.minuteOfDay = minute;
            timeAt = i;
            break;
        }
    }
    if (timeAt == 0) return std::nullopt;
    spot.call = std::string(tokens[1].text);
    for (char& c : spot.call) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Cut by offsets, not joined from tokens. In "14025.0 UA3AAA up 2 1307Z" the call ends at 14
    // and the time starts at 20, which leaves " up 2 ", trimmed to "up 2".
    const std::size_t commentFrom = tokens[1].at + tokens[1].text.size();
    spot.comment = std::string(Trim(rest.substr(commentFrom, tokens[timeAt].at - commentFrom)));
    return spot;
}

std::string KiloHertzText(std::int64_t hz) {
    // Rounds half a tenth upwards, so a spot read as 7001.25 kHz is written as "7001.3".
    const std::int64_t tenths = (hz + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string SpotCommand(std::int64_t hz, std::string_view call) {
    // No line end is added here, nor to the session's replies; whoever sends them has to supply
    // it.
    return "DX " + KiloHertzText(hz) + " " + std::string(call);
}

void ClusterLineReader::Feed(std::string_view bytes, std::vector<std::string>& lines) {
    for (char c : bytes) {
        // In a CR LF pair the CR finishes the line and the LF then finds nothing gathered, so no
        // extra line appears. A line may also span several calls, as partial_ is kept.
        if (c == '\r' || c == '\n') {
            if (!partial_.empty()) {
                std::string line = CleanClusterLine(partial_);
                if (!line.empty()) lines.push_back(std::move(line));
            }
            partial_.clear();
            overlong_ = false;
        } else if (!overlong_) {
            partial_ += c;
            // Room for the control characters the cleaning takes out; beyond it, the rest of
            // the line is dropped.
            if (partial_.size() >= 2 * kClusterLineMax) overlong_ = true;
        }
    }
}

ClusterPrompt PromptAtEnd(std::string_view text) {
    // Trimming lets a prompt match when blanks follow its colon.
    const std::string lower = Lower(Trim(text));
    const auto endsWith = [&](std::string_view end) {
        return lower.size() >= end.size() &&
               lower.compare(lower.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith("password:")) return ClusterPrompt::Password;
    for (const char* prompt : kCallPrompts)
        if (endsWith(prompt)) return ClusterPrompt::Call;
    return ClusterPrompt::None;
}

// The call, password and commands are kept, so one session object can serve repeated connections.
void ClusterSession::Begin() {
    reader_.Clear();
    callSent_ = passwordSent_ = commandsSent_ = false;
}

void ClusterSession::Answer(ClusterPrompt prompt, std::vector<std::string>& replies) {
    // The call is sent each time it is asked for. A password prompt gets no reply until the call
    // has gone out, or when no password is set.
    if (prompt == ClusterPrompt::Call) {
        replies.push_back(call_);
        callSent_ = true;
    } else if (prompt == ClusterPrompt::Password && callSent_ && !password_.empty()) {
        replies.push_back(password_);
        passwordSent_ = true;
    }
}

void ClusterSession::Receive(std::string_view bytes, std::vector<std::string>& lines,
                             std::vector<std::string>& replies) {
    std::vector<std::string> received;
    reader_.Feed(bytes, received);
    for (std::string& line : received) {
        // Lines that arrive before the call was sent, such as a greeting, are passed on without
        // starting the node commands.
        const ClusterPrompt prompt = PromptAtEnd(line);
        if (prompt != ClusterPrompt::None) {
            Answer(prompt, replies);
        } else if (callSent_ && !commandsSent_) {
            // The node answered the login: its own filters go now, one command a line.
            for (const std::string& command : commands_) replies.push_back(command);
            // Set even when the command list is empty, because LoggedIn reads this flag.
            commandsSent_ = true;
        }
        lines.push_back(std::move(line));
    }
    // A prompt waits without a line end; once answered it is gone, so it is answered once.
    const ClusterPrompt waiting = PromptAtEnd(reader_.Partial());
    // Clearing also means that the text of a waiting prompt does not reach `lines`. It happens
    // whether or not Answer had a reply to give.
    if (waiting != ClusterPrompt::None) {
        Answer(waiting, replies);
        reader_.Clear();
    }
}

// The waits are 2, 4, 8, 16 and 32 s for one to five failures; a sixth doubling step would give 64
// s, so the cap takes over. The first test also keeps the shift from going negative for 0.
int ClusterRetryMs(int failures) {
    if (failures <= 1) return 2000;
    if (failures >= 6) return 60000;
    return 2000 << (failures - 1);
}

}  // namespace kelp::link

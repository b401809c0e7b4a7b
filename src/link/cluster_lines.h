#pragma once
// What a DX cluster node sends, line by line: the bytes split into bounded lines with the
// control characters taken out, the spot lines read by their anchors ("DX de", the frequency,
// the call, the trailing HHMMZ), and the line that posts a spot.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp::link {

// The longest line kept; the rest of a longer line, up to its line end, is dropped.
inline constexpr std::size_t kClusterLineMax = 256;

struct Spot {
    std::string spotter;   // "W3LPL", "PJ2A-#"
    std::int64_t hz = 0;   // the spotted frequency
    std::string call;      // upper case
    std::string comment;   // what stands between the call and the time, blanks trimmed
    int minuteOfDay = -1;  // from HHMMZ: hour x 60 + minute
};

// The line as the program keeps it: control characters (BEL included) removed, bytes above
// 126 shown as '?', cut to kClusterLineMax bytes, blanks trimmed at both ends.
std::string CleanClusterLine(std::string_view raw);

// A spot line, or nothing for every other line (announcements, WWV, talk, a prompt, a line
// cut short). The line is one CleanClusterLine gave.
std::optional<Spot> ParseSpotLine(std::string_view line);

// The line that posts a spot: "DX 14025.0 UA3AAA".
std::string SpotCommand(std::int64_t hz, std::string_view call);
// The frequency as the band map and the spot line write it: kHz with one decimal.
std::string KiloHertzText(std::int64_t hz);

// Splits the bytes of a connection into lines (CR LF, LF or CR end a line). Memory is bounded:
// a line never grows beyond kClusterLineMax bytes however long the node's line is.
class ClusterLineReader {
  public:
    // Appends the complete lines in `bytes` to `lines`, cleaned; empty lines are skipped.
    void Feed(std::string_view bytes, std::vector<std::string>& lines);
    // What came after the last line end (a prompt waits there), cleaned.
    std::string Partial() const { return CleanClusterLine(partial_); }
    void Clear() { partial_.clear(), overlong_ = false; }

  private:
    std::string partial_;
    bool overlong_ = false;
};

// The prompts of a node's login, as the text received so far ends.
enum class ClusterPrompt { None, Call, Password };
ClusterPrompt PromptAtEnd(std::string_view text);

// One connection's login and reading: answers the call prompt (login:, call:, callsign:) with
// the call and a password prompt with the password, sends the node commands once the node
// answers after the call, and hands on the lines it receives.
class ClusterSession {
  public:
    ClusterSession(std::string call, std::string password, std::vector<std::string> commands)
        : call_(std::move(call)), password_(std::move(password)), commands_(std::move(commands)) {}
    // A new connection: the login starts again.
    void Begin();
    // Bytes from the node: the complete lines go to `lines`, what to send back to `replies`.
    void Receive(std::string_view bytes, std::vector<std::string>& lines,
                 std::vector<std::string>& replies);
    bool LoggedIn() const { return commandsSent_; }

  private:
    void Answer(ClusterPrompt prompt, std::vector<std::string>& replies);

    std::string call_, password_;
    std::vector<std::string> commands_;
    ClusterLineReader reader_;
    bool callSent_ = false, passwordSent_ = false, commandsSent_ = false;
};

// The wait before connecting again after `failures` failed or lost connections in a row:
// 2 s, doubling up to a minute.
int ClusterRetryMs(int failures);

}  // namespace kelp::link

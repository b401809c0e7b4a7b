#pragma once
// Options.ini: the optional settings of the station's devices and the exports, beyond what the
// setup screens hold. INI sections with `key = value` lines; `#` or `;` start a comment. A
// missing file leaves every default; an unknown section or key, or a bad value, is named in
// `problems` (file, line, what was expected) and the default is kept, never stopping the program.
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kelp::link {

using platform::Files;

inline constexpr const char* kOptionsFile = "Options.ini";

struct ExportOptions {
    bool atQuit = true;      // at_quit: write the exports after the score table at a quit
    int minOffMinutes = 30;  // min_off_minutes: the shortest gap counted as off-time
};

struct CabrilloOptions {
    std::string contest;  // empty: the contest title with blanks turned into hyphens
    char layout = 'A';    // A: zone and serial as two tokens; B: the exchange as one
    std::string operators, club, soapbox, location;
};

enum class RigPtt { Lines, Cat };

struct RigOptions {
    bool enabled = false;  // true when the [rig] section exists
    int model = 2;         // hamlib model number; 2 is NET rigctl
    std::string port = "localhost:4532";
    int speed = 0;  // serial baud for direct models; 0 leaves the model's default
    int pollMs = 250;
    bool followBand = true, followMode = true;
    RigPtt ptt = RigPtt::Lines;
};

enum class KeyerDevice { Lines, Cwdaemon, Winkeyer, Rig };

struct KeyerOptions {
    bool present = false;  // true when the [keyer] section exists
    KeyerDevice device = KeyerDevice::Lines;
    std::string cwdaemon = "127.0.0.1:6789";
    std::string winkeyer = "/dev/ttyUSB0";
    int weight = 50;       // 10..90, 50 is the standard 1:3 ratio
    bool sidetone = true;  // the external keyer's own sidetone
};

enum class SidetoneOutput { Auto, Speaker, Sound, Off };

struct SidetoneOptions {
    SidetoneOutput output = SidetoneOutput::Auto;  // Auto: the sound card when it opens
    std::string device = "default";                // ALSA device name
    int pitch = 588;                               // Hz
    int volume = 50;                               // percent
};

struct CallsOptions {
    std::string scp = "MASTER.SCP";
};

// How a multi-operator station numbers its QSOs: one sequence for the whole station, or one per
// position (as a multi-two numbers per transmitter).
enum class StationSerials { Station, Position };

struct StationOptions {
    bool enabled = false;              // true when the [station] section exists
    std::vector<std::string> servers;  // servers: "nats://host:port", comma separated
    int position = 1;                  // 1..8, unique in the station
    StationSerials serials = StationSerials::Station;
    std::string token;  // the station's credential: never shown, logged or exported
};

struct Options {
    bool present = false;  // whether Options.ini was there
    ExportOptions exports;
    CabrilloOptions cabrillo;
    RigOptions rig;
    KeyerOptions keyer;
    SidetoneOptions sidetone;
    CallsOptions calls;
    StationOptions station;
    // One text per problem found, "Options.ini line 4: [rig] poll_ms: a number 50..10000".
    std::vector<std::string> problems;
};

// Parses the text of an Options.ini; `fileName` names the file in the problems.
Options ParseOptions(std::string_view text, std::string_view fileName = kOptionsFile);

// Whether `server` is "nats://host:port" with a port 1..65535.
bool ValidStationServer(std::string_view server);

// Reads Options.ini from the working directory; a missing or unreadable file gives the defaults
// (an unreadable one is named in `problems`).
Options ReadOptions(Files& files, const std::string& name = kOptionsFile);

}  // namespace kelp::link

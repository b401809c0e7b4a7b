#pragma once
// `kelp station-server`: the engine of a multi-operator station, one server or three forming a
// cluster. The command line becomes the settings; the settings and the station's token become
// the engine's configuration file. The token is the station's credential: positions give it in
// Options.ini, and the cluster's servers give it to each other on their routes.
#include <string>
#include <vector>

namespace kelp::link {

struct StationServerSettings {
    std::string listen = "0.0.0.0:4222";  // --listen HOST:PORT: where positions connect
    std::string name;                     // --name: unique in the cluster; the host's by default
    std::string store = "station-store";  // --store DIR: the engine's files
    std::string cluster;                  // --cluster HOST:PORT: where the other servers connect
    std::vector<std::string> routes;      // --routes HOST:PORT,...: every server of the cluster
    std::string tokenFile = "station.token";     // --token-file FILE, mode 0600
    std::string config = "station-server.conf";  // --config FILE, mode 0600 (it holds the token)
    bool showToken = false;                      // --show-token: print it and stop
    bool writeOnly = false;                      // --write-only: write the files, do not run
};

// The words after "station-server"; false with `problem` set on a wrong command line.
bool ParseStationServerArgs(const std::vector<std::string>& args, StationServerSettings& settings,
                            std::string& problem);

// The engine's configuration text; `store` is the store's absolute path.
std::string StationServerConfig(const StationServerSettings& settings, const std::string& store,
                                const std::string& token);

// Whether `token` is a station token as generated (letters and digits, 16 to 128 of them).
bool ValidStationToken(const std::string& token);

inline constexpr const char* kStationServerUsage =
    "Usage: kelp station-server [--listen HOST:PORT] [--name NAME] [--store DIR]\n"
    "         [--cluster HOST:PORT --routes HOST:PORT,HOST:PORT,HOST:PORT]\n"
    "         [--token-file FILE] [--config FILE] [--write-only | --show-token]\n";

}  // namespace kelp::link

#pragma once
// `kelp station-server`: finds or makes the station's token (a file of mode 0600), writes the
// engine's configuration beside it (mode 0600, as it holds the token) and becomes the engine
// (the Debian nats-server). The token is printed only when asked with --show-token.
#include <string>
#include <vector>

namespace kelp::platform::linux_platform {

// `args` are the words after "station-server"; returns the exit code when it does not become the
// engine (0 after --write-only or --show-token, 1 on a problem, 2 on a wrong command line).
int RunStationServer(const std::vector<std::string>& args);

}  // namespace kelp::platform::linux_platform

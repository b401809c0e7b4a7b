#pragma once
// The station's engine for the tests and the benchmarks that run against the real one:
// `kelp station-server` started by station_ctl.sh on free loopback ports, its folder in TMPDIR.
// The servers are stopped and the folder removed when the object goes, and the script's
// watchdog kills them should this process end without that. Real time; every wait the script
// makes is bounded.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kelp::station_test {

class StationServers {
  public:
    // `ctl`: station_ctl.sh; `kelp`: the built program; `tag` names the folder.
    StationServers(std::string ctl, std::string kelp, const std::string& tag)
        : ctl_(std::move(ctl)), kelp_(std::move(kelp)) {
        const char* tmp = std::getenv("TMPDIR");
        dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/kelp-" + tag + ".XXXXXX";
        if (::mkdtemp(dir.data()) == nullptr) dir.clear();
    }
    ~StationServers() {
        if (dir.empty()) return;
        Command("cleanup");
        [[maybe_unused]] const int rc = std::system(("rm -rf '" + dir + "'").c_str());
    }
    StationServers(const StationServers&) = delete;
    StationServers& operator=(const StationServers&) = delete;

    // Whether nats-server is installed here.
    static bool Installed() { return std::system("command -v nats-server >/dev/null") == 0; }

    // Starts `count` servers (one, or three as a cluster) and reads their token and URLs.
    bool Start(int count) {
        std::string urls;
        if (dir.empty() || !Command("start " + std::to_string(count)) ||
            !Command("token", &token) || !Command("urls", &urls))
            return false;
        servers.clear();
        for (std::size_t at = 0; at < urls.size();) {
            const std::size_t comma = std::min(urls.find(',', at), urls.size());
            servers.push_back(urls.substr(at, comma - at));
            at = comma + 1;
        }
        return !token.empty() && !servers.empty();
    }

    // Runs station_ctl.sh COMMAND (start N | run I | stop I | kill I | pause I | resume I |
    // restart I | url I | urls | token | wait_ready I | cleanup); its output without the last line
    // end in `out`. False, with the output on stderr, when it failed.
    bool Command(const std::string& command, std::string* out = nullptr) const {
        const std::string line = "STATION_OWNER=" + std::to_string(::getpid()) + " bash '" + ctl_ +
                                 "' '" + kelp_ + "' '" + dir + "' " + command + " 2>&1";
        std::string text;
        FILE* pipe = ::popen(line.c_str(), "r");
        if (pipe == nullptr) return false;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        const bool ok = ::pclose(pipe) == 0;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (!ok) std::fprintf(stderr, "station_ctl %s: %s\n", command.c_str(), text.c_str());
        if (out != nullptr) *out = text;
        return ok;
    }
    // The output of a command that prints (url I, token).
    std::string Output(const std::string& command) const {
        std::string out;
        Command(command, &out);
        return out;
    }

    std::string dir, token;
    std::vector<std::string> servers;

  private:
    std::string ctl_, kelp_;
};

}  // namespace kelp::station_test

#pragma once
// The link to a DX cluster node: a telnet-style line connection that logs in with the call,
// sends the node's commands, hands the lines it receives to the program and sends the lines
// the program posts. Every call returns at once; the connection runs elsewhere (a worker
// thread on Linux, virtual time in the tests) and comes back by itself after a loss.
#include <string>
#include <vector>

namespace kelp::platform {

struct ClusterSettings {
    std::string host;
    int port = 7300;
    std::string call;                   // the login call
    std::string password;               // sent only when the node asks for one
    std::vector<std::string> commands;  // sent verbatim after the login, one a line
};

class ClusterLink {
  public:
    virtual ~ClusterLink() = default;
    virtual void Start(const ClusterSettings& settings) = 0;
    virtual bool Connected() = 0;
    // Moves the lines received since the last call (oldest first) to `lines`. The lines are
    // cleaned and bounded; when the program falls far behind, the oldest are dropped.
    virtual void TakeLines(std::vector<std::string>& lines) = 0;
    // Sends one line (without its line end); false, and nothing sent, while not connected.
    virtual bool Send(const std::string& line) = 0;
};

}  // namespace kelp::platform

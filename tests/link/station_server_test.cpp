#include "link/station_server.h"

#include <gtest/gtest.h>

namespace kelp::link {
namespace {

TEST(StationServerTest, TheCommandLineBecomesTheSettings) {
    StationServerSettings s;
    std::string problem;
    ASSERT_TRUE(ParseStationServerArgs(
        {"--listen", "192.168.1.2:4222", "--name", "pc-1", "--store", "/srv/store", "--cluster",
         "192.168.1.2:6222", "--routes", "pc-1:6222,pc-2:6222,192.168.1.4:6222", "--token-file",
         "t", "--config", "c.conf", "--write-only"},
        s, problem))
        << problem;
    EXPECT_EQ(s.listen, "192.168.1.2:4222");
    EXPECT_EQ(s.name, "pc-1");
    EXPECT_EQ(s.store, "/srv/store");
    EXPECT_EQ(s.cluster, "192.168.1.2:6222");
    EXPECT_EQ(s.routes, (std::vector<std::string>{"pc-1:6222", "pc-2:6222", "192.168.1.4:6222"}));
    EXPECT_EQ(s.tokenFile, "t");
    EXPECT_EQ(s.config, "c.conf");
    EXPECT_TRUE(s.writeOnly);
    StationServerSettings defaults;
    ASSERT_TRUE(ParseStationServerArgs({}, defaults, problem));
    EXPECT_EQ(defaults.listen, "0.0.0.0:4222");
    EXPECT_EQ(defaults.store, "station-store");
    EXPECT_TRUE(defaults.routes.empty());
}

TEST(StationServerTest, AWrongCommandLineIsNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"--port", "1"}, "unknown argument \"--port\""},
        {{"--listen"}, "--listen: HOST:PORT"},
        {{"--listen", "4222"}, "--listen: HOST:PORT"},
        {{"--listen", "h:99999"}, "--listen: HOST:PORT"},
        {{"--name", "pc 1"}, "--name: letters, digits, - and _"},
        // Nothing that could change what the configuration says.
        {{"--store", "a\" }\nlisten: 0.0.0.0:1 #"}, "--store: a folder"},
        {{"--store", "$HOME"}, "--store: a folder"},
        {{"--token-file", "a\\b"}, "--token-file: a file"},
        {{"--routes", "a:1,b"}, "--routes: HOST:PORT,HOST:PORT,..."},
        {{"--cluster", "a:1"}, "--cluster and --routes go together"},
        {{"--routes", "a:1,b:1,c:1"}, "--cluster and --routes go together"},
        {{"--show-token", "--write-only"}, "--show-token and --write-only do not go together"},
    };
    for (const Case& c : cases) {
        StationServerSettings s;
        std::string problem;
        EXPECT_FALSE(ParseStationServerArgs(c.args, s, problem)) << c.problem;
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(StationServerTest, TheConfigurationAuthorisesClientsAndRoutesWithTheToken) {
    StationServerSettings s;
    s.name = "pc1";
    s.listen = "0.0.0.0:4222";
    const std::string single = StationServerConfig(s, "/c/station-store", "Tok3n");
    EXPECT_NE(single.find("server_name: \"pc1\"\n"), std::string::npos);
    EXPECT_NE(single.find("listen: \"0.0.0.0:4222\"\n"), std::string::npos);
    EXPECT_NE(single.find("authorization {\n  token: \"Tok3n\"\n}\n"), std::string::npos);
    EXPECT_NE(single.find("jetstream {\n  store_dir: \"/c/station-store\"\n}\n"),
              std::string::npos);
    EXPECT_EQ(single.find("cluster"), std::string::npos);
    s.cluster = "0.0.0.0:6222";
    s.routes = {"pc1:6222", "pc2:6222"};
    const std::string cluster = StationServerConfig(s, "/c/station-store", "Tok3n");
    EXPECT_NE(cluster.find("  listen: \"0.0.0.0:6222\"\n"
                           "  authorization {\n    user: \"kelp\"\n    password: \"Tok3n\"\n  }\n"
                           "  routes: [\n    \"nats://kelp:Tok3n@pc1:6222\"\n"
                           "    \"nats://kelp:Tok3n@pc2:6222\"\n  ]\n"),
              std::string::npos)
        << cluster;
}

TEST(StationServerTest, TokenForm) {
    EXPECT_TRUE(ValidStationToken("abcdefghABCDEFGH0123"));
    for (const char* bad :
         {"", "short", "abcdefgh ABCDEFGH", "abcdefgh\"ABCDEFGH", "abcdefghABCDEFGH-"}) {
        EXPECT_FALSE(ValidStationToken(bad)) << bad;
    }
    EXPECT_FALSE(ValidStationToken(std::string(129, 'a')));
}

}  // namespace
}  // namespace kelp::link

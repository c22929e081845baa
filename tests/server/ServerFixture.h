// The private server that fbserver.sh starts as a CTest fixture, as the tests see it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace server_fixture
{
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The server the fixture started; empty server when the test must end.
struct ServerInfo
{
    std::string server;     // "localhost/<port>"
    std::string password;
    std::string dbDir;
};

// Fails the test when there is no server, except for the environmental reasons that
// fbserver.sh writes to STATE_DIR/skip, which are printed and skip the test.
#define REQUIRE_SERVER(info)                                                              \
    ServerInfo info;                                                                      \
    {                                                                                     \
        const char* state = std::getenv("QUARNELLO_SERVER_STATE");                       \
        ASSERT_NE(state, nullptr) << "QUARNELLO_SERVER_STATE is not set: run through ctest"; \
        const std::string dir = state;                                                    \
        if (std::filesystem::exists(dir + "/skip"))                                       \
            GTEST_SKIP() << "no server on this machine: " << server_fixture::readFile(dir + "/skip");    \
        ASSERT_TRUE(std::filesystem::exists(dir + "/pid"))                                \
            << "the server fixture did not start (see fbserver_start's output)";         \
        info.server = "localhost/" + server_fixture::readFile(dir + "/port");                             \
        info.password = server_fixture::readFile(dir + "/password");                                      \
        info.dbDir = server_fixture::readFile(dir + "/dbdir");                            \
    }

inline std::string freshPath(const ServerInfo& info, const std::string& name)
{
    const std::string path = info.dbDir + "/" + name + ".fdb";
    std::filesystem::remove(path);
    return path;
}
} // namespace server_fixture

using server_fixture::ServerInfo;
using server_fixture::freshPath;

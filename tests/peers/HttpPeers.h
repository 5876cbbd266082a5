#pragma once
// The loopback peers of the network tests, as the tests see them: ports, the folder served under
// "/files/" and the request lines the peers have logged. The peers are started by a ctest fixture
// (krv_use_http_peers), which gives the test the peer folder in KRV_PEER_DIR.

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace HttpPeers {

// The peer folder as a Windows path (the fixture passes the host's path; wine shows it on Z:).
inline std::string folder()
{
    const char* dir = std::getenv("KRV_PEER_DIR");
    if (!dir || !*dir)
        throw std::runtime_error("KRV_PEER_DIR is not set: the test needs krv_use_http_peers");
    std::string path = dir;
    if (path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

inline int port(const char* name)
{
    std::ifstream env(folder() + "\\peers.env");
    std::string line;
    const std::string prefix = std::string(name) + "=";
    while (std::getline(env, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atoi(line.c_str() + prefix.size());
    throw std::runtime_error("no " + std::string(name) + " in peers.env");
}

// HTTP on 127.0.0.1.
inline int httpPort() { return port("HTTP_PORT"); }
// HTTPS on 127.0.0.1 with a self-signed certificate for CN=localhost.
inline int httpsPort() { return port("HTTPS_PORT"); }
// HTTP on 127.0.0.2: "another host".
inline int otherHostPort() { return port("OTHER_HOST_PORT"); }
// Accepts connections on 127.0.0.1 and never answers.
inline int silentPort() { return port("SILENT_PORT"); }

// The folder served under "/files/"; tests write their fixtures there under unique names.
inline std::string filesFolder() { return folder() + "\\files"; }

// "http://127.0.0.1:PORT" + path.
inline std::string httpUrl(const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(httpPort()) + path;
}

// Writes a fixture file into filesFolder().
inline void writeFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(filesFolder() + "\\" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write peer file " + name);
}

// How many request lines ("METHOD /path?query") logged so far contain substring.
inline int requestCount(const char* substring)
{
    std::ifstream log(folder() + "\\requests.log");
    std::string line;
    int count = 0;
    while (std::getline(log, line))
        if (line.find(substring) != std::string::npos)
            ++count;
    return count;
}

}  // namespace HttpPeers

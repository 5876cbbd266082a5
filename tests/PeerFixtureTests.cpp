// The loopback peers are reachable from a Windows program under wine and log what they serve.
#include "HttpPeers.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Sends one bare GET to the loopback port and collects everything received until recv returns 0 or
// an error. The result is empty when Winsock fails to start or the connect fails.
std::string RawGet(int port, const std::string& path)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return "";
    std::string answer;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s != INVALID_SOCKET && connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The read loop below ends only when the peer closes the connection after its answer.
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        send(s, request.data(), static_cast<int>(request.size()), 0);
        char buffer[4096];
        int n;
        while ((n = recv(s, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, static_cast<size_t>(n));
    }
    if (s != INVALID_SOCKET)
        closesocket(s);
    WSACleanup();
    return answer;
}

}  // namespace

TEST(PeerFixture, ServesFixtureFilesAndLogsTheRequest)
{
    HttpPeers::writeFile("peer-fixture-check.txt", "fixture body");
    const std::string answer = RawGet(HttpPeers::httpPort(), "/files/peer-fixture-check.txt");
    // A find result of 0 means the answer begins with the status line; the peer answers as 1.1
    // even to this 1.0 request.
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200")) << answer;
    EXPECT_NE(std::string::npos, answer.find("\r\n\r\nfixture body")) << answer;
    // The count must be exactly one, so the fixture file name has to be unique to this test.
    EXPECT_EQ(1, HttpPeers::requestCount("GET /files/peer-fixture-check.txt"));
}

// DUrl::split against the system's URL parser: where both accept a URL they must name the same
// host, port and path, so that a host checked by the library is the host the request goes to.
#ifdef _WIN32

#include "DUrl.h"
#include "DWString.h"

#include "UrlSplitCases.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, DWORD length)
{
    DString s;
    s.assignWide(text, static_cast<int64>(length));
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

TEST(UrlSystem, SplitAgreesWithSystemParser)
{
    int compared = 0;
    for (const UrlSplitCase& c : kUrlSplitCases) {
        DString scheme, host, path, port;
        if (DUrl(c.url).split(scheme, host, path, port) != 0)
            continue;
        const DWString wide(c.url);
        wchar_t hostName[512] = {}, urlPath[2048] = {}, extraInfo[2048] = {};
        URL_COMPONENTSW parts = {};
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = hostName;
        parts.dwHostNameLength = 512;
        parts.lpszUrlPath = urlPath;
        parts.dwUrlPathLength = 2048;
        parts.lpszExtraInfo = extraInfo;
        parts.dwExtraInfoLength = 2048;
        if (!InternetCrackUrlW(wide.str(), 0, 0, &parts))
            continue;
        ++compared;
        EXPECT_EQ(Utf8(hostName, parts.dwHostNameLength), std::string(host.str())) << c.url;
        if (!port.isEmpty()) {
            EXPECT_EQ(static_cast<long>(parts.nPort), std::atol(port.str() + 1)) << c.url;
        }
        const std::string systemPath = Utf8(urlPath, parts.dwUrlPathLength) + Utf8(extraInfo, parts.dwExtraInfoLength);
        EXPECT_EQ(systemPath, std::string(path.str())) << c.url;
    }
    EXPECT_GT(compared, 5);
}

} // namespace

#endif

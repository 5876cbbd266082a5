// URLs for log lines, with their user information masked.
#include "UrlForLog.h"

#include <cstring>

void AppendUrlForLog(DString& out, const char* url)
{
    if (!url)
        return;
    const char* marker = std::strstr(url, "://");
    if (!marker) {
        out.append(url);
        return;
    }
    const char* authority = marker + 3;
    const char* authorityEnd = authority + std::strcspn(authority, "/?#");
    const char* lastAt = nullptr;
    for (const char* p = authority; p < authorityEnd; ++p) {
        if (*p == '@')
            lastAt = p;
    }
    if (!lastAt) {
        out.append(url);
        return;
    }
    out.append(url, authority - url);
    out.append("********");
    out.append(lastAt);
}

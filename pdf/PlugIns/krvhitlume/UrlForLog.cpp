// URLs and HTTP headers for log lines, with user information and secret header values masked.
#include "UrlForLog.h"

#include "TextCompare.h"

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

namespace {

bool IsSecretHeader(const char* line, const char* colon)
{
    const char* const secrets[] = {"Cookie", "Set-Cookie", "Authorization", "Proxy-Authorization"};
    const char* nameEnd = colon;
    while (nameEnd > line && (nameEnd[-1] == ' ' || nameEnd[-1] == '\t'))
        --nameEnd;
    const std::ptrdiff_t length = nameEnd - line;
    for (const char* secret : secrets) {
        if (static_cast<std::ptrdiff_t>(std::strlen(secret)) == length && EqualNoCase(line, secret, length))
            return true;
    }
    return false;
}

} // namespace

void AppendHeadersForLog(DString& out, const char* headers)
{
    if (!headers)
        return;
    const char* line = headers;
    while (*line) {
        const char* end = line;
        while (*end && *end != '\r' && *end != '\n')
            ++end;
        const char* colon = static_cast<const char*>(std::memchr(line, ':', static_cast<size_t>(end - line)));
        if (colon && IsSecretHeader(line, colon)) {
            out.append(line, colon + 1 - line);
            out << " ********";
        } else {
            out.append(line, end - line);
        }
        const char* next = end;
        while (*next == '\r' || *next == '\n')
            ++next;
        out.append(end, next - end);
        line = next;
    }
}

// URLs and HTTP headers for log lines, with user information and secret header values masked.
#include "UrlForLog.h"

#include "TextCompare.h"

#include <cstring>

namespace {

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

// The start of the next authority in text: after ':' and two slashes or backslashes; null when
// there is none.
const char* FindAuthority(const char* text)
{
    for (const char* colon = std::strchr(text, ':'); colon != nullptr; colon = std::strchr(colon + 1, ':')) {
        if (IsSlash(colon[1]) && IsSlash(colon[2]))
            return colon + 3;
    }
    return nullptr;
}

// Where the user information of the authority [authority, end) ends: its last '@' or "%40";
// null when it has none.
const char* UserInformationEnd(const char* authority, const char* end)
{
    const char* last = nullptr;
    for (const char* p = authority; p < end; ++p) {
        if (*p == '@' || (*p == '%' && end - p >= 3 && p[1] == '4' && p[2] == '0'))
            last = p;
    }
    return last;
}

} // namespace

void AppendUrlForLog(DString& out, const char* url)
{
    if (!url)
        return;
    const char* copied = url;
    for (const char* authority = FindAuthority(url); authority != nullptr;) {
        const char* end = authority + std::strcspn(authority, "/?#");
        const char* userEnd = UserInformationEnd(authority, end);
        if (userEnd) {
            out.append(copied, authority - copied);
            out.append("********");
            copied = userEnd;
        }
        // The next "://" may stand inside this authority ("x:// http://u:p@h/").
        authority = FindAuthority(userEnd ? userEnd : authority);
    }
    out.append(copied);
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

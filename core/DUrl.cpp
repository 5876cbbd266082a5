// URL splitting, resolution of references and building.
#include "DUrl.h"

#include "PathFunctions.h"
#include "TextCompare.h"

#include <cstring>

namespace {

const int64 kHighestPort = 65535;

// Byte ranges [start, end) of a URL's parts.
struct UrlParts {
    int64 authorityStart = 0; // after "://"
    int64 hostStart = 0;
    int64 hostEnd = 0;
    int64 authorityEnd = 0; // where the path begins
};

bool EndsAuthority(char c)
{
    return c == '/' || c == '?' || c == '#';
}

// The end of the authority that begins at start: the first '/', '?' or '#', else n.
int64 AuthorityEnd(const char* s, int64 start, int64 n)
{
    int64 i = start;
    while (i < n && !EndsAuthority(s[i]))
        ++i;
    return i;
}

// The parts of the URL s of n bytes; false when it is no URL, its port is not a number of 0 to
// 65535, or its authority holds a backslash or more than one '@' (parsers differ on where the
// host of such a URL lies, so no host is named for it).
bool FindUrlParts(const char* s, int64 n, UrlParts& parts)
{
    if (!IsUrl(s))
        return false;
    const char* marker = std::strstr(s, "://");
    parts.authorityStart = marker - s + 3;
    parts.authorityEnd = AuthorityEnd(s, parts.authorityStart, n);

    // The host follows the '@' of user information: "trusted@evil" names evil.
    parts.hostStart = parts.authorityStart;
    for (int64 i = parts.authorityStart; i < parts.authorityEnd; ++i) {
        if (s[i] == '\\' || (s[i] == '@' && parts.hostStart != parts.authorityStart))
            return false;
        if (s[i] == '@')
            parts.hostStart = i + 1;
    }
    parts.hostEnd = parts.hostStart;
    while (parts.hostEnd < parts.authorityEnd && s[parts.hostEnd] != ':')
        ++parts.hostEnd;
    if (parts.hostEnd == parts.authorityEnd)
        return true;

    const int64 firstDigit = parts.hostEnd + 1;
    if (firstDigit == parts.authorityEnd)
        return false;
    int64 port = 0;
    for (int64 i = firstDigit; i < parts.authorityEnd; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        port = port * 10 + (s[i] - '0');
        if (port > kHighestPort)
            return false;
    }
    return true;
}

// A URL path is no file path: "//d1/d2" is no share root. The path is given one leading '/' in
// place of its leading separators, so that ".." climbs up to the host and no further.
void RootAtOneSlash(DString& path)
{
    int64 separators = 0;
    while (IsPathSeparator(path.str()[separators]))
        ++separators;
    path.remove(0, separators);
    path.insert("/", 0);
}

} // namespace

DUrl::DUrl() = default;

DUrl::DUrl(const char* text) : DFilename(text) {}

int32 DUrl::split(DString& scheme, DString& host, DString& path, DString& port) const
{
    // Read the text before emptying the parts: one of them may be this string.
    const DString text(*this);
    scheme.clear();
    host.clear();
    path.clear();
    port.clear();
    UrlParts parts;
    const char* s = text.str();
    if (!FindUrlParts(s, text.length(), parts))
        return -1;
    scheme.append(s, parts.authorityStart);
    host.append(s + parts.hostStart, parts.hostEnd - parts.hostStart);
    port.append(s + parts.hostEnd, parts.authorityEnd - parts.hostEnd);
    path.append(s + parts.authorityEnd, text.length() - parts.authorityEnd);
    return 0;
}

int32 DUrl::splitWithQuery(DString& scheme, DString& host, DString& path, DString& query, DString& port) const
{
    query.clear();
    const int32 result = split(scheme, host, path, port);
    const int64 mark = path.find('?');
    if (mark >= 0) {
        query.append(path.str() + mark, path.length() - mark);
        path.truncate(mark);
    }
    return result;
}

DString* DUrl::getPath(DString& path) const
{
    const DString text(*this);
    path.clear();
    const char* marker = std::strstr(text.str(), "://");
    if (!marker)
        return nullptr;
    const int64 start = AuthorityEnd(text.str(), marker - text.str() + 3, text.length());
    path.append(text.str() + start, text.length() - start);
    return &path;
}

void DUrl::makeAbsolute(const char* baseUrl)
{
    if (isUrl())
        return;
    DUrl base;
    base.assignWithForwardSlashes(baseUrl);
    DString scheme, host, basePath, port;
    if (base.split(scheme, host, basePath, port) != 0)
        return;

    const char* reference = str();
    DString result(scheme);
    if (reference[0] == '/' && reference[1] == '/') {
        result.append(reference + 2);
    } else if (reference[0] == '/') {
        result << host << port << reference;
    } else {
        // The folder of the base document: its path without query, fragment and last component.
        DString folder(basePath);
        folder.truncateAt('#');
        folder.cutAtQuery();
        folder.removeLastComponent();
        // Only the reference's path is normalised; its query and fragment are kept as given.
        const int64 queryStart = static_cast<int64>(std::strcspn(reference, "?#"));
        DString referencePath;
        referencePath.append(reference, queryStart);
        folder.appendPath(referencePath.str());
        RootAtOneSlash(folder);
        folder.normalizePath(true);
        result << host << port;
        result.appendPath(folder.str());
        result.append(reference + queryStart);
    }
    assignWithForwardSlashes(result.str());
}

const char* FindCharOrEnd(const char* text, int ch)
{
    if (!text)
        return nullptr;
    while (*text && *text != static_cast<char>(ch))
        ++text;
    return text;
}

void BuildUrl(DString& out, const char* scheme, const char* host, const char* path, bool pathIsEncoded)
{
    DString result(IsBlank(scheme) ? "http://" : scheme);
    result.append(host);
    if (pathIsEncoded) {
        result.appendPath(path);
    } else {
        DString encoded;
        encoded.appendUrlEncoded(path);
        result.appendPath(encoded.str());
    }
    out.assign(result);
}

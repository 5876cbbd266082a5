// URL pairs as web pages and servers give them: a document URL and a hit-file URL parsed, the
// hit-file URL resolved against the document as a redirect would be, and the highlighting
// policy's decision over the pair.
//
// Input: one byte of policy settings, then lines: the document URL, the hit-file URL, and the
// allowed cross-domain servers.
// Properties of an allowed hit file:
// - a web document is never allowed a file, share or plain-path hit;
// - an allowed host holds none of @ % \ ? # or a blank, and is the server name the policy
//   compared (no variant spelling that the comparison reads as another name);
// - the policy and the fetch see the same URL: the text the request is sent splits into the
//   host and port the policy approved, and so does the server check's query URL.
// Properties of resolution: a relative reference keeps the base's scheme, host and port, and its
// resolved path holds no "." or ".." component and no empty one.
#include "FuzzCheck.h"
#include "DWString.h"
#include "HighlightingPolicy.h"
#include "HostNames.h"
#include "PathFunctions.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

struct SplitUrl {
    bool splits = false;
    std::string scheme, host, path, port;
};

SplitUrl Split(const char* text)
{
    DString scheme, host, path, port;
    SplitUrl parts;
    parts.splits = DUrl(text).split(scheme, host, path, port) == 0;
    parts.scheme = scheme.str();
    parts.host = host.str();
    parts.path = path.str();
    parts.port = port.str();
    return parts;
}

// The text the HTTP request is sent: HttpGetText reads the URL through UTF-16.
std::string RequestText(const char* url)
{
    DWString wide;
    wide.assign(url, -1);
    DString narrow;
    narrow.assignWide(wide.str(), wide.length());
    return narrow.str();
}

void CheckFetchedHost(const std::string& what, const std::string& requestUrl, const Utilities::Url& xml)
{
    const SplitUrl request = Split(requestUrl.c_str());
    FUZZ_CHECK(request.splits, what + ": " + requestUrl);
    FUZZ_CHECK(request.host == xml.host.str(), what + ": " + requestUrl + " reaches " + request.host);
    const int32 port = request.port.empty() ? 0 : std::atoi(request.port.c_str() + 1);
    FUZZ_CHECK(port == xml.port, what + ": " + requestUrl);
}

void CheckAllowedHitFile(const std::string& documentUrl, const std::string& xmlUrl)
{
    const Utilities::Url document(documentUrl.c_str());
    const Utilities::Url xml(xmlUrl.c_str());
    const std::string pair = documentUrl + " / " + xmlUrl;
    if (xml.kind == Utilities::UrlKindFile) {
        FUZZ_CHECK(NamesLocalFile(documentUrl.c_str(), document), "a web document is never allowed a file hit: " + pair);
        FUZZ_CHECK(NamesLocalFile(xmlUrl.c_str(), xml), "a hit file on disk is a local one: " + pair);
        FUZZ_CHECK(xml.host.isEmpty(), "no share hit: " + pair);
        return;
    }
    const char* host = xml.host.str();
    FUZZ_CHECK(*host != 0, "an allowed hit file has a host: " + pair);
    for (const char* p = host; *p; ++p)
        FUZZ_CHECK(static_cast<unsigned char>(*p) > ' ' && !std::strchr("@%\\?#", *p),
                   "an allowed host holds none of @ % \\ ? # or a blank: " + pair);

    // The name the policy compared is the host the request reaches (letter case aside).
    DString server, lowerHost(host);
    SetServerName(server, host);
    lowerHost.toLower();
    FUZZ_CHECK(std::string(server.str()) == lowerHost.str(), "the policy compares the host as written: " + pair);

    const std::string request = RequestText(xmlUrl.c_str());
    CheckFetchedHost("the fetch sees the URL the policy approved", request, xml);
    DString query(request.c_str());
    query.cutAtQuery();
    query << "?IsLumivex";
    CheckFetchedHost("the server check sees the URL the policy approved", query.str(), xml);
}

// A component of path (up to its query or fragment) that normalising should have removed.
bool HasDotOrEmptyComponent(const std::string& path)
{
    const std::string plain = path.substr(0, path.find_first_of("?#"));
    size_t start = plain.empty() || plain[0] != '/' ? 0 : 1;
    while (start <= plain.size()) {
        size_t end = plain.find('/', start);
        if (end == std::string::npos)
            end = plain.size();
        const std::string component = plain.substr(start, end - start);
        if (component == "." || component == "..")
            return true;
        if (component.empty() && end < plain.size())
            return true;
        start = end + 1;
    }
    return false;
}

void CheckResolution(const std::string& base, const std::string& reference)
{
    DUrl target(reference.c_str());
    target.convertSlashes('/');
    const bool wasUrl = IsUrl(target.str());
    const bool networkPath = std::strncmp(target.str(), "//", 2) == 0;
    const bool rootPath = !networkPath && target.str()[0] == '/';
    target.makeAbsolute(base.c_str());
    DString slashedBase;
    slashedBase.assignWithForwardSlashes(base.c_str());
    const SplitUrl baseParts = Split(slashedBase.str());
    if (wasUrl || networkPath || !baseParts.splits)
        return;
    const std::string what = base + " + " + reference + " = " + target.str();
    const SplitUrl resolved = Split(target.str());
    FUZZ_CHECK(resolved.splits, "a resolved reference is a URL: " + what);
    FUZZ_CHECK(resolved.scheme == baseParts.scheme && resolved.host == baseParts.host && resolved.port == baseParts.port,
               "a relative reference stays on the base's server: " + what);
    if (!rootPath)
        FUZZ_CHECK(!HasDotOrEmptyComponent(resolved.path), "a resolved path is normalised: " + what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::string> lines = Lines(InputText(data + 1, size - 1));
    const std::string documentUrl = lines[0];
    const std::string xmlUrl = lines.size() > 1 ? lines[1] : "";

    DWStringList servers;
    for (size_t i = 2; i < lines.size(); ++i)
        servers.append(lines[i].c_str());
    HighlightingPolicySettings settings;
    settings.allowWebHighlighting = data[0] & 1;
    settings.allowWithinDomain = data[0] & 2;
    settings.allowCrossDomain = data[0] & 4;
    settings.allowedServers = &servers;

    DStringList log;
    if (DecideHighlightingPolicy(settings, documentUrl.c_str(), xmlUrl.c_str(), log) == PolicyAllowed)
        CheckAllowedHitFile(documentUrl, xmlUrl);
    CheckResolution(documentUrl, xmlUrl);
    return 0;
}

// Server names and the same-server and same-domain comparisons.
#include "HostNames.h"

#include "DStringList.h"
#include "TextCompare.h"
#include "Url.h"

#include <cstring>

namespace {

// Labels of a host name, split at '.' and ':', empty labels dropped.
void SplitLabels(const DString& host, DStringList& labels)
{
    labels.appendTokens(host.str(), ".:", false);
}

} // namespace

bool IsAcceptableHost(const char* host)
{
    if (!host || !*host)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(host); *p; ++p) {
        // Bytes are read unsigned, so bytes above 0x7F pass and non-ASCII host names are accepted.
        if (*p <= ' ' || *p == 0x7F || std::strchr("%\\/@?#", *p))
            return false;
    }
    return true;
}

bool IsAcceptableUrlHost(const char* host)
{
    return IsAcceptableHost(host) && host[0] != '.' && host[0] != ':' && !std::strpbrk(host, "[]");
}

void SetServerName(DString& out, const char* urlOrHost)
{
    DString name;
    const char* text = urlOrHost ? urlOrHost : "";
    // Any '/' makes the text a URL, so "host/x" is parsed for its host rather than trimmed.
    if (std::strchr(text, '/')) {
        name = Utilities::Url(text).host;
    } else {
        while (*text == ' ' || *text == '.' || *text == ':')
            ++text;
        name = text;
    }
    name.toLower();
    // The bracket steps run on the lower-cased name, so "[::1]" becomes "::1" before the
    // acceptability check.
    if (name.str()[0] == '[')
        name.remove(0, 1);
    if (name.lastChar() == ']')
        name.truncate(name.length() - 1);
    if (!IsAcceptableHost(name.str()))
        name.clear();
    out.assign(name);
}

bool IsSameServer(const char* a, const char* b)
{
    DString serverA, serverB;
    SetServerName(serverA, a);
    SetServerName(serverB, b);
    // Only the first name is tested for empty: a non-empty name cannot equal an empty second one.
    return !serverA.isEmpty() && CompareNoCase(serverA.str(), serverB.str()) == 0;
}

bool IsSameDomain(const char* a, const char* b)
{
    DString serverA, serverB;
    SetServerName(serverA, a);
    SetServerName(serverB, b);
    if (serverA.isEmpty() || serverB.isEmpty())
        return false;
    if (CompareNoCase(serverA.str(), serverB.str()) == 0)
        return true;
    // IP addresses have no domain suffix to compare, so only the exact match above counts for
    // them.
    if (IsIpAddressText(serverA.str()) || IsIpAddressText(serverB.str()))
        return false;

    DStringList labelsA, labelsB;
    SplitLabels(serverA, labelsA);
    SplitLabels(serverB, labelsB);
    const int countA = labelsA.count();
    const int countB = labelsB.count();
    if (countA < 3 || countB < 3)
        return false;
    int n = std::strlen(labelsA.item(countA - 1)) < 3 ? 3 : 2;
    if (n > countA)
        n = countA;
    if (n > countB)
        n = countB;
    for (int i = 1; i <= n; ++i) {
        if (CompareNoCase(labelsA.item(countA - i), labelsB.item(countB - i)) != 0)
            return false;
    }
    return true;
}

bool IsIpAddressText(const char* host)
{
    if (!host || !*host)
        return false;
    // Any ':' selects the hexadecimal set, so a name with a port such as "cafe:80" also counts as
    // IP text.
    const bool ipv6 = std::strchr(host, ':') != nullptr;
    const char* allowed = ipv6 ? ":0123456789abcdefABCDEF." : "0123456789.";
    bool hasDigit = false;
    for (const char* p = host; *p; ++p) {
        if (!std::strchr(allowed, *p))
            return false;
        if (*p != '.' && *p != ':')
            hasDigit = true;
    }
    // Separators alone, such as "..", give false.
    return hasDigit;
}

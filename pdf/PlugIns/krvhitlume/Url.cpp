// Parsing and classification of URLs and file paths.
#include "Url.h"

#include "DWString.h"
#include "HostNames.h"
#include "PathFunctions.h"
#include "TextCompare.h"

#include <cstring>

namespace Utilities {

namespace {

bool StartsWith(const DString& text, const char* prefix)
{
    return std::strncmp(text.str(), prefix, std::strlen(prefix)) == 0;
}

bool HoldsDecodableText(const DString& text)
{
    return text.find('%') >= 0 || text.find('+') >= 0;
}

// ext = the extension of path, lower case, without its dot.
void SetExtensionOf(const DString& path, DString& ext)
{
    path.getExtension(ext);
    ext.toLower();
}

} // namespace

Url::Url() = default;

Url::Url(const char* text)
{
    reset();
    assign(DString(text));
    parse();
}

Url::~Url() = default;

void Url::reset()
{
    clear();
    scheme.clear();
    path.clear();
    userInfo.clear();
    host.clear();
    flags = 0;
    kind = UrlKindNone;
    port = 0;
    decoded = false;
}

void Url::clearParts()
{
    scheme.clear();
    path.clear();
    userInfo.clear();
    host.clear();
    filePath.clear();
    extension.clear();
    flags = 0;
    kind = UrlKindNone;
    port = 0;
}

void Url::parse()
{
    clearParts();
    const bool hadLongPathPrefix = stripLongPathPrefix();
    classifyScheme();
    if (hadLongPathPrefix && kind != UrlKindFile)
        flags |= UrlFlagLongPathPrefix;
    checkCharacters();
    if (kind == UrlKindFile)
        parseFileUrl();
    else
        parseNetworkUrl();
    decode();
    checkJavascript();
}

bool Url::stripLongPathPrefix()
{
    if (StartsWith(*this, "\\\\?\\UNC\\"))
        remove(2, 6); // "\\?\UNC\server" -> "\\server"
    else if (StartsWith(*this, "\\\\?\\"))
        remove(0, 4);
    else
        return false;
    return true;
}

void Url::classifyScheme()
{
    if (IsUrl(str()) && !StartsWith(*this, "file://")) {
        if (StartsWith(*this, "http://"))
            kind = UrlKindHttp;
        else if (StartsWith(*this, "https://"))
            kind = UrlKindHttps;
        else if (StartsWith(*this, "ftp://"))
            kind = UrlKindFtp;
        else if (StartsWith(*this, "mailto://"))
            kind = UrlKindMailto;
        else
            kind = UrlKindOther;
    } else {
        kind = UrlKindFile;
    }
    if (!IsHttpUrl(str()) && kind != UrlKindFtp && kind != UrlKindFile)
        flags |= UrlFlagNotWeb;
}

void Url::checkCharacters()
{
    if (isBlank() || IsPlainAscii(str(), length()))
        return;
    DWString wide;
    wide.assign(str(), length());
    if (wide.isBlank())
        flags |= UrlFlagInvalidText;
    else
        assignWide(wide.str(), wide.length());
}

void Url::parseFileUrl()
{
    if (StartsWith(*this, "file:///"))
        remove(0, 8);
    if (StartsWith(*this, "file://"))
        remove(0, 7);
    filePath = *this;

    // The system opens "//server/share" as a UNC path too, so slashes count as backslashes here.
    DString backslashed(*this);
    backslashed.convertSlashes('\\');
    if (IsUncPath(backslashed.str())) {
        const char* server = backslashed.str() + 2;
        host.append(server, static_cast<int64>(std::strcspn(server, "\\")));
        checkHost();
    }
    SetExtensionOf(filePath, extension);
}

void Url::parseNetworkUrl()
{
    // DUrl::split refuses a backslash before the path; it must see the text before backslashes
    // become slashes, or "http://evil\@trusted/" would pass as a URL on evil.
    DString portText;
    const bool splits = split(scheme, host, path, portText) == 0;

    convertSlashes('/');
    if (find('@') >= 0 && kind != UrlKindFtp)
        flags |= UrlFlagUserInfo;
    if (!splits) {
        flags |= UrlFlagBadHost;
        return;
    }
    split(scheme, host, path, portText);

    // The user information lies in the authority only: an '@' in the path or query names no host.
    const int64 authorityStart = scheme.length();
    const int64 authorityLength = length() - path.length() - authorityStart;
    const char* authority = str() + authorityStart;
    const void* at = std::memchr(authority, '@', static_cast<size_t>(authorityLength));
    if (at)
        userInfo.append(authority, static_cast<const char*>(at) - authority);

    if (portText.length() > 0)
        port = DString(portText.str() + 1).toInt(); // split gives ':' and 0 to 65535

    checkHost();
    if (HoldsDecodableText(scheme))
        scheme.urlDecode();
    if (HoldsDecodableText(path))
        path.urlDecode();
    SetExtensionOf(path, extension);
}

void Url::checkHost()
{
    // A '%' is refused before decoding: the request goes to the host as written. Decoding can
    // then only turn '+' into a blank, which the second test refuses.
    bool acceptable = IsAcceptableUrlHost(host.str());
    if (acceptable && HoldsDecodableText(host)) {
        host.urlDecode();
        acceptable = IsAcceptableUrlHost(host.str());
    }
    if (!acceptable) {
        host.clear();
        flags |= UrlFlagBadHost;
    }
}

void Url::decode()
{
    if (decoded)
        return;
    if (HoldsDecodableText(*this))
        urlDecode();
    decoded = true;
}

void Url::checkJavascript()
{
    int64 i = findNoCase("javascript");
    if (i < 0)
        return;
    i += 10;
    while (IsWhiteSpace(str()[i]))
        ++i;
    if (str()[i] == ':')
        flags |= UrlFlagJavascript;
}

bool Url::isLocal() const
{
    if (kind == UrlKindFile)
        return host.isBlank() && !(flags & UrlFlagBadHost);
    if (kind == UrlKindHttp || kind == UrlKindHttps)
        return CompareNoCase(host.str(), "localhost") == 0 || std::strcmp(host.str(), "127.0.0.1") == 0;
    return false;
}

void Url::copyTextWithSlashes(DString& out) const
{
    out.assign(*this);
    out.convertSlashes('/');
}

} // namespace Utilities

#pragma once
// Utilities::Url: a URL or file path parsed for the highlighting policy and the URL hand-off
// table: scheme kind, user information, host, port, path (or file path and UNC server), the
// path's extension and the flags that mark texts which may not name a hit file.

#include "DString.h"
#include "DUrl.h"
#include "Types.h"

namespace Utilities {

// Rejection flags: a hit-file URL with any of them set is refused.
enum UrlFlag : uint32 {
    // Bytes of 0x80 and above or control bytes that give a blank text when read as UTF-8.
    UrlFlagInvalidText = 0x1,
    // "javascript" (any case), optional white space and ':'.
    UrlFlagJavascript = 0x2,
    // Neither an http or https URL (any case) nor of the ftp or file kind.
    UrlFlagNotWeb = 0x4,
    // An '@' anywhere in the text of a URL that is not of the ftp kind.
    UrlFlagUserInfo = 0x10,
    // A network URL whose authority DUrl::split refuses (bad port, a second '@', a backslash
    // before the path), or a host (network or UNC) that is empty where one is needed or holds
    // '%', a separator, '@', '?', '#', a blank or a control character, or is written in a
    // variant spelling: a leading '.' or ':', a '[' or ']' (IsAcceptableUrlHost).
    UrlFlagBadHost = 0x20,
    // A URL of a network kind written after a long-path prefix ("\\?\http://..."): it is
    // classified without the prefix, but a request would be sent the text as written.
    UrlFlagLongPathPrefix = 0x40,
};

enum UrlKind : int32 {
    UrlKindNone = 0,
    UrlKindHttp = 1,
    UrlKindHttps = 2,
    UrlKindFtp = 3,
    // A file URL, and every text that is no URL (a plain or UNC path).
    UrlKindFile = 4,
    UrlKindMailto = 5,
    UrlKindOther = 6,
};

class Url : public DUrl {
public:
    Url();
    // reset, the text, then parse.
    explicit Url(const char* text);
    ~Url() override;
    using DUrl::operator=;

    // Empties the text, scheme, path, userInfo and host; flags, kind and port 0, decoded false.
    void reset();
    // Normalises the text and fills the members: long-path prefix removed (UrlFlagLongPathPrefix
    // for a network URL behind one), scheme classified,
    // non-ASCII text rebuilt through UTF-16, file or network parts split, text percent-decoded,
    // "javascript:" looked for. Never fails; unacceptable texts are marked in flags.
    void parse();
    // A file path or file URL without server, or an http(s) URL on "localhost" (any case) or
    // exactly "127.0.0.1".
    bool isLocal() const;
    // out = the text with every backslash and slash written as '/'.
    void copyTextWithSlashes(DString& out) const;

    bool decoded = false;
    // Up to and including "://".
    DString scheme;
    // The path of a network URL, from the end of the authority (query and fragment included).
    DFilename path;
    // The authority's text before its '@', without the scheme.
    DString userInfo;
    uint32 flags = 0;
    int32 kind = UrlKindNone;
    // The server of a network URL or of a UNC path; empty when refused (UrlFlagBadHost).
    DString host;
    // The path of a file URL or plain path.
    DFilename filePath;
    // The extension of path (or filePath), lower case, without the dot.
    DStringFixedBuffer<80> extension;
    int32 port = 0;

private:
    void clearParts();
    // True when a prefix was removed.
    bool stripLongPathPrefix();
    void classifyScheme();
    void checkCharacters();
    void parseFileUrl();
    void parseNetworkUrl();
    // host stays when it passes IsAcceptableUrlHost, else it is emptied and UrlFlagBadHost set.
    void checkHost();
    void decode();
    void checkJavascript();
};

} // namespace Utilities

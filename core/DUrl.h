#pragma once
// DUrl: a URL text ("scheme://authority/path?query#fragment") and the URL operations: splitting
// into parts, resolving a reference against a base URL and building a URL from parts.
// IsUrl and IsHttpUrl are in PathFunctions.h.

#include "DFilename.h"
#include "Types.h"

class DUrl : public DFilename {
public:
    // Empty, with room for 127 bytes.
    DUrl();
    DUrl(const char* text);
    using DFilename::operator=;

    // Splits the URL into scheme (up to and including "://"), host, path and port, all emptied
    // first. The authority after "://" ends at the first '/', '?' or '#'; user information up
    // to an '@' is no part of the host; a ':' in the rest starts the port (':' and its
    // digits). The path is everything from the end of the authority (query and fragment
    // included). -1 with all four empty when the text is no URL, the port is empty, holds a
    // non-digit or is above 65535, or the authority holds a backslash or a second '@';
    // otherwise 0.
    int32 split(DString& scheme, DString& host, DString& path, DString& port) const;
    // split, then the query (from the path's first '?', included) is cut off the path.
    int32 splitWithQuery(DString& scheme, DString& host, DString& path, DString& query, DString& port) const;
    // path = the text from the end of the authority; null (path empty) when the text holds no
    // "://", else &path.
    DString* getPath(DString& path) const;
    // A text that is no URL is taken as a reference relative to baseUrl and replaced by the
    // absolute URL: "//host/..." keeps the base's scheme, "/..." its scheme, host and port, any
    // other reference is resolved against the base document's folder ("." and ".." of the
    // reference's path resolved, never above the host; a path that begins with "//" is an
    // ordinary path, no share root). Unchanged when baseUrl (backslashes
    // read as slashes) cannot be split.
    void makeAbsolute(const char* baseUrl);
};

// The first ch in text, or the text's NUL when there is none; null for a null text.
const char* FindCharOrEnd(const char* text, int ch);

// out = scheme ("http://" when blank) + host, joined with path by DString::appendPath; path is
// URL-encoded first (DString::appendUrlEncoded) unless pathIsEncoded.
void BuildUrl(DString& out, const char* scheme, const char* host, const char* path, bool pathIsEncoded);

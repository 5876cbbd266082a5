#pragma once
// The highlighting policy: may a document take its hit data from a given hit-file URL? Free of
// Windows calls; KrvHitlumePluginOptions::CheckHighlightingPolicy applies it with the options
// and writes its lines to the debug log.

#include "DStringList.h"
#include "DWStringList.h"
#include "Url.h"

// The options the policy reads.
struct HighlightingPolicySettings {
    bool allowWebHighlighting = true;
    bool allowWithinDomain = true;
    bool allowCrossDomain = false;
    // Server names, URLs or wildcard patterns ('*', '?', case-sensitive); null: none.
    const DWStringList* allowedServers = nullptr;
};

// The answer, with the number the rejection line carries.
enum HighlightingPolicyVerdict : int {
    PolicyAllowed = 0,
    // The hit-file URL itself is not acceptable (a rejection flag of Utilities::Url).
    PolicyRejectedHitUrl = 1,
    // The hit file's server is neither the document's, nor in its domain (when allowed), nor an
    // allowed server.
    PolicyRejectedServer = 2,
    // Highlighting from web documents is switched off.
    PolicyRejectedWeb = 3,
    // A hit file on disk for a document that is not a local file, or on another machine.
    PolicyRejectedFile = 4,
};

// A file URL or plain path that names a file of this machine: of the file kind, no UNC server,
// no "file://server/" (only "file:///" or "file://" and a drive), no path starting with two
// separators. text is what parsed was built from.
bool NamesLocalFile(const char* text, const Utilities::Url& parsed);

// A local file (NamesLocalFile), or an http or https URL on "localhost" or "127.0.0.1".
bool IsLocalDocument(const char* text, const Utilities::Url& parsed);

// The decision, in this order:
// 1. A hit-file URL with a rejection flag: 1.
// 2. A hit file of the file kind: allowed when both it and the document name local files
//    (NamesLocalFile), else 4. No further check applies to it.
// 3. A hit file on "localhost" or "127.0.0.1", for a local document (IsLocalDocument): allowed.
// 4. Web highlighting off: 3.
// 5. The same server (IsSameServer of the hosts), or the same domain when allowed: allowed.
// 6. Cross-domain highlighting on: an allowed server equal to the hit file's host (ignoring case)
//    or matching it as a wildcard pattern: allowed.
// 7. Otherwise 2.
// The log lines the decision writes are appended to logLines (user information of URLs masked).
HighlightingPolicyVerdict DecideHighlightingPolicy(const HighlightingPolicySettings& settings, const char* documentUrl,
                                                   const char* xmlUrl, DStringList& logLines);

// The server's answer to the "IsLumivex" query confirms that it serves hit data: it holds
// "YesLumivex" in any letter case.
bool ConfirmsHitData(const DString& answer);

// The highlighting policy's decision, free of Windows calls.
#include "HighlightingPolicy.h"

#include "HostNames.h"
#include "PathFunctions.h"
#include "UrlForLog.h"
#include "Wildcard.h"

#include <cstring>

namespace {

// The line is text followed by url as AppendUrlForLog writes it, so every rejection line that
// names a URL shows it the same way.
void AddLine(DStringList& lines, const char* text, const char* url)
{
    DString line(text);
    AppendUrlForLog(line, url);
    lines.append(line.str());
}

// Tries the allowed servers in list order and stops at the first match; each entry is logged with
// "..." before it is tried, and only a match by IsSameServer adds "OK". An empty list gives false.
bool AllowedServerMatches(const DWStringList& servers, const DString& host, DStringList& logLines)
{
    for (int i = 0; i < servers.count(); ++i) {
        const DString entry(servers.item(i));
        DString line(entry);
        line << "...";
        logLines.append(line.str());
        if (IsSameServer(host.str(), entry.str())) {
            logLines.append("OK");
            return true;
        }
        if (WildcardMatch(host.str(), entry.str()))
            return true;
    }
    return false;
}

} // namespace

bool NamesLocalFile(const char* text, const Utilities::Url& parsed)
{
    // Only a file-kind URL with no host and no bad-host flag can name a local file; anything else
    // is refused before the text is looked at.
    if (parsed.kind != Utilities::UrlKindFile || !parsed.host.isEmpty() || (parsed.flags & Utilities::UrlFlagBadHost))
        return false;
    const char* path = parsed.filePath.str();
    // A parsed path that begins with two separators (the UNC form) is refused.
    if (IsPathSeparator(path[0]) && IsPathSeparator(path[1]))
        return false;
    // After "file://" (not "file:///") comes a server, unless a drive follows at once.
    const char* t = text != nullptr ? text : "";
    if (std::strncmp(t, "file://", 7) == 0 && std::strncmp(t, "file:///", 8) != 0)
        return IsDrivePath(path);
    return true;
}

bool IsLocalDocument(const char* text, const Utilities::Url& parsed)
{
    // File URLs take the stricter NamesLocalFile test; every other kind rests on Url::isLocal.
    if (parsed.kind == Utilities::UrlKindFile)
        return NamesLocalFile(text, parsed);
    return parsed.isLocal();
}

HighlightingPolicyVerdict DecideHighlightingPolicy(const HighlightingPolicySettings& settings, const char* documentUrl,
                                                   const char* xmlUrl, DStringList& logLines)
{
    const Utilities::Url document(documentUrl);
    const Utilities::Url xml(xmlUrl);

    // An '@' in a path on disk is no user information.
    uint32 rejection = xml.flags;
    if (xml.kind == Utilities::UrlKindFile)
        rejection &= ~static_cast<uint32>(Utilities::UrlFlagUserInfo);
    // Any flag left after the mask rejects, and its bit value goes into the log line so the cause
    // can be told apart.
    if (rejection != 0) {
        DString line("Highlighting request rejected (1) ");
        line.appendValue(static_cast<long long>(rejection));
        logLines.append(line.str());
        return PolicyRejectedHitUrl;
    }
    // A hit file on disk is read only for a document on disk, and never from a server.
    if (xml.kind == Utilities::UrlKindFile) {
        // Both sides must name local files, so a local hit file for a web document ends in 4; no
        // setting is read for file-kind hit files.
        if (NamesLocalFile(xmlUrl, xml) && NamesLocalFile(documentUrl, document))
            return PolicyAllowed;
        AddLine(logLines, "Highlighting request rejected (4) ", xmlUrl);
        return PolicyRejectedFile;
    }
    // Reached only for hit URLs that are not of the file kind: a local server's hit file for a
    // local document needs no web setting.
    if (xml.isLocal() && IsLocalDocument(documentUrl, document))
        return PolicyAllowed;
    if (!settings.allowWebHighlighting) {
        AddLine(logLines, "Highlighting request rejected (3) ", documentUrl);
        return PolicyRejectedWeb;
    }
    // Same-server is tested before the domain and list tests, so it is allowed even when both
    // allowWithinDomain and allowCrossDomain are off.
    if (IsSameServer(document.host.str(), xml.host.str()))
        return PolicyAllowed;
    if (settings.allowWithinDomain && IsSameDomain(document.host.str(), xml.host.str()))
        return PolicyAllowed;
    // A null server list counts as empty.
    if (settings.allowCrossDomain && settings.allowedServers != nullptr &&
        AllowedServerMatches(*settings.allowedServers, xml.host, logLines))
        return PolicyAllowed;
    logLines.append("Highlighting request rejected (2)");
    return PolicyRejectedServer;
}

// A negative find means absent; the word may stand anywhere in the answer.
bool ConfirmsHitData(const DString& answer)
{
    return answer.findNoCase("YesLumivex") >= 0;
}

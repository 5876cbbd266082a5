// The hit-data text of a document URL: "#data=", a hit-file URL, or the temporary hit file.
#include "HitDataAcquisition.h"

#include "DebugLog.h"
#include "DebugLogScope.h"
#include "HighlightingPolicy.h"
#include "PluginOptionsLoading.h"
#include "UrlForLog.h"

#include <cstring>

namespace {

void LogWithUrl(const char* text, const char* url)
{
    DString line(text);
    AppendUrlForLog(line, url);
    DebugLog(line.str());
}

// The text after the first "#data=", for a caller that may use it.
bool TakeUrlData(const KrvHitlumePluginOptions& options, const char* url, int64 dataAt, const HitDataCaller& caller,
                 DString& out)
{
    // A URL from the hand-off table skips the web setting; otherwise a web document's own data
    // needs AllowWebHighlighting, while a local document's does not.
    if (!caller.urlFromHandoffTable && !options.AllowWebHighlighting) {
        const Utilities::Url document(url);
        if (!IsLocalDocument(url, document)) {
            LogWithUrl("Highlighting request rejected (3) ", url);
            return false;
        }
    }
    // 6 is the length of "#data=", so out starts right after the marker and runs to the end of
    // url.
    out = url + dataAt + 6;
    out.urlDecode();
    DebugLog("Xml from URL table");
    DebugLog(out.str());
    return true;
}

// The hit file at a file URL's path; the path is retried with backslashes.
bool ReadLocalHitFile(const DString& path, DString& out)
{
    // The path is tried as given, then with backslashes only when that changes it, so a path
    // without slashes is read once.
    if (LoadHitFile(path.str(), out))
        return true;
    DString backslashed(path);
    backslashed.convertSlashes('\\');
    if (std::strcmp(backslashed.str(), path.str()) != 0 && LoadHitFile(backslashed.str(), out))
        return true;
    DString line("Unable to read highlight data from file ");
    line << path;
    DebugLog(line.str());
    return false;
}

// The server's confirmation that it serves hit data: "YesLumivex" in the answer to the hit-file
// URL cut at its query and followed by "?IsLumivex".
bool ServerConfirms(const KrvHitlumePluginOptions& options, const char* xmlUrl)
{
    DString query(xmlUrl);
    query.cutAtQuery();
    query << "?IsLumivex";
    LogWithUrl("Sending ", query.str());
    DString answer;
    if (!options.HttpGetText(query.str(), answer)) {
        DebugLog("  Result: Failed (1)");
        return false;
    }
    if (!ConfirmsHitData(answer)) {
        DString line("  Result: Invalid response: ");
        line << answer;
        DebugLog(line.str());
        return false;
    }
    return true;
}

bool FetchHitFile(const KrvHitlumePluginOptions& options, const char* xmlUrl, DString& out)
{
    // The confirmation is asked only when RequireLumivexQuery is set and the hit URL has a '?'. A
    // failed or negative answer stops before the real GET.
    if (options.RequireLumivexQuery && std::strchr(xmlUrl, '?') != nullptr && !ServerConfirms(options, xmlUrl))
        return false;
    const bool fetched = options.HttpGetText(xmlUrl, out);
    // The log line follows the request, so it is written whether or not the GET succeeded.
    LogWithUrl("Retrieving highlight data from URL ", xmlUrl);
    if (!fetched) {
        DebugLog("  Result: HttpGet failed");
        return false;
    }
    DebugLog("  Result: OK");
    DebugLog(out.str());
    return true;
}

bool GetHitData(KrvHitlumePluginOptions& options, const char* url, DString& out, const HitDataCaller& caller)
{
    // Options are read again on each request, so the checks below see the registry's current
    // values.
    ReadOptionsForFetch(options);
    const DString document(url);

    // The browser helper never takes "#data=".
    if (!caller.browserHelper) {
        const int64 dataAt = document.find("#data=");
        if (dataAt >= 0)
            return TakeUrlData(options, url, dataAt, caller, out);
    }

    // "?xml=" wins over "#xml="; the fragment form is looked for only by the browser helper or by
    // viewers up to kLastViewerWithFragmentHitUrl.
    int64 markerAt = document.find("?xml=");
    if (markerAt < 0 && (caller.browserHelper || caller.viewerMajorVersion <= kLastViewerWithFragmentHitUrl))
        markerAt = document.find("#xml=");
    if (markerAt < 0) {
        if (caller.browserHelper) {
            DebugLog("No XML URL");
            return false;
        }
        // With no marker at all, the viewer plug-in falls back to the temporary hit file named in
        // the options.
        return ReadTempHitFile(options.XmlTempFile.str(), out);
    }

    // 5 is the length of both markers, so xmlUrl starts at the hit URL itself and runs to the end
    // of url.
    const char* xmlUrl = url + markerAt + 5;
    const Utilities::Url xml(xmlUrl);
    // The browser helper is refused file-kind hit URLs before the policy runs.
    if (xml.kind == Utilities::UrlKindFile && caller.browserHelper) {
        LogWithUrl("Highlighting request rejected (4) ", xmlUrl);
        return false;
    }
    DebugLog("Checking highlighting policy...");
    if (!options.CheckHighlightingPolicy(url, xmlUrl))
        return false;
    DebugLog("Checking highlighting policy...OK");
    // A file-kind hit URL is read from disk by its parsed path; any other kind goes over HTTP.
    if (xml.kind == Utilities::UrlKindFile)
        return ReadLocalHitFile(xml.filePath, out);
    return FetchHitFile(options, xmlUrl, out);
}

} // namespace

bool GetHighlightsFromUrl(KrvHitlumePluginOptions& options, const char* url, DString& out, const HitDataCaller& caller)
{
    DString urlForLog;
    AppendUrlForLog(urlForLog, url);
    // The scope's log entry carries the URL as AppendUrlForLog renders it.
    CDebugLogScope scope("GetHighlightsFromUrl", urlForLog.str());
    out.clear();
    // out is cleared before the fetch and again on failure, so partial text never reaches the
    // caller; a null url counts as empty.
    if (!GetHitData(options, url != nullptr ? url : "", out, caller)) {
        out.clear();
        return false;
    }
    return true;
}

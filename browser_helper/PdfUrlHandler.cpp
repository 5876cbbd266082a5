/*
 * Carries out the hand-off for one "#xml" navigation. The URL is logged only in its log-safe form,
 * the hit data is fetched, then checked by parsing it, percent-encoded and appended after "#data="
 * as the table entry.
 */
#include "PdfUrlHandler.h"

#include "DebugLog.h"
#include "DebugLogScope.h"
#include "HitDataAcquisition.h"
#include "HitDataFile.h"
#include "PluginOptions.h"
#include "UrlForLog.h"
#include "UrlHighlightTable.h"

namespace {

// Only text the viewer plug-in will read as hit data enters the shared table.
bool IsHitData(const DString& text)
{
    CHighlightData data;
    // A return of 0 means the reader accepted the text; the parsed data itself is discarded.
    return ReadHighlightData(data, text.str(), LogHitDataReport, nullptr) == 0;
}

} // namespace

void HandlePdfUrl(const wchar_t* url)
{
    DString target(url);
    DString urlForLog;
    AppendUrlForLog(urlForLog, target.str());
    CDebugLogScope scope("HandlePdfUrl", urlForLog.str());
    KrvHitlumePluginOptions options;
    DString hitData;
    if (!GetHighlightsFromUrl(options, target.str(), hitData, HitDataCaller::BrowserHelper()))
        return;
    if (!IsHitData(hitData)) {
        DebugLog("Not hit data, nothing recorded");
        return;
    }
    // The hit data is encoded before being appended so that it becomes part of the entry URL.
    hitData.percentEncode();
    target << "#data=" << hitData.str();
    AddUrlHighlightEntry(target.str(), 0);
}

#pragma once
// The hit-data text (HitDataText.h) of an opened document's URL, under the highlighting policy
// of the plug-in options. The viewer plug-in and the browser helper both call it; the caller
// record tells which, since their forms differ.

#include "DString.h"
#include "PluginOptions.h"
#include "TempHitFile.h"

// Who asks.
struct HitDataCaller {
    // The viewer plug-in: its viewer's major version (AVAppGetVersion) and whether url is the
    // mapped URL of the plug-in's own URL hand-off table lookup.
    static HitDataCaller ViewerPlugIn(int viewerMajorVersion, bool urlFromHandoffTable)
    {
        HitDataCaller caller;
        caller.viewerMajorVersion = viewerMajorVersion;
        caller.urlFromHandoffTable = urlFromHandoffTable;
        return caller;
    }
    // The browser helper, before a navigation.
    static HitDataCaller BrowserHelper()
    {
        HitDataCaller caller;
        caller.browserHelper = true;
        return caller;
    }

    bool browserHelper = false;
    int viewerMajorVersion = 0;
    bool urlFromHandoffTable = false;
};

// The viewer's major versions up to this one take a hit-file URL after "#xml=" as well.
const int kLastViewerWithFragmentHitUrl = 25;

// Reads options again from the registry (ReadOptionsForFetch), then takes the hit data of url
// (UTF-8) from the first source that applies:
// 1. Viewer plug-in only: the text after the first "#data=", URL-decoded when it holds '%' or
//    '+' (true also when empty). A web document's own "#data=" needs AllowWebHighlighting; a
//    local document's (a local file, or on localhost) and the hand-off table's need nothing.
// 2. The hit-file URL after "?xml=" or, when absent, after "#xml=" (the viewer plug-in: only up
//    to viewer version 25), under CheckHighlightingPolicy: a local file (viewer plug-in only,
//    and only for a local file document, read up to 16 MB), or an HTTP GET, first asking the
//    server "IsLumivex" (answer "YesLumivex", any case) when RequireLumivexQuery is set and the
//    hit-file URL has a query.
// 3. With neither marker: the viewer plug-in reads the temporary hit file (ReadTempHitFile);
//    the browser helper logs "No XML URL".
// True with the text in out; false, out empty, when there is none or it may not be used (the
// reason is in the debug log).
bool GetHighlightsFromUrl(KrvHitlumePluginOptions& options, const char* url, DString& out, const HitDataCaller& caller);

/*
 * Handles the viewer's document notifications. On open it reads the document's file URL, maps an
 * http URL through the handoff table, fetches hit-data text for the URL and builds a highlighter
 * that shows the page of the first hit. On close it deletes the document's table entry, and on a
 * page change it shows the new page's hits. Every viewer call runs through RunInHostFrame, and a
 * returned error is reported and ends that step. A file-scope flag stops a page change from
 * starting a nested page-change handling.
 */
#include "DocumentEvents.h"

#include "DebugLog.h"
#include "HighlighterTable.h"
#include "HitDataAcquisition.h"
#include "HitDataFile.h"
#include "HostFrame.h"
#include "PathFunctions.h"
#include "PluginOptionsLoading.h"
#include "SectionMarkers.h"
#include "TextCompare.h"
#include "UrlForLog.h"
#include "UrlHighlightTable.h"
#include "ViewerObjects.h"

namespace {

// True while OnPageChange runs, so a page-change notification raised during it returns at once.
bool inPageChange = false;

// Sets a flag for its lifetime.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Resets to false rather than to the earlier value; OnPageChange only creates one after
    // checking that the flag is false.
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// Text the viewer allocated, freed through the viewer.
class ViewerText {
public:
    explicit ViewerText(char* text) : text_(text) {}
    ~ViewerText()
    {
        if (text_ != nullptr) {
            char* text = text_;
            // The error code RunInHostFrame returns is dropped here, so the destructor reports
            // nothing.
            RunInHostFrame([text] { ASfree(text); });
        }
    }
    ViewerText(const ViewerText&) = delete;
    ViewerText& operator=(const ViewerText&) = delete;
    const char* get() const { return text_; }

private:
    char* text_;
};

// The URL of the file behind the document; empty when the viewer gives none.
void GetDocumentUrl(AVDoc document, DString& url)
{
    char* text = nullptr;
    // All three viewer calls share one frame. A null PDDoc or file leaves text null, which gives
    // an empty url.
    const ASErrorCode error = RunInHostFrame([&text, document] {
        PDDoc pdDoc = AVDocGetPDDoc(document);
        ASFile file = pdDoc != nullptr ? PDDocGetFile(pdDoc) : nullptr;
        text = file != nullptr ? ASFileGetURL(file) : nullptr;
    });
    // Taken into ViewerText before the error check, so a returned string is freed on every path.
    ViewerText owned(text);
    // Cleared before the error check, so url is empty after an error as well as after a null
    // string.
    url.clear();
    if (error != kASErrNone) {
        ReportViewerError(error, "OnDocOpen", "ASFileGetURL");
        return;
    }
    if (owned.get() != nullptr)
        url = owned.get();
}

// label followed by url with its user information masked.
void LogUrl(const char* label, const char* url)
{
    DString line(label);
    AppendUrlForLog(line, url);
    DebugLog(line.str());
}

} // namespace

void GetViewerVersion(int& major, int& minor)
{
    ASUns16 viewerMajor = 0;
    ASUns16 viewerMinor = 0;
    // On an error both values stay 0, so callers get version 0.0.
    const ASErrorCode error = RunInHostFrame([&viewerMajor, &viewerMinor] { AVAppGetVersion(&viewerMajor, &viewerMinor); });
    if (error != kASErrNone)
        ReportViewerError(error, "GetViewerVersion", "AVAppGetVersion");
    major = viewerMajor;
    minor = viewerMinor;
}

CPdfPluginHighlighter* GetActiveHighlighter()
{
    // The lock-free count skips the viewer call when no document has a highlighter.
    if (HighlighterTable().count() == 0)
        return nullptr;
    AVDoc document = nullptr;
    const ASErrorCode error = RunInHostFrame([&document] { document = AVAppGetActiveDoc(); });
    if (error != kASErrNone) {
        ReportViewerError(error, "GetActiveHighlighter", "AVAppGetActiveDoc");
        return nullptr;
    }
    return document != nullptr ? HighlighterTable().getHighlighter(document) : nullptr;
}

CPdfPluginHighlighter* AddHighlighter(AVDoc document, const char* hitText)
{
    DebugLog("Building highlighter for data: ", TextOrEmpty(hitText));
    if (IsBlank(hitText)) {
        DebugLog("Highlight data is blank");
        return nullptr;
    }
    CHighlightData data;
    if (ReadHighlightData(data, hitText, &LogHitDataReport, nullptr) != 0) {
        DebugLog("Highlight data is not in the required format");
        return nullptr;
    }
    if (data.hits.count() == 0) {
        DebugLog("Highlight data contains no locations to highlight");
        return nullptr;
    }
    // The highlighter owns a CVDoc view of the document; on the early return below, unique_ptr
    // deletes both.
    auto highlighter =
        std::make_unique<CPdfPluginHighlighter>(std::make_unique<CVDoc>(document), &LogHitDataReport, nullptr);
    highlighter->setHighlights(data);
    // setHighlights drops hits that fall outside the document's pages, so data with hits can still
    // leave an empty index; for example, a single hit on page 9 of a 3-page document (pages count
    // from 0).
    if (!highlighter->hasNextHit()) {
        DebugLog("Highlight data contains no locations to highlight");
        return nullptr;
    }
    // The table takes ownership and returns the raw pointer, which stays valid until the entry is
    // removed or replaced.
    return HighlighterTable().add(document, std::move(highlighter));
}

void OnDocOpen(AVDoc document)
{
    DebugLogSectionStart("OnDocOpen");
    DString url;
    GetDocumentUrl(document, url);
    LogUrl("OnDocOpen ", url.str());

    bool fromHandoffTable = false;
    // URLs that contain #xml= or ?xml= skip the lookup and go to GetHighlightsFromUrl unchanged.
    if (IsHttpUrl(url.str()) && !url.contains("#xml=") && !url.contains("?xml=")) {
        DebugLog("Checking IE");
        DString mapped;
        if (LookupUrlHighlightEntry(url.str(), mapped)) {
            url = mapped;
            // Passed into HitDataCaller with the viewer's major version.
            fromHandoffTable = true;
            LogUrl("Mapped to: ", url.str());
        }
    }

    int major = 0;
    int minor = 0;
    GetViewerVersion(major, minor);
    DString hitText;
    if (GetHighlightsFromUrl(PluginOptions(), url.str(), hitText, HitDataCaller::ViewerPlugIn(major, fromHandoffTable))) {
        // Shown only after the table holds the highlighter, so the document opens at the page of
        // its first hit.
        if (CPdfPluginHighlighter* highlighter = AddHighlighter(document, hitText.str()))
            highlighter->showFirstHit();
    }
    DebugLogSectionDone("OnDocOpen");
}

void OnDocClose(AVDoc document)
{
    DebugLogSectionStart("OnDocClose");
    if (HighlighterTable().count() > 0) {
        DebugLog("Deleting highlighter");
        HighlighterTable().remove(document);
    }
    DebugLogSectionDone("OnDocClose");
}

void OnPageChange(AVPageView pageView, ASInt16 how)
{
    DebugLogSectionStart("OnPageChange");
    // Only page-number changes are handled.
    if ((how & kPageViewChangedPageNum) == 0 || inPageChange)
        return;
    FlagScope handling(inPageChange);
    if (HighlighterTable().count() == 0)
        return;
    AVDoc document = nullptr;
    ASInt32 page = -1;
    const ASErrorCode error = RunInHostFrame([&document, &page, pageView] {
        document = AVPageViewGetAVDoc(pageView);
        page = AVPageViewGetPageNum(pageView);
    });
    if (error != kASErrNone) {
        ReportViewerError(error, "OnPageChange", "AVPageViewGetAVDoc");
        return;
    }
    CPdfPluginHighlighter* highlighter = HighlighterTable().getHighlighter(document);
    // A highlighter inside ShowHitsOnPage, for example one called from showNextHit, moves the view
    // itself, and that move is not answered with a second ShowHitsOnPage.
    if (highlighter != nullptr && highlighter->isBusy() == 0) {
        DebugLogSectionStart("OnPageChange");
        highlighter->ShowHitsOnPage(page);
        DebugLogSectionDone("OnPageChange");
    }
}

void DocDidOpenProc(AVDoc document, ASErrorCode, void*)
{
    // Each registered procedure runs its handler through GuardCallback under the handler's name.
    GuardCallback("OnDocOpen", [document] { OnDocOpen(document); });
}

void DocWillCloseProc(AVDoc document, void*)
{
    GuardCallback("OnDocClose", [document] { OnDocClose(document); });
}

void PageViewDidChangeProc(AVPageView pageView, ASInt16 how, void*)
{
    GuardCallback("OnPageChange", [pageView, how] { OnPageChange(pageView, how); });
}

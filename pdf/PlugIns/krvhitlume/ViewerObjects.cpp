/*
 * Wraps the viewer's document view, PDF document and page handles, and turns hit ranges into a
 * text selection shown in the view. A CVDoc refers to a view and holds a CDoc for that view's
 * document. That CDoc acquires a CPage for the page asked for, and the CPage builds the selection
 * from (offset, length) pairs. Each viewer call runs inside RunInHostFrame, whose returned code is
 * kASErrNone when the call did not raise. Any other code is logged with the method and call name,
 * and the method then returns null, -1 or leaves its state as it was. showHits is the one path
 * that also shows an alert to the user.
 */
#include "ViewerObjects.h"

#include "DebugLog.h"
#include "HiliteRanges.h"
#include "HitDataFile.h"
#include "HostFrame.h"

#include <vector>

namespace {

// The only alert text: showHits shows it for every viewer error it meets, whatever the call that
// failed.
const char kSelectionFailedAlert[] = "FindWordByOffset() failed.";

typedef PDTextSelect (*CreateHiliteProc)(PDPage page, const HiliteEntry* entries, ASInt32 count);

PDTextSelect CreateSelection(PDPage page, bool byWord, int count, const int* offsets, const int* lengths,
                             const char* context)
{
    // BuildHiliteRanges reports rejected pairs through LogHitDataReport. The accepted ranges are
    // then copied into the viewer's HiliteEntry form. entries must stay alive until the viewer
    // call returns, because first points into it.
    std::vector<HiliteRange> ranges;
    BuildHiliteRanges(count, offsets, lengths, ranges, &LogHitDataReport, nullptr);
    std::vector<HiliteEntry> entries;
    entries.reserve(ranges.size());
    for (const HiliteRange& range : ranges)
        entries.push_back(HiliteEntry {range.offset, range.length});
    // first and entryCount are taken before the lambda so that it captures plain values; an empty
    // entries gives a null or dangling first with a count of 0.
    const HiliteEntry* const first = entries.data();
    const ASInt32 entryCount = static_cast<ASInt32>(entries.size());
    PDTextSelect selection = nullptr;
    const ASErrorCode error = RunInHostFrame([&selection, page, byWord, first, entryCount] {
        selection = byWord ? PDTextSelectCreateWordHilite(page, first, entryCount)
                           : PDTextSelectCreatePageHilite(page, first, entryCount);
    });
    // On a raised error the function returns null whether or not the create call had set
    // selection, so the caller never gets a half-made selection.
    if (error != kASErrNone) {
        ReportViewerError(error, context, byWord ? "PDTextSelectCreateWordHilite" : "PDTextSelectCreatePageHilite");
        return nullptr;
    }
    return selection;
}

} // namespace

// ---- CPage

void CPage::releaseHandle()
{
    // Reached only through release() with owned set and a non-null handle, that is, only for pages
    // that acquirePage got from the viewer.
    DebugLog("PDPageReleaseHandle() ", static_cast<const void*>(handle));
    PDPage page = handle;
    const ASErrorCode error = RunInHostFrame([page] { PDPageRelease(page); });
    if (error != kASErrNone)
        ReportViewerError(error, "CPage::releaseHandle", "PDPageRelease");
}

PDTextSelect CPage::highlightByWord(int count, const int* offsets, const int* lengths)
{
    return CreateSelection(handle, true, count, offsets, lengths, "CPage::highlightByWord");
}

PDTextSelect CPage::highlightByChar(int count, const int* offsets, const int* lengths)
{
    return CreateSelection(handle, false, count, offsets, lengths, "CPage::highlightByChar");
}

PDTextSelect CPage::highlight(int offset, int length)
{
    // The addresses of the two parameters serve as one-element arrays for the shared path.
    return CreateSelection(handle, false, 1, &offset, &length, "CPage::highlight single");
}

// ---- CDoc

int CDoc::initFromView(AVDoc view)
{
    // Any document held before is released first, and pageCount is reset so that every failure
    // below leaves 0.
    release();
    pageCount = 0;
    if (view == nullptr)
        return -1;
    PDDoc doc = nullptr;
    const ASErrorCode error = RunInHostFrame([&doc, view] { doc = AVDocGetPDDoc(view); });
    if (error != kASErrNone) {
        ReportViewerError(error, "CDoc::initFromView", "AVDocGetPDDoc");
        return -1;
    }
    handle = doc;
    // The document belongs to the view, so owned is false and release() only forgets the handle
    // without closing it.
    owned = false;
    if (handle == nullptr)
        return -1;
    // init leaves pageCount at 0 when the viewer raises, yet this method still returns 0.
    init();
    return 0;
}

void CDoc::init()
{
    ASInt32 pages = 0;
    PDDoc doc = handle;
    const ASErrorCode error = RunInHostFrame([&pages, doc] { pages = PDDocGetNumPages(doc); });
    if (error != kASErrNone) {
        ReportViewerError(error, "CDoc::init", "PDDocGetNumPages");
        return;
    }
    pageCount = pages;
}

void CDoc::acquirePage(CPage& page, int pageNumber)
{
    DebugLog("CDoc::acquirePage...");
    PDPage acquired = nullptr;
    PDDoc doc = handle;
    const ASErrorCode error =
        RunInHostFrame([&acquired, doc, pageNumber] { acquired = PDDocAcquirePage(doc, pageNumber); });
    if (error != kASErrNone) {
        ReportViewerError(error, "CDoc::acquirePage", "PDDocAcquirePage");
        return;
    }
    DebugLog("CDoc::acquirePage -- PDDocAcquirePage returned ", static_cast<const void*>(acquired));
    // The old page is released only after the viewer answered without raising, so on an error page
    // keeps what it held. A null result leaves page empty and not owned.
    page.release();
    page.handle = acquired;
    page.owned = acquired != nullptr;
}

void CDoc::releaseHandle()
{
    DebugLog("CDoc::releaseHandle -- PDDocClose() ", static_cast<const void*>(handle));
    PDDoc doc = handle;
    // Reached only through release() when owned is true; initFromView sets owned to false for the
    // view's document.
    const ASErrorCode error = RunInHostFrame([doc] { PDDocClose(doc); });
    if (error != kASErrNone)
        ReportViewerError(error, "CDoc::releaseHandle", "PDDocClose");
    DebugLog("CDoc::releaseHandle done.");
}

// ---- CVDoc

CVDoc::CVDoc(AVDoc view)
{
    // The view is never owned and releaseHandle is empty, so destroying a CVDoc never closes the
    // view. initFromView's result is ignored, so pageCount() gives 0 when it fails.
    handle = view;
    owned = false;
    document.initFromView(view);
}

int32 CVDoc::getPageNum()
{
    AVDoc view = handle;
    ASInt32 page = -1;
    // Both viewer calls run in one frame; a view without a page view gives -1 without any error.
    const ASErrorCode error = RunInHostFrame([&page, view] {
        AVPageView pageView = AVDocGetPageView(view);
        page = pageView != nullptr ? AVPageViewGetPageNum(pageView) : -1;
    });
    if (error != kASErrNone) {
        ReportViewerError(error, "CVDoc::getPageNum", "");
        return -1;
    }
    return page;
}

void CVDoc::highlightByWord(int32 page, int32 count, const int32* offsets, const int32* lengths)
{
    DebugLog("CVDoc::highlightByWord");
    showHits(true, page, count, offsets, lengths);
}

void CVDoc::highlightByChar(int32 page, int32 count, const int32* offsets, const int32* lengths)
{
    DebugLog("CVDoc::highlightByChar page", page);
    showHits(false, page, count, offsets, lengths);
}

void CVDoc::showHits(bool byWord, int32 page, int32 count, const int32* offsets, const int32* lengths)
{
    if (handle == nullptr) {
        DebugLog(byWord ? "CVDoc::highlightByWord -- no handle so returning"
                        : "CVDoc::highlightByChar -- no handle so returning");
        return;
    }
    AVDoc view = handle;
    AVPageView pageView = nullptr;
    // The view moves to page only when it shows a different one, so an unneeded jump is avoided.
    ASErrorCode error = RunInHostFrame([&pageView, view, page] {
        pageView = AVDocGetPageView(view);
        if (pageView != nullptr && AVPageViewGetPageNum(pageView) != page)
            AVPageViewGoTo(pageView, page);
    });
    // A missing page view ends quietly with only a log line, while a raised error falls through to
    // the alert at the end.
    if (error == kASErrNone && pageView == nullptr) {
        DebugLog("AVDocGetPageView returned NULL");
        return;
    }
    CPage pdPage;
    if (error == kASErrNone) {
        // acquirePage leaves pdPage null both when the viewer raised and when it returned no page,
        // so either case becomes kASErrGeneral and leads to the alert.
        document.acquirePage(pdPage, page);
        if (pdPage.handle == nullptr)
            error = kASErrGeneral; // acquirePage logged the viewer's error
    }
    if (error == kASErrNone) {
        PDTextSelect selection = byWord ? pdPage.highlightByWord(count, offsets, lengths)
                                        : pdPage.highlightByChar(count, offsets, lengths);
        // CreateSelection has already logged a viewer error here, and this path returns without
        // showing an alert.
        if (selection == nullptr) {
            DebugLog(byWord ? "page.highlightByWord failed" : "page.highlightByChar failed -- no selection returned");
            return;
        }
        // handedOver turns true only once AVDocSetSelection has returned. From then on the code
        // treats the selection as the view's and does not destroy it here. If AVDocShowSelection
        // raises afterwards, only the alert follows.
        bool handedOver = false;
        error = RunInHostFrame([&handedOver, view, selection] {
            AVDocSetSelection(view, ASAtomFromString("Text"), selection, 1);
            handedOver = true;
            AVDocShowSelection(view);
        });
        if (!handedOver)
            RunInHostFrame([selection] { PDTextSelectDestroy(selection); });
    }
    // Errors reaching here come from the page view lookup, from page acquisition, or from setting
    // or showing the selection.
    if (error != kASErrNone) {
        DebugLog("Viewer error while showing the hits of page", page);
        RunInHostFrame([] { AVAlertNote(kSelectionFailedAlert); });
    }
}

void CVDoc::close()
{
    // The CDoc forgets the view's document before the view itself is closed. release() then clears
    // the view handle, so later calls see a null handle.
    document.release();
    AVDoc view = handle;
    const ASErrorCode error = RunInHostFrame([view] { AVDocClose(view, 0); });
    if (error != kASErrNone)
        ReportViewerError(error, "CVDoc::close", "AVDocClose");
    release();
}

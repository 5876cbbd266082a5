#pragma once
// CPdfPluginHighlighter: the hits of one open document. Highlights all hits of one page at a time
// through its view and steps to the nearest page with hits; no wrap-around at either end. Free
// of Windows calls.

#include "HighlightView.h"
#include "HitPageIndex.h"

#include <memory>

class CPdfPluginHighlighter {
public:
    // Takes the view; report (may be null) receives the highlighter's log lines.
    CPdfPluginHighlighter(std::unique_ptr<IHighlightView> view, HitDataReport report, void* user);
    CPdfPluginHighlighter(const CPdfPluginHighlighter&) = delete;
    CPdfPluginHighlighter& operator=(const CPdfPluginHighlighter&) = delete;

    // Copies the units, colour and debug flag and indexes the hits by page; hits outside the
    // document's pages are dropped with a report line. std::bad_alloc when memory is short.
    void setHighlights(const CHighlightData& data);

    // Above 0 while ShowHitsOnPage runs (its own page move re-enters the page-change handler).
    int isBusy() const { return busy_; }
    bool hasNextHit() const { return !index_.isEmpty(); }
    bool hasPrevHit() const { return !index_.isEmpty(); }
    // Shows the nearest later (earlier) page with hits; at the last (first) such page shows the
    // current page again when it has hits.
    void showNextHit();
    void showPrevHit();
    // Shows the page of the first hit in list order.
    void showFirstHit();
    // Selects every hit of page; nothing for a page without hits.
    void ShowHitsOnPage(int32 page);

    bool unitsAreWords() const { return unitsAreWords_; }
    const HitPageIndex& index() const { return index_; }

private:
    void logLine(const char* text, int32 page) const;

    int busy_ = 0;
    std::unique_ptr<IHighlightView> view_;
    HitPageIndex index_;
    DString color_;
    bool unitsAreWords_ = true;
    bool debug_ = false;
    HitDataReport report_;
    void* user_;
};

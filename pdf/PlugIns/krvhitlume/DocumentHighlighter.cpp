/*
 * Highlights one document's hits a page at a time. setHighlights indexes the hits by page against
 * the view's page count, and each show method picks a page from that index. It then hands the
 * page's offsets and lengths to the view, counted by word or by character. When report_ is set, it
 * receives a line for each call.
 */
#include "DocumentHighlighter.h"

IHighlightView::~IHighlightView() = default;

namespace {

// Counts one ShowHitsOnPage under way, and gives it back on every way out.
class BusyScope {
public:
    // A count rather than a flag, so nested ShowHitsOnPage calls keep isBusy above 0 until the
    // outermost call returns.
    explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
    ~BusyScope() { --busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& busy_;
};

} // namespace

CPdfPluginHighlighter::CPdfPluginHighlighter(std::unique_ptr<IHighlightView> view, HitDataReport report, void* user)
    : view_(std::move(view)), report_(report), user_(user)
{
    logLine("CPdfPluginHighlighter::CPdfPluginHighlighter", -1);
}

void CPdfPluginHighlighter::logLine(const char* text, int32 page) const
{
    if (report_ == nullptr)
        return;
    // A negative page adds no number; logLine("ShowHitsOnPage ", 4) reports "ShowHitsOnPage 4".
    if (page < 0) {
        report_(user_, text);
        return;
    }
    DString line(text);
    line << page;
    report_(user_, line.str());
}

void CPdfPluginHighlighter::setHighlights(const CHighlightData& data)
{
    logLine("setHighlights", -1);
    color_ = data.color;
    unitsAreWords_ = data.unitsAreWords;
    debug_ = data.debug;
    // Must run before any show call, because the index is built against the view's current page
    // count.
    index_.build(data, view_->pageCount(), report_, user_);
}

void CPdfPluginHighlighter::ShowHitsOnPage(int32 page)
{
    logLine("ShowHitsOnPage ", page);
    const PageHits hits = index_.hitsOn(page);
    if (hits.count == 0)
        return;
    // Counted only when there are hits, so a page without hits never marks the highlighter busy.
    BusyScope busy(busy_);
    if (unitsAreWords_)
        view_->highlightByWord(page, hits.count, hits.offsets, hits.lengths);
    else
        view_->highlightByChar(page, hits.count, hits.offsets, hits.lengths);
    logLine("ShowHitsOnPage done ", page);
}

void CPdfPluginHighlighter::showNextHit()
{
    logLine("showNextHit", -1);
    const int32 current = view_->getPageNum();
    const int32 next = index_.nextPageWithHits(current);
    if (next >= 0)
        ShowHitsOnPage(next);
    else if (current >= 0 && index_.hasHits(current))
        ShowHitsOnPage(current);
}

void CPdfPluginHighlighter::showPrevHit()
{
    logLine("showPrevHit", -1);
    const int32 current = view_->getPageNum();
    // When the view cannot tell its page, nothing is shown.
    if (current < 0)
        return;
    const int32 previous = index_.previousPageWithHits(current);
    if (previous >= 0)
        ShowHitsOnPage(previous);
    else if (index_.hasHits(current))
        ShowHitsOnPage(current);
}

void CPdfPluginHighlighter::showFirstHit()
{
    if (index_.firstPage() >= 0)
        ShowHitsOnPage(index_.firstPage());
}

/*
 * Buckets hits by page into two flat arrays of positions and lengths, plus an ascending list of
 * page runs that point into them. build filters the hits and appends each in place while pages
 * never decrease. It falls back to a stable sort only when a page goes backwards, and setRunCounts
 * then fills each run's count. find, hitsOn and the page-stepping methods binary-search the runs,
 * so they rely on pages_ staying ascending.
 */
#include "HitPageIndex.h"

#include "DString.h"

#include <algorithm>

namespace {

const char kPageOutside[] = "page outside the document";
const char kNotShowable[] = "does not fit the selection";

void AppendHit(DString& out, const HitLocation& hit)
{
    out << "pg=" << hit.page << " pos=" << hit.pos << " len=" << hit.len;
}

bool IsOnPages(const HitLocation& hit, int32 pageCount)
{
    return hit.page >= 0 && hit.page < pageCount;
}

} // namespace

bool IsShowableHit(const HitLocation& hit)
{
    // Both bounds match uint16: pos 0 with len 1 passes, while len 0 or pos 0x10000 fails.
    return hit.pos >= 0 && hit.pos <= 0xFFFF && hit.len > 0 && hit.len <= 0xFFFF;
}

inline bool HitPageIndex::appendInPageOrder(const HitLocation& hit)
{
    // A hit on a later page opens a run starting at the current hit count. A hit on an earlier
    // page returns false before anything is written.
    if (pages_.empty() || pages_.back().page < hit.page)
        pages_.push_back(PageRun{hit.page, hitCount_, 0});
    else if (pages_.back().page != hit.page)
        return false;
    offsets_[hitCount_] = hit.pos;
    lengths_[hitCount_] = hit.len;
    ++hitCount_;
    return true;
}

void HitPageIndex::build(const CHighlightData& data, int32 pageCount, HitDataReport report, void* user)
{
    pages_.clear();
    hitCount_ = 0;
    // Reset here so that a build keeping no hits leaves firstPage_ at -1.
    firstPage_ = -1;
    const int total = data.hits.count();
    // Room for every hit, left unset: the hits kept fill it from the front.
    offsets_.reset(new int32[total > 0 ? total : 1]);
    lengths_.reset(new int32[total > 0 ? total : 1]);
    // A page run per page with hits: no more than the hits, nor than the pages.
    pages_.reserve(static_cast<size_t>(total < pageCount ? total : (pageCount > 0 ? pageCount : 0)));
    DroppedHitReport dropped(report, user);
    // Hits mostly come page by page: then they go straight into place. A hit on an earlier page
    // than the one before it sends the rest through a stable sort.
    bool inPageOrder = true;
    const HitLocation* const hits = data.hits.data();
    for (int i = 0; i < total; ++i) {
        const HitLocation& hit = hits[i];
        if (!IsOnPages(hit, pageCount)) {
            DString detail;
            AppendHit(detail, hit);
            detail << " pages=" << pageCount;
            dropped.drop(kPageOutside, detail.str());
            continue;
        }
        if (!IsShowableHit(hit)) {
            DString detail;
            AppendHit(detail, hit);
            dropped.drop(kNotShowable, detail.str());
            continue;
        }
        if (firstPage_ < 0)
            firstPage_ = hit.page;
        // Once a hit is out of order, the && stops calling appendInPageOrder, but the loop still
        // tests and reports every later hit, so each dropped hit is reported once.
        inPageOrder = inPageOrder && appendInPageOrder(hit);
    }
    dropped.finish();
    if (inPageOrder) {
        setRunCounts();
        return;
    }

    // The second pass repeats the same two tests without reporting, so it keeps exactly the hits
    // the first pass accepted.
    std::vector<HitLocation> kept;
    kept.reserve(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        const HitLocation& hit = hits[i];
        if (IsOnPages(hit, pageCount) && IsShowableHit(hit))
            kept.push_back(hit);
    }
    // The sort compares pages only and is stable: hits on pages 3, 1, 3 become 1, 3, 3, with the
    // two page-3 hits in their list order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const HitLocation& a, const HitLocation& b) { return a.page < b.page; });
    // Starting again from 0 overwrites whatever the first pass appended before it stopped.
    hitCount_ = 0;
    pages_.clear();
    for (const HitLocation& hit : kept)
        appendInPageOrder(hit);
    setRunCounts();
}

void HitPageIndex::setRunCounts()
{
    for (size_t i = 0; i < pages_.size(); ++i) {
        // Runs are contiguous: with runs starting at 0, 2 and 5 and 7 hits kept, the counts are 2,
        // 3 and 2.
        const int32 end = i + 1 < pages_.size() ? pages_[i + 1].first : hitCount_;
        pages_[i].count = end - pages_[i].first;
    }
}

const HitPageIndex::PageRun* HitPageIndex::find(int32 page) const
{
    const auto found = std::lower_bound(pages_.begin(), pages_.end(), page,
                                        [](const PageRun& run, int32 p) { return run.page < p; });
    return found != pages_.end() && found->page == page ? &*found : nullptr;
}

PageHits HitPageIndex::hitsOn(int32 page) const
{
    PageHits hits;
    if (const PageRun* run = find(page)) {
        hits.offsets = offsets_.get() + run->first;
        hits.lengths = lengths_.get() + run->first;
        hits.count = run->count;
    }
    return hits;
}

int32 HitPageIndex::nextPageWithHits(int32 page) const
{
    const auto next = std::upper_bound(pages_.begin(), pages_.end(), page,
                                       [](int32 p, const PageRun& run) { return p < run.page; });
    // upper_bound skips a run on page itself, so only a strictly later page is returned.
    return next != pages_.end() ? next->page : -1;
}

int32 HitPageIndex::previousPageWithHits(int32 page) const
{
    const auto before = std::lower_bound(pages_.begin(), pages_.end(), page,
                                         [](const PageRun& run, int32 p) { return run.page < p; });
    // lower_bound finds the first run at or after page, so the run before it is the nearest page
    // strictly below.
    return before != pages_.begin() ? (before - 1)->page : -1;
}

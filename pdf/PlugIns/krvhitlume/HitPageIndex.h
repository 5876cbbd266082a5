#pragma once
// HitPageIndex: the hits of a document bucketed by page, for highlighting one page at a time and
// stepping to the nearest page with hits. Free of Windows calls.

#include "HitDataText.h"

#include <memory>
#include <vector>

// pos and len fit the viewer's selection entry {uint16 offset, uint16 length}: 0 <= pos <= 0xFFFF
// and 0 < len <= 0xFFFF.
bool IsShowableHit(const HitLocation& hit);

// The hits of one page as the view takes them: count positions and lengths, in list order.
struct PageHits {
    const int32* offsets = nullptr;
    const int32* lengths = nullptr;
    int32 count = 0;
};

class HitPageIndex {
public:
    // Buckets the hits of data that can be shown by page, keeping list order within a page; the
    // hits of one page need not stand together in the list. Dropped, and reported as such
    // (DroppedHitReport): hits on a page below 0 or at or beyond pageCount, and hits whose pos or
    // len does not fit the viewer's 16-bit selection fields (IsShowableHit). Memory grows with
    // the number of hits, never with a page number. std::bad_alloc when memory is short.
    void build(const CHighlightData& data, int32 pageCount, HitDataReport report, void* user);

    bool isEmpty() const { return pages_.empty(); }
    int32 hitCount() const { return hitCount_; }
    // The page of the first hit kept (the first that can be shown), in list order; -1 when there
    // is none.
    int32 firstPage() const { return firstPage_; }
    bool hasHits(int32 page) const { return find(page) != nullptr; }
    // The hits of page in list order; a count of 0 when it has none. Valid until the next build.
    PageHits hitsOn(int32 page) const;
    // The nearest page after (before) page that has hits; -1 when there is none.
    int32 nextPageWithHits(int32 page) const;
    int32 previousPageWithHits(int32 page) const;

private:
    // The hits of one page: offsets_ and lengths_ from first on, count of them (set once the
    // runs are complete).
    struct PageRun {
        int32 page;
        int32 first;
        int32 count;
    };

    const PageRun* find(int32 page) const;
    // Appends a kept hit into the room made for it; false (nothing appended) when its page lies
    // before the last run's.
    bool appendInPageOrder(const HitLocation& hit);
    // Each run's count from where the next run starts.
    void setRunCounts();

    // The kept hits sorted by page, list order within a page: one flat array each, with room for
    // every hit of the data (only the first hitCount_ are set).
    std::unique_ptr<int32[]> offsets_;
    std::unique_ptr<int32[]> lengths_;
    int32 hitCount_ = 0;
    // Ascending pages.
    std::vector<PageRun> pages_;
    int32 firstPage_ = -1;
};

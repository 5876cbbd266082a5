#pragma once
// HitPageIndex: the hits of a document bucketed by page, for highlighting one page at a time and
// stepping to the nearest page with hits. Free of Windows calls.

#include "HitDataText.h"

#include <map>
#include <vector>

// pos and len fit the viewer's selection entry {uint16 offset, uint16 length}: 0 <= pos <= 0xFFFF
// and 0 < len <= 0xFFFF.
bool IsShowableHit(const HitLocation& hit);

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
    bool hasHits(int32 page) const { return pages_.find(page) != pages_.end(); }
    // The hits of page in list order; null when it has none.
    const std::vector<HitLocation>* hitsOn(int32 page) const;
    // The nearest page after (before) page that has hits; -1 when there is none.
    int32 nextPageWithHits(int32 page) const;
    int32 previousPageWithHits(int32 page) const;

private:
    std::map<int32, std::vector<HitLocation>> pages_;
    int32 hitCount_ = 0;
    int32 firstPage_ = -1;
};

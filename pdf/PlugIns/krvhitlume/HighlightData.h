#pragma once
// CHighlightData: the hit data of one document, the places to highlight in it with the unit in
// which they count, a colour text and a debug flag.

#include "DArray.h"
#include "DString.h"
#include "Types.h"

#include <climits>

// One hit: its page (the first page is 0), the index of its first word or character on that
// page and the number of words or characters it covers.
struct HitLocation {
    int32 page = 0;
    int32 pos = 0;
    int32 len = 0;
};

inline bool operator==(const HitLocation& a, const HitLocation& b)
{
    return a.page == b.page && a.pos == b.pos && a.len == b.len;
}

class CHighlightData {
public:
    // No hits, with room for 32; then clear(). std::bad_alloc when memory is short.
    CHighlightData();

    // No hits, color "#ff00ff", units words, debug off.
    void clear();
    // The add rule. A hit with len <= 0 is dropped. A hit on the page of the last hit that starts
    // inside it or right after its end (last pos <= pos <= last pos + last len) extends the last
    // hit to the larger of the two ends, unless that length would not fit in 32 bits. Any other
    // hit is appended. std::bad_alloc when the array cannot grow.
    void addHit(int32 page, int32 pos, int32 len);
    // Appends the hit as it is; std::bad_alloc when the array cannot grow.
    void appendHit(const HitLocation& hit);

    // In the order in which they were added.
    DArray<HitLocation> hits;
    DString color;
    // pos and len count words; otherwise characters.
    bool unitsAreWords = true;
    bool debug = false;
};

// Inline: the hit-data reader adds every hit through them.
inline void CHighlightData::addHit(int32 page, int32 pos, int32 len)
{
    if (len <= 0)
        return;
    if (hits.count() > 0) {
        HitLocation& last = *hits.lastItem();
        const int64 lastEnd = static_cast<int64>(last.pos) + last.len;
        if (last.page == page && pos >= last.pos && pos <= lastEnd) {
            const int64 end = static_cast<int64>(pos) + len;
            const int64 merged = (end > lastEnd ? end : lastEnd) - last.pos;
            if (merged <= INT_MAX) {
                last.len = static_cast<int32>(merged);
                return;
            }
        }
    }
    HitLocation hit;
    hit.page = page;
    hit.pos = pos;
    hit.len = len;
    appendHit(hit);
}

inline void CHighlightData::appendHit(const HitLocation& hit)
{
    hits.append(hit);
}

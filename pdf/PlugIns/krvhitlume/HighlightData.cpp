#include "HighlightData.h"

#include <climits>

CHighlightData::CHighlightData() : hits(32)
{
    clear();
}

void CHighlightData::clear()
{
    hits.clear();
    color = "#ff00ff";
    unitsAreWords = true;
    debug = false;
}

void CHighlightData::addHit(int32 page, int32 pos, int32 len)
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

void CHighlightData::appendHit(const HitLocation& hit)
{
    hits.append(hit);
}

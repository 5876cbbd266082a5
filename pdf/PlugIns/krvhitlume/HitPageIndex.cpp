#include "HitPageIndex.h"

#include "DString.h"

namespace {

const char kPageOutside[] = "page outside the document";
const char kNotShowable[] = "does not fit the selection";

void AppendHit(DString& out, const HitLocation& hit)
{
    out << "pg=" << hit.page << " pos=" << hit.pos << " len=" << hit.len;
}

} // namespace

bool IsShowableHit(const HitLocation& hit)
{
    return hit.pos >= 0 && hit.pos <= 0xFFFF && hit.len > 0 && hit.len <= 0xFFFF;
}

void HitPageIndex::build(const CHighlightData& data, int32 pageCount, HitDataReport report, void* user)
{
    pages_.clear();
    hitCount_ = 0;
    firstPage_ = -1;
    DroppedHitReport dropped(report, user);
    std::vector<HitLocation>* bucket = nullptr;
    int32 bucketPage = -1;
    for (int i = 0; i < data.hits.count(); ++i) {
        const HitLocation& hit = data.hits[i];
        if (hit.page < 0 || hit.page >= pageCount) {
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
        // Hits mostly come page by page: the bucket of the last hit saves a map search.
        if (!bucket || hit.page != bucketPage) {
            bucket = &pages_[hit.page];
            bucketPage = hit.page;
        }
        bucket->push_back(hit);
        ++hitCount_;
        if (firstPage_ < 0)
            firstPage_ = hit.page;
    }
    dropped.finish();
}

const std::vector<HitLocation>* HitPageIndex::hitsOn(int32 page) const
{
    const auto found = pages_.find(page);
    return found != pages_.end() ? &found->second : nullptr;
}

int32 HitPageIndex::nextPageWithHits(int32 page) const
{
    const auto next = pages_.upper_bound(page);
    return next != pages_.end() ? next->first : -1;
}

int32 HitPageIndex::previousPageWithHits(int32 page) const
{
    auto before = pages_.lower_bound(page);
    if (before == pages_.begin())
        return -1;
    --before;
    return before->first;
}

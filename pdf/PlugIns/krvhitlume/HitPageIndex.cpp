#include "HitPageIndex.h"

#include "DString.h"

void HitPageIndex::build(const CHighlightData& data, int32 pageCount, HitDataReport report, void* user)
{
    pages_.clear();
    hitCount_ = 0;
    firstPage_ = -1;
    for (int i = 0; i < data.hits.count(); ++i) {
        const HitLocation& hit = data.hits[i];
        if (hit.page < 0 || hit.page >= pageCount) {
            if (report != nullptr) {
                DString line("Hit dropped, page outside the document: pg=");
                line << hit.page << " pos=" << hit.pos << " len=" << hit.len << " pages=" << pageCount;
                report(user, line.str());
            }
            continue;
        }
        pages_[hit.page].push_back(hit);
        ++hitCount_;
        if (firstPage_ < 0)
            firstPage_ = hit.page;
    }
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

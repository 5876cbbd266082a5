/*
 * Counts dropped hits per reason, with the reasons kept in the order they first came. Each drop
 * reports its own line until its reason reaches the cap, and finish reports one count line per
 * reason.
 */
#include "DroppedHits.h"

#include "DString.h"

#include <cstring>

void DroppedHitReport::drop(const char* reason, const char* detail)
{
    Reason* found = nullptr;
    // Reasons are matched by text, not by pointer, so the same text from different literals shares
    // one count.
    for (Reason& r : reasons_) {
        if (std::strcmp(r.text, reason) == 0)
            found = &r;
    }
    if (found == nullptr) {
        reasons_.push_back(Reason {reason, 0});
        found = &reasons_.back();
    }
    ++found->count;
    // Counting goes on past the cap; with kLinesPerReason 5, the sixth hit of a reason is only
    // counted.
    if (report_ == nullptr || found->count > kLinesPerReason)
        return;
    DString line("Hit dropped, ");
    line << reason << ": ";
    const size_t length = detail != nullptr ? std::strlen(detail) : 0;
    // A detail of 250 characters is cut to 200 followed by "..."; a null or empty detail leaves
    // the line ending in ": ".
    if (length > static_cast<size_t>(kLongestDetail)) {
        line.append(detail, kLongestDetail);
        line << "...";
    } else if (length > 0) {
        line << detail;
    }
    report_(user_, line.str());
}

void DroppedHitReport::finish()
{
    if (report_ == nullptr)
        return;
    for (const Reason& r : reasons_) {
        DString line("Hits dropped, ");
        line << r.text << ": " << r.count;
        report_(user_, line.str());
    }
}

int DroppedHitReport::count(const char* reason) const
{
    for (const Reason& r : reasons_) {
        if (std::strcmp(r.text, reason) == 0)
            return r.count;
    }
    return 0;
}

int DroppedHitReport::total() const
{
    int n = 0;
    for (const Reason& r : reasons_)
        n += r.count;
    return n;
}

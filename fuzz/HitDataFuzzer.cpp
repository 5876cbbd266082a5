// Hit data as a server or a file gives it: the reader, the page index over it, and the writer's
// text read back.
//
// Input: one byte for the document's page count, then the hit-data text.
// Properties: every hit kept has a length above 0; the page index keeps exactly the hits on
// pages of the document that can be shown, reports the others, and steps through its pages in
// order both ways; the written text reads back as the same hits, units and colour.
#include "FuzzCheck.h"
#include "HitDataText.h"
#include "HitPageIndex.h"

#include <cstdlib>
#include <string>

namespace {

// Adds up the counts of the report's count lines ("Hits dropped, reason: count").
void CountLine(void* user, const char* line)
{
    const std::string text(line);
    if (text.compare(0, 14, "Hits dropped, ") == 0)
        *static_cast<int*>(user) += std::atoi(text.c_str() + text.rfind(": ") + 2);
}

void CheckPageIndex(const CHighlightData& data, int32 pageCount)
{
    HitPageIndex index;
    int dropped = 0;
    index.build(data, pageCount, CountLine, &dropped);
    int32 onPages = 0;
    for (int i = 0; i < data.hits.count(); ++i)
        onPages += data.hits[i].page >= 0 && data.hits[i].page < pageCount && IsShowableHit(data.hits[i]) ? 1 : 0;
    FUZZ_CHECK(index.hitCount() == onPages, "the index keeps the showable hits on the document's pages");
    FUZZ_CHECK(dropped == data.hits.count() - onPages, "the report counts every hit dropped");
    FUZZ_CHECK(index.isEmpty() == (onPages == 0), "an index without hits is empty");

    int32 forward = 0, kept = 0;
    for (int32 page = index.nextPageWithHits(-1); page >= 0; page = index.nextPageWithHits(page)) {
        FUZZ_CHECK(page < pageCount && index.hasHits(page) && index.hitsOn(page).count > 0, "a page stepped to has hits");
        kept += index.hitsOn(page).count;
        ++forward;
    }
    FUZZ_CHECK(kept == onPages, "stepping forward visits every hit's page");
    int32 backward = 0;
    for (int32 page = index.previousPageWithHits(pageCount); page >= 0; page = index.previousPageWithHits(page))
        ++backward;
    FUZZ_CHECK(forward == backward, "stepping back visits the same pages");
    if (onPages > 0)
        FUZZ_CHECK(index.hasHits(index.firstPage()), "the first page has hits");
}

void CheckWrittenTextReadsBack(const CHighlightData& data)
{
    DString written;
    WriteHighlightData(data, written);
    CHighlightData again;
    FUZZ_CHECK(ReadHighlightData(again, written.str()) == 0, written.str());
    FUZZ_CHECK(again.hits.count() == data.hits.count(), written.str());
    for (int i = 0; i < data.hits.count(); ++i)
        FUZZ_CHECK(again.hits[i] == data.hits[i], written.str());
    FUZZ_CHECK(again.unitsAreWords == data.unitsAreWords, written.str());
    // A blank colour is left out of the text.
    const std::string color = data.color.isBlank() ? std::string() : data.color.str();
    FUZZ_CHECK(std::string(again.color.str()) == color, written.str());

    DString spans;
    WriteHighlightSpans(data, spans);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int32 pageCount = data[0];
    const std::string text = InputText(data + 1, size - 1);

    CHighlightData hits;
    int reported = 0;
    if (ReadHighlightData(hits, text.c_str(), CountLine, &reported) != 0) {
        FUZZ_CHECK(hits.hits.count() == 0 && reported == 0, "text that is no hit data changes nothing");
        return 0;
    }
    for (int i = 0; i < hits.hits.count(); ++i)
        FUZZ_CHECK(hits.hits[i].len > 0, "every hit kept covers something");
    CheckPageIndex(hits, pageCount);
    CheckWrittenTextReadsBack(hits);
    return 0;
}

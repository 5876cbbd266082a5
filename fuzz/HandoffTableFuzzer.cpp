// The URL hand-off table file, which any low-integrity process can write: the table's reader,
// its lines written again, and the keys and mapped URLs made from the entries.
//
// Input: the file's bytes (NUL bytes included).
// Properties: at most 31 entries are read, each alive and storable; the entries written again
// read back as the same table; a mapped URL is the document URL followed by the entry's tail
// from "#xml".
#include "FuzzCheck.h"
#include "UrlHighlightTableText.h"

#include <string>

namespace {

const int64 kNow = 0x65000000;
const char kDocumentUrl[] = "http://docs.example/a.pdf";

void CheckEntry(const UrlHighlightLists& lists, int i)
{
    const char* text = lists.texts.item(i);
    const int64 length = static_cast<int64>(std::string(text).size());
    FUZZ_CHECK(IsUrlHighlightEntryLive(lists.times[i], kNow), text);
    FUZZ_CHECK(IsStorableUrlHighlightText(text, length), text);

    DString mapped(text);
    MakeMappedUrl(kDocumentUrl, mapped);
    const std::string entry(text);
    const size_t tail = entry.find("#xml");
    const std::string expected = kDocumentUrl + (tail == std::string::npos ? std::string() : entry.substr(tail));
    FUZZ_CHECK(expected == mapped.str(), text);

    DString keySource;
    UrlHighlightKeySource(text, keySource);
    FUZZ_CHECK(std::string(keySource.str()).find("#xml") == std::string::npos, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    UrlHighlightLists lists;
    int rejected = 0;
    ParseUrlHighlightTable(text, static_cast<int64>(size), kNow, lists, &rejected);
    FUZZ_CHECK(lists.count() <= kUrlHighlightMaxEntries, "at most 31 entries");
    FUZZ_CHECK(lists.times.count() == lists.count() && lists.processIds.count() == lists.count(), "parallel lists");

    DString written;
    for (int i = 0; i < lists.count(); ++i) {
        CheckEntry(lists, i);
        FormatUrlHighlightLine(lists.processIds[i], lists.times[i], lists.texts.item(i), written);
    }
    UrlHighlightLists again;
    int rejectedAgain = -1;
    ParseUrlHighlightTable(written.str(), written.length(), kNow, again, &rejectedAgain);
    FUZZ_CHECK(rejectedAgain == 0 && again.count() == lists.count(), written.str());
    for (int i = 0; i < lists.count(); ++i) {
        FUZZ_CHECK(std::string(again.texts.item(i)) == lists.texts.item(i), written.str());
        FUZZ_CHECK(again.times[i] == lists.times[i], written.str());
        FUZZ_CHECK(again.processIds[i] == lists.processIds[i], written.str());
    }
    return 0;
}

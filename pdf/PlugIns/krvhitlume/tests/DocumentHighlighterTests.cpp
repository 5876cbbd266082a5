#include "DocumentHighlighter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A view that records what the highlighter shows and moves to the page shown.
class FakeView : public IHighlightView {
public:
    FakeView(int32 pages, int32 current) : pages_(pages), current_(current) {}
    int32 pageCount() override { return pages_; }
    int32 getPageNum() override { return current_; }
    void highlightByWord(int32 page, int32 count, const int32* offsets, const int32* lengths) override
    {
        record("w", page, count, offsets, lengths);
    }
    void highlightByChar(int32 page, int32 count, const int32* offsets, const int32* lengths) override
    {
        record("c", page, count, offsets, lengths);
    }

    // "w2:5+1,7+2" per call: unit, page, then the ranges.
    std::vector<std::string> shown;
    bool throwOnShow = false;
    int busySeen = -1;
    const CPdfPluginHighlighter* owner = nullptr;

private:
    void record(const char* unit, int32 page, int32 count, const int32* offsets, const int32* lengths)
    {
        if (owner != nullptr)
            busySeen = owner->isBusy();
        if (throwOnShow)
            throw std::runtime_error("view failed");
        std::string text = unit + std::to_string(page) + ":";
        for (int32 i = 0; i < count; ++i)
            text += (i ? "," : "") + std::to_string(offsets[i]) + "+" + std::to_string(lengths[i]);
        shown.push_back(text);
        current_ = page;
    }

    int32 pages_;
    int32 current_;
};

struct Lines {
    static void Collect(void* user, const char* line) { static_cast<Lines*>(user)->lines.push_back(line); }
    int count(const std::string& piece) const
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(piece) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

struct Fixture {
    Fixture(int32 pages, int32 current, const std::vector<HitLocation>& hits, bool words = true)
    {
        auto owned = std::make_unique<FakeView>(pages, current);
        view = owned.get();
        highlighter = std::make_unique<CPdfPluginHighlighter>(std::move(owned), &Lines::Collect, &log);
        view->owner = highlighter.get();
        CHighlightData data;
        for (const HitLocation& hit : hits)
            data.appendHit(hit);
        data.unitsAreWords = words;
        highlighter->setHighlights(data);
    }
    FakeView* view;
    Lines log;
    std::unique_ptr<CPdfPluginHighlighter> highlighter;
};

TEST(DocumentHighlighter, StepsBetweenPagesWithHitsWithoutWrapping)
{
    Fixture f(10, 0, {{2, 5, 1}, {5, 1, 3}});
    const char* const steps = "NNNPP";
    const char* const expected[] = {"w2:5+1", "w5:1+3", "w5:1+3", "w2:5+1", "w2:5+1"};
    for (int i = 0; steps[i] != 0; ++i) {
        if (steps[i] == 'N')
            f.highlighter->showNextHit();
        else
            f.highlighter->showPrevHit();
        ASSERT_EQ(f.view->shown.size(), static_cast<size_t>(i + 1)) << "step " << i;
        EXPECT_EQ(f.view->shown.back(), expected[i]) << "step " << i;
    }
}

TEST(DocumentHighlighter, FromAPageWithoutHits)
{
    struct Case {
        int32 current;
        bool next;
        const char* shown; // empty: nothing shown
    } const cases[] = {
        {3, true, ""},        // no later page with hits, current page has none
        {3, false, "w1:4+1"}, // the earlier page
        {-1, false, ""},      // the view cannot tell its page
        {-1, true, "w1:4+1"}, // from before the first page
    };
    for (const Case& c : cases) {
        Fixture f(10, c.current, {{1, 4, 1}});
        if (c.next)
            f.highlighter->showNextHit();
        else
            f.highlighter->showPrevHit();
        const std::string shown = f.view->shown.empty() ? "" : f.view->shown.back();
        EXPECT_EQ(shown, c.shown) << "current " << c.current << (c.next ? " next" : " previous");
    }
}

TEST(DocumentHighlighter, FirstHitInListOrderAndHitsOfAPageApartInTheList)
{
    Fixture f(10, 0, {{4, 1, 1}, {1, 2, 1}, {4, 9, 2}, {7, 3, 1}, {1, 0, 4}, {4, 5, 1}}, false);
    f.highlighter->showFirstHit();
    f.highlighter->showNextHit();
    f.highlighter->showPrevHit();
    f.highlighter->showPrevHit();
    const std::vector<std::string> expected = {"c4:1+1,9+2,5+1", "c7:3+1", "c4:1+1,9+2,5+1", "c1:2+1,0+4"};
    EXPECT_EQ(f.view->shown, expected);
    EXPECT_EQ(f.highlighter->index().hitCount(), 6);
}

TEST(DocumentHighlighter, HitsOutsideTheDocumentAreDroppedWithALine)
{
    Fixture f(10, 0, {{-1, 1, 1}, {10, 1, 1}, {2000000000, 1, 1}, {12, 1, 1}, {9, 3, 1}});
    EXPECT_EQ(f.highlighter->index().hitCount(), 1);
    EXPECT_EQ(f.log.count("Hit dropped, page outside the document"), 4);
    EXPECT_EQ(f.log.count("Hits dropped, page outside the document: 4"), 1);
    f.highlighter->showNextHit();
    f.highlighter->showNextHit();
    EXPECT_EQ(f.view->shown, (std::vector<std::string> {"w9:3+1", "w9:3+1"}));
}

// Offsets and lengths beyond the viewer's 16-bit selection fields cannot be shown: such hits
// never enter the index, so the document opens on the first page with a hit that can be shown and
// Previous never returns to a page where nothing would be selected.
TEST(DocumentHighlighter, OnlyHitsThatCanBeShownEnterTheIndex)
{
    Fixture f(10, 0, {{1, 65536, 1}, {1, 3, 65536}, {1, -1, 1}, {3, 65535, 65535}, {5, 0, 1}});
    EXPECT_EQ(f.highlighter->index().hitCount(), 2);
    EXPECT_EQ(f.log.count("Hit dropped, does not fit the selection: pg=1 pos=65536 len=1"), 1);
    EXPECT_EQ(f.log.count("Hit dropped, does not fit the selection: pg=1 pos=3 len=65536"), 1);
    EXPECT_EQ(f.log.count("Hits dropped, does not fit the selection: 3"), 1);
    f.highlighter->showFirstHit();
    f.highlighter->showPrevHit();
    f.highlighter->showNextHit();
    EXPECT_EQ(f.view->shown, (std::vector<std::string> {"w3:65535+65535", "w3:65535+65535", "w5:0+1"}));
}

// Tens of thousands of bad hits: the first few of each reason one line each, then a count line.
TEST(DocumentHighlighter, ManyDroppedHitsGiveAFewLinesAndACountPerReason)
{
    std::vector<HitLocation> hits;
    for (int32 i = 0; i < 30000; ++i) {
        hits.push_back({20 + i, 1, 1});
        hits.push_back({1, 70000 + i, 1});
    }
    hits.push_back({2, 1, 1});
    Fixture f(10, 0, hits);
    EXPECT_EQ(f.highlighter->index().hitCount(), 1);
    EXPECT_EQ(f.log.count("Hit dropped, page outside the document"), DroppedHitReport::kLinesPerReason);
    EXPECT_EQ(f.log.count("Hit dropped, does not fit the selection"), DroppedHitReport::kLinesPerReason);
    EXPECT_EQ(f.log.count("Hits dropped, page outside the document: 30000"), 1);
    EXPECT_EQ(f.log.count("Hits dropped, does not fit the selection: 30000"), 1);
    EXPECT_LT(f.log.lines.size(), 20u);
}

TEST(DocumentHighlighter, NoHitsLeavesTheCommandsDisabledAndShowsNothing)
{
    Fixture f(3, 0, {{7, 1, 1}});
    EXPECT_FALSE(f.highlighter->hasNextHit());
    EXPECT_FALSE(f.highlighter->hasPrevHit());
    f.highlighter->showFirstHit();
    f.highlighter->showNextHit();
    f.highlighter->ShowHitsOnPage(0);
    EXPECT_TRUE(f.view->shown.empty());
    EXPECT_EQ(f.log.count("ShowHitsOnPage 0"), 1);
}

TEST(DocumentHighlighter, BusyWhileShowingAndRestoredOnEveryPath)
{
    Fixture f(3, 0, {{1, 1, 1}});
    f.highlighter->ShowHitsOnPage(1);
    EXPECT_EQ(f.view->busySeen, 1);
    EXPECT_EQ(f.highlighter->isBusy(), 0);

    f.view->throwOnShow = true;
    EXPECT_THROW(f.highlighter->ShowHitsOnPage(1), std::runtime_error);
    EXPECT_EQ(f.highlighter->isBusy(), 0);
}

} // namespace

#include "HighlighterTable.h"

#include <gtest/gtest.h>

namespace {

int g_liveViews = 0;

class CountedView : public IHighlightView {
public:
    CountedView() { ++g_liveViews; }
    ~CountedView() override { --g_liveViews; }
    int32 pageCount() override { return 1; }
    int32 getPageNum() override { return 0; }
    void highlightByWord(int32, int32, const int32*, const int32*) override {}
    void highlightByChar(int32, int32, const int32*, const int32*) override {}
};

std::unique_ptr<CPdfPluginHighlighter> NewHighlighter()
{
    return std::make_unique<CPdfPluginHighlighter>(std::make_unique<CountedView>(), nullptr, nullptr);
}

TEST(HighlighterTable, OpenedTwiceReplacesTheEarlierEntry)
{
    CHighlighterTable table;
    int document = 0;
    table.add(&document, NewHighlighter());
    CPdfPluginHighlighter* second = table.add(&document, NewHighlighter());
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(g_liveViews, 1);
    EXPECT_EQ(table.getHighlighter(&document), second);
    EXPECT_EQ(table.remove(&document), 1);
    EXPECT_EQ(table.getHighlighter(&document), nullptr);
    EXPECT_EQ(g_liveViews, 0);
}

TEST(HighlighterTable, RemovingOneDocumentKeepsTheOthers)
{
    CHighlighterTable table;
    int documents[3] = {};
    CPdfPluginHighlighter* added[3];
    for (int i = 0; i < 3; ++i)
        added[i] = table.add(&documents[i], NewHighlighter());
    EXPECT_EQ(table.remove(&documents[0]), 1);
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(table.getHighlighter(&documents[1]), added[1]);
    EXPECT_EQ(table.getHighlighter(&documents[2]), added[2]);

    int other = 0;
    EXPECT_EQ(table.remove(&other), 0); // a document without highlighter
    EXPECT_EQ(table.count(), 2);
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(g_liveViews, 0);
}

} // namespace

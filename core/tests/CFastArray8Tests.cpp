/*
 * Tests CFastArray8 with 256-element pages taken from a parent allocator. Pages never move once
 * made, and growth only appends pages to the page vector. Reads outside the pages give the null
 * default. When the parent fails partway through growth, the array keeps the pages made so far and
 * stays usable.
 */
#include "CFastArray8.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using Pages = CFastArray8<char*, 256>;
using FastArray = WithCountingParent;

char* Value(int64 i)
{
    // These values are distinct and non-null. They are only compared, never dereferenced.
    return reinterpret_cast<char*>(0x1000 + i);
}

TEST(CFastArray8, StartsWithOneZeroedPage)
{
    Pages pages;
    EXPECT_EQ(pages.capacity(), 256);
    EXPECT_EQ(pages.pageCount(), 1);
    for (int64 i = 0; i < 256; ++i)
        ASSERT_EQ(pages.get(i), nullptr) << i;
}

TEST(CFastArray8, GrowsAtThePageBoundary)
{
    Pages pages;
    pages.set(Value(255), 255);
    EXPECT_EQ(pages.pageCount(), 1);
    char** firstPage = pages.pageTable()[0];
    // Index 256 is the first element of a second page.
    pages.set(Value(256), 256);
    EXPECT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pages.capacity(), 512);
    EXPECT_EQ(pages.pageTable()[0], firstPage); // elements never move
    EXPECT_EQ(pages.get(255), Value(255));
    EXPECT_EQ(pages.get(256), Value(256));
    EXPECT_EQ(pages.get(257), nullptr);
}

TEST(CFastArray8, ReadsPastThePagesGiveTheDefault)
{
    Pages pages;
    pages.set(Value(300), 300);
    EXPECT_EQ(pages.get(600), nullptr);
    EXPECT_EQ(pages.get(-1), nullptr);
    EXPECT_THROW(pages.set(Value(0), -1), RangeException);
}

TEST(CFastArray8, ReservingAndStartingAgain)
{
    Pages pages;
    EXPECT_TRUE(pages.reservePages(1000)); // ceil(1000 / 256) = 4
    EXPECT_EQ(pages.pageCount(), 4);
    EXPECT_TRUE(pages.reservePages(10)); // never shrinks
    EXPECT_EQ(pages.pageCount(), 4);
    pages.set(Value(5), 5);
    // init(257) starts over with ceil(257 / 256) = 2 zeroed pages.
    pages.init(257);
    EXPECT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pages.get(5), nullptr);
}

TEST_F(FastArray, PagesComeFromAndGoBackToTheParent)
{
    {
        Pages pages(&parent);
        for (int64 i = 0; i < 256 * 40; i += 256) // 40 pages: the page vector grows too
            pages.set(Value(i), i);
        EXPECT_EQ(pages.pageCount(), 40);
        // More than 40 allocations, since the growing page vector also comes from the parent.
        EXPECT_GT(parent.allocations, 40);
    }
}

TEST_F(FastArray, ParentFailureMidGrowthKeepsTheArrayUsable)
{
    Pages pages(&parent);
    parent.refuseAfter(2); // the page vector has room: two more pages, then refusal
    EXPECT_FALSE(pages.addPages(5));
    // The initial page plus the two allowed makes 3 pages and 768 elements; the failed addPages
    // keeps them.
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.capacity(), 768);
    // Index 1000 lies past 768 and needs a page the parent refuses, while index 700 below still
    // works.
    EXPECT_THROW(pages.set(Value(1), 1000), std::bad_alloc);
    EXPECT_THROW(pages.reservePagesOrThrow(1000), std::bad_alloc);
    pages.set(Value(700), 700);
    EXPECT_EQ(pages.get(700), Value(700));
    parent.refuseAfter(-1);
    pages.set(Value(1000), 1000);
    EXPECT_EQ(pages.get(1000), Value(1000));
}

TEST_F(FastArray, ConstructionFailsCleanlyWhenNoPageCanBeHad)
{
    parent.refuseAfter(1); // the page vector only
    EXPECT_THROW(Pages pages(&parent), std::bad_alloc);
}

} // namespace

/*
 * Tests for DSegmentedArray, a growable array kept in segments so that growth never moves
 * elements. Segment storage can come from a parent allocator. The constructor takes the parent, an
 * initial reservation and a requested segment size. at checks the index against the capacity,
 * setAt and atOrExtend grow the array and raise the count, and itemOrDefault returns a shared
 * default item outside the capacity. initZeroed makes clear and zeroRange zero memory,
 * setZeroUsedOnly limits that to the elements affected, and growth failures keep the finished
 * segments.
 */
#include "DSegmentedArray.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using Values = DSegmentedArray<int64>;
using SegmentedArray = WithCountingParent;

TEST(DSegmentedArray, SegmentSizesAndFirstReservation)
{
    struct Case {
        int requested, used;
        int64 initial;
        int capacity;
    } cases[] = {
        {0, 1024, 1, 1024}, {1, 1024, 0, 1024}, {2, 16, 2, 16},  {5, 16, 17, 32},
        {15, 16, 0, 16},    {16, 16, 16, 16},   {200, 200, 1, 200}, {128, 128, 300, 384},
    };
    // A requested size of 0 or 1 gives 1024-element segments, and 2 to 15 are raised to 16. The
    // capacity is the initial reservation rounded up to whole segments, at least one: 17 with 16
    // gives 32, and 300 with 128 gives 384.
    for (const Case& c : cases) {
        Values values(nullptr, c.initial, c.requested);
        EXPECT_EQ(values.segmentSize(), c.used) << c.requested;
        EXPECT_EQ(values.capacity(), c.capacity) << c.requested << " " << c.initial;
        EXPECT_EQ(values.count(), 0);
    }
    // The default constructor uses 128-element segments and reserves one.
    Values standard;
    EXPECT_EQ(standard.segmentSize(), 128);
    EXPECT_EQ(standard.segmentCount(), 1);
}

TEST(DSegmentedArray, SetAtGrowsAndRaisesTheCount)
{
    Values values;
    // Index 300 needs 3 segments of 128, and the count rises to 301.
    values.setAt(7, 300);
    EXPECT_EQ(values.segmentCount(), 3);
    EXPECT_EQ(values.count(), 301);
    EXPECT_EQ(*values.at(300), 7);
    values.setAt(3, 5); // below the count: count kept
    EXPECT_EQ(values.count(), 301);
    EXPECT_EQ(*values.at(5), 3);
    // A negative index throws RangeException.
    EXPECT_THROW(values.setAt(1, -1), RangeException);
}

TEST(DSegmentedArray, AccessChecksTheCapacityNotTheCount)
{
    Values values;
    values.append(11);
    EXPECT_NO_THROW(values.at(127)); // past the count, inside the segment
    try {
        values.at(128);
        FAIL() << "no exception";
    } catch (const RangeException& e) {
        EXPECT_STREQ(e.what(), "Range error 128 1");
    }
    EXPECT_THROW(values.at(-1), RangeException);
    EXPECT_THROW(values.atOrExtend(-1), RangeException);
    // The default item reads 0 here. itemOrDefault returns it for 5000 and for -3, but gives the
    // real slot for 100, which is inside the capacity.
    values.initZeroed();
    int64* fallback = values.itemOrDefault(5000);
    EXPECT_EQ(fallback, values.itemOrDefault(-3));
    EXPECT_EQ(*fallback, 0);
    EXPECT_NE(values.itemOrDefault(100), fallback);
}

TEST(DSegmentedArray, AppendAndAtOrExtendAcrossSegmentBoundaries)
{
    // With 16-element segments, 40 items need 3 segments.
    Values values(nullptr, 2, 16);
    for (int64 i = 0; i < 40; ++i)
        values.append(i * 10);
    EXPECT_EQ(values.count(), 40);
    EXPECT_EQ(values.segmentCount(), 3);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(*values.at(i), i * 10);
    int64* slot = values.at(15);
    values.append(400);
    EXPECT_EQ(values.at(15), slot); // growth never moves elements
    *values.atOrExtend(63) = 5;
    EXPECT_EQ(values.count(), 64);
    EXPECT_EQ(values.segmentCount(), 4);
}

TEST(DSegmentedArray, ClearWithZeroFillZeroesWholeSegments)
{
    Values values;
    values.initZeroed();
    values.append(1);
    *values.at(100) = 9; // beyond the count
    // With zero fill on and not limited to used elements, clear zeroes whole segments, including
    // index 100 beyond the count.
    values.clear();
    EXPECT_EQ(values.count(), 0);
    EXPECT_EQ(*values.at(0), 0);
    EXPECT_EQ(*values.at(100), 0);
}

TEST(DSegmentedArray, ZeroRangeBoundsAreExact)
{
    struct Case {
        int64 first, last;
        int zeroFrom, zeroTo; // [zeroFrom, zeroTo)
    } cases[] = {
        {10, 10, 0, 0}, {0, 130, 0, 130}, {127, 129, 127, 129}, {250, 1000, 250, 256}, {5, 3, 0, 0},
        {-1, 4, 0, 0},
    };
    // The range is half-open, [first, last), and clipped to the 256-element capacity, so 250..1000
    // zeroes 250 to 255. Empty, reversed or negative-start ranges zero nothing.
    for (const Case& c : cases) {
        Values values;
        values.initZeroed();
        // 256 elements make two segments of 128. Filling every byte with 0x11 shows exactly which
        // elements the range touched.
        values.reserve(256);
        values.fillBytes(0x11);
        values.zeroRange(c.first, c.last);
        for (int i = 0; i < 256; ++i) {
            const bool zeroed = i >= c.zeroFrom && i < c.zeroTo;
            ASSERT_EQ(*values.at(i) == 0, zeroed) << c.first << ".." << c.last << " at " << i;
        }
    }
}

TEST(DSegmentedArray, ZeroUsedOnlyTouchesExactlyTheAffectedElements)
{
    Values values;
    values.initZeroed();
    values.setZeroUsedOnly(true);
    // 300 reserved gives 3 segments, 384 elements, all filled with 0x22 next.
    values.reserve(300);
    values.fillBytes(0x22);
    values.setAt(7, 299); // zeroes 0..298
    for (int i = 0; i < 299; ++i)
        ASSERT_EQ(*values.at(i), 0) << i;
    EXPECT_EQ(*values.at(299), 7);
    values.fillBytes(0x33);
    // pattern holds the value formed by the 0x33 bytes, for comparing untouched elements.
    const int64 pattern = *values.at(0);
    values.clear(); // zeroes 0..299, the last used element included
    EXPECT_EQ(*values.at(299), 0);
    // Index 300 was never used, so it keeps the fill pattern.
    EXPECT_EQ(*values.at(300), pattern);
    values.setCount(10);
    values.fillBytes(0x44);
    const int64 other = *values.at(0);
    values.setCount(4); // zeroes 4..9
    EXPECT_EQ(*values.at(3), other);
    EXPECT_EQ(*values.at(4), 0);
    EXPECT_EQ(*values.at(9), 0);
    // Index 10 was past the old count of 10, so it is left alone.
    EXPECT_EQ(*values.at(10), other);
}

TEST_F(SegmentedArray, SegmentsComeFromAndGoBackToTheParent)
{
    {
        // Both the segments and the vector listing them come from the counting parent.
        DSegmentedArray<const char*> strings(&parent, 2, 16);
        for (int i = 0; i < 16 * 40; ++i)
            strings.append("x");
        // 640 items at 16 per segment need 40 segments.
        EXPECT_EQ(strings.segmentCount(), 40);
        // freeSegments returns the segments but keeps the vector that lists them.
        strings.freeSegments();
        EXPECT_EQ(parent.outstanding(), 1); // only the segment vector's storage
        EXPECT_EQ(strings.capacity(), 0);
        EXPECT_EQ(strings.itemOrDefault(0), &strings.defaultItem());
        // freeAll also returns that vector. The array rebuilds on the next append, and the
        // destructor returns that storage before teardown checks.
        strings.freeAll();
        EXPECT_EQ(parent.outstanding(), 0);
        strings.append("again"); // usable after freeAll
        EXPECT_STREQ(*strings.at(0), "again");
    }
}

TEST_F(SegmentedArray, ParentFailureMidGrowthKeepsTheArrayUsable)
{
    Values values(&parent, 2, 16);
    values.append(1);
    // The parent grants two more requests and refuses the third, so reserve adds two segments and
    // then fails.
    parent.refuseAfter(2);
    try {
        values.reserve(16 * 10);
        FAIL() << "no exception";
    } catch (const allocator_bad_alloc& e) {
        // The reported size is 16, the same as the segment size.
        EXPECT_EQ(e.requestedSize(), 16u);
    }
    // The two granted segments stay: 3 × 16 = 48.
    EXPECT_EQ(values.segmentCount(), 3);
    EXPECT_EQ(values.capacity(), 48);
    values.setAt(2, 47);
    EXPECT_EQ(*values.at(47), 2);
    // Index 48 needs a fourth segment, which the parent refuses. The count stays 48 from the setAt
    // at 47.
    EXPECT_THROW(values.setAt(3, 48), allocator_bad_alloc);
    EXPECT_EQ(values.count(), 48);
    parent.refuseAfter(-1);
    // Once the parent grants again, the same setAt succeeds and the count reaches 49.
    values.setAt(3, 48);
    EXPECT_EQ(values.count(), 49);
}

} // namespace

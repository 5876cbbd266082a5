/*
 * Tests CAllocatedBlockTable, which takes each block from a parent allocator (the counting
 * fixture's parent) and records its size. It hands recorded blocks out again in order after rewind
 * and gives them all back on freeAll or destruction. The checks cover parent call counts, byte
 * totals, guard bytes around reused blocks, and that failed requests leave the table as it was.
 */
#include "AllocatedBlockTable.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <new>

namespace {

using MemAllocator::CAllocatedBlockTable;

using BlockTable = WithCountingParent;

TEST_F(BlockTable, EveryBlockComesFromAndGoesBackToTheParent)
{
    {
        CAllocatedBlockTable table(&parent);
        for (int i = 0; i < 40; ++i) // past the 32 initial slots
            table.allocate(100 + i);
        EXPECT_EQ(parent.allocations, 40);
        EXPECT_EQ(table.blockCount(), 40);
        // Sizes run 100..139: 40 * 100 plus 0 + 1 + ... + 39 = 780, so 4780 bytes.
        EXPECT_EQ(table.allocatedBytes(), 40 * 100 + 39 * 40 / 2);
        table.freeAll();
        EXPECT_EQ(parent.outstanding(), 0);
        EXPECT_EQ(table.blockCount(), 0);
        EXPECT_EQ(table.allocatedBytes(), 0);
        table.allocate(10);
    }
    // 40 blocks go back in freeAll, and the block of 10 goes back at destruction: 41.
    EXPECT_EQ(parent.deallocations, 41);
}

TEST_F(BlockTable, RewindHandsBlocksOutAgainInOrderAndSkipsTooSmallOnes)
{
    CAllocatedBlockTable table(&parent);
    char* a = table.allocate(100);
    char* b = table.allocate(50);
    char* c = table.allocate(100);
    std::memset(a, 'x', 100);
    table.rewind();
    EXPECT_EQ(table.handedOutBytes(), 0);
    EXPECT_EQ(table.allocate(80), a); // whole block, zero-filled
    EXPECT_EQ(a[99], 0);
    // Handed-out bytes count the request of 80, not the 100 bytes of the reused block.
    EXPECT_EQ(table.handedOutBytes(), 80);
    // b is too small: a new block is appended and b and c are passed over for good.
    char* d = table.allocate(60);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    EXPECT_EQ(table.blockCount(), 4);
    // nextIndex sits past the appended block, so later reuse does not reach b or c again.
    EXPECT_EQ(table.nextIndex(), 4);
    EXPECT_EQ(parent.allocations, 4);
}

TEST_F(BlockTable, GuardsAroundTheRecordedSize)
{
    CAllocatedBlockTable table(&parent);
    char* data = table.allocate(32);
    table.rewind();
    EXPECT_EQ(table.allocate(4), data); // reused: guards around its 32 recorded bytes
    for (int i = 0; i < 8; ++i) {
        // Both guards are set by the recorded size of 32, not the 4 just requested: eight bytes of
        // 1 before the data and eight of 2 after it.
        EXPECT_EQ(data[-1 - i], 1);
        EXPECT_EQ(data[32 + i], 2);
    }
}

TEST_F(BlockTable, AddBlockRecordsWithoutHandingOut)
{
    CAllocatedBlockTable table(&parent);
    ASSERT_TRUE(table.addBlock(64));
    EXPECT_EQ(table.blockCount(), 1);
    EXPECT_EQ(table.nextIndex(), 0);
    EXPECT_EQ(table.handedOutBytes(), 0);
    EXPECT_EQ(table.allocatedBytes(), 64);
    // An added block waits at index 0, so the next allocate of a size that fits takes it.
    EXPECT_EQ(table.allocate(64), table.blockData(0)); // the added block is the first reused
    parent.refuseAfter(0);
    // A refused addBlock records nothing.
    EXPECT_FALSE(table.addBlock(64));
    EXPECT_EQ(table.blockCount(), 1);
}

TEST_F(BlockTable, FailuresLeaveTheTableUnchangedAndUsable)
{
    CAllocatedBlockTable table(&parent);
    table.allocate(16);
    parent.refuseAfter(0);
    EXPECT_THROW(table.allocate(16), std::bad_alloc);
    EXPECT_THROW(table.allocate(-1), std::bad_alloc);
    // A negative size and one near the top of int64 both throw, like the parent's refusal, and
    // none of the three changes the counts.
    EXPECT_THROW(table.allocate(std::numeric_limits<int64>::max() - 8), std::bad_alloc);
    EXPECT_EQ(table.blockCount(), 1);
    EXPECT_EQ(table.allocatedBytes(), 16);
    EXPECT_EQ(table.handedOutBytes(), 16);
    parent.refuseAfter(-1);
    EXPECT_NE(table.allocate(16), nullptr);
    EXPECT_EQ(table.blockCount(), 2);
}

TEST(BlockTableOnTheHeap, OutOfRangeReadsGiveDefaults)
{
    MemAllocatorInternal::CAllocatedBlockTable table;
    // On an empty table, reads at an index past the end return null and 0 instead of failing.
    EXPECT_EQ(table.blockData(3), nullptr);
    EXPECT_EQ(table.blockSize(3), 0);
    table.allocate(5);
    table.clear();
    EXPECT_EQ(table.blockCount(), 0);
}

} // namespace

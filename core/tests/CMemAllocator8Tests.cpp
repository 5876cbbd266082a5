/*
 * Tests for CMemAllocator8, an arena that rounds aligned requests up to multiples of 8 inside
 * standard blocks. Unaligned requests and string copies pack byte by byte into a separate standard
 * block. Requests of at least the block size get dedicated blocks kept in a large-block table.
 * reset reuses the standard blocks zero-filled and drops that table, while clear gives everything
 * back. Tests that pass a parent run under the counting-parent fixture, whose teardown checks that
 * every block went back.
 */
#include "CMemAllocator8.h"

#include "CountingAllocator.h"
#include "MemoryExceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

using Arenas::CMemAllocator8;
using Arena8 = WithCountingParent;

// Tests the address as an integer modulo 8, the guarantee every aligned request must keep.
bool IsAligned(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % 8 == 0;
}

TEST(CMemAllocator8, AlignedRequestsFromTheFirstBlock)
{
    CMemAllocator8 arena(nullptr, 8064);
    char* a = arena.allocate(1);
    EXPECT_EQ(a, arena.blocks()->blockData(0));
    // Each aligned size is rounded up to a multiple of 8. The 1 byte takes 8, so the next request
    // lands at a + 8. The 9 bytes take 16, from a + 16 to a + 32. The 0 bytes take nothing and
    // return the current position.
    EXPECT_EQ(arena.allocate(1), a + 8);
    EXPECT_EQ(arena.allocate(9), a + 16);
    EXPECT_EQ(arena.allocate(0), a + 32);
    // totalBytes counts the whole 8064-byte block, not just the 32 bytes handed out.
    EXPECT_EQ(arena.totalBytes(), 8064u);
}

TEST(CMemAllocator8, UnalignedRequestsAreAdjacentInABlockOfTheirOwn)
{
    CMemAllocator8 arena(nullptr, 8064);
    char* aligned = arena.allocate(3);
    // The first unaligned request opens a second standard block, so aligned and unaligned data
    // never share a block. Inside it, requests follow each other with no padding.
    char* u = arena.allocateUnaligned(3);
    EXPECT_EQ(arena.allocateUnaligned(5), u + 3);
    EXPECT_EQ(arena.blocks()->blockCount(), 2);
    EXPECT_EQ(u, arena.blocks()->blockData(1));
    // The unaligned requests did not move the aligned cursor: 3 rounded to 8.
    EXPECT_EQ(arena.allocate(1), aligned + 8);
    const char* copy = arena.copyString("hello world", 5);
    EXPECT_STREQ(copy, "hello");
    // The copy takes 5 bytes plus a terminating zero, unaligned, directly behind the 3 + 5 earlier
    // bytes.
    EXPECT_EQ(copy, u + 8);
    // A null text yields the empty string whatever length is given, and -1 makes the arena measure
    // the text.
    EXPECT_STREQ(arena.copyString(nullptr, 4), "");
    EXPECT_STREQ(arena.copyString("measured", -1), "measured");
    // A length of the int64 maximum leaves no room for the terminator, so the arena throws its own
    // allocation exception.
    EXPECT_THROW(arena.copyString("x", std::numeric_limits<int64>::max()), MemAllocator::allocation_exception);
}

TEST(CMemAllocator8, AlignmentOverAnUnalignedParent)
{
    // A parent that hands out odd addresses: the arena pads every aligned request.
    MemoryStreamSuballocator::LightSubAllocator oddParent;
    oddParent.allocate(3);
    CMemAllocator8 arena(&oddParent, 256);
    // The sizes cross the 256-byte block size, so both padded standard blocks and dedicated blocks
    // are checked.
    for (int64 size : {1, 7, 8, 13, 100, 200, 300})
        EXPECT_TRUE(IsAligned(arena.allocate(size))) << size;
}

TEST(CMemAllocator8, LargeRequestsAndTheirTable)
{
    CMemAllocator8 arena(nullptr, 8064);
    arena.allocate(8000);
    // With 8000 of 8064 bytes used, a request of the full block size goes to a dedicated block.
    // The standard block count therefore stays 1, and the total grows by exactly 8064.
    char* large = arena.allocate(8064);
    EXPECT_EQ(arena.totalBytes(), 8064u + 8064u);
    EXPECT_EQ(large, arena.largeBlocks()->blockData(0));
    EXPECT_EQ(arena.blocks()->blockCount(), 1);
    // reset drops the large-block table itself but keeps the standard blocks for reuse.
    arena.reset();
    EXPECT_EQ(arena.largeBlocks(), nullptr);
    char* again = arena.allocate(16);
    EXPECT_EQ(again, arena.blocks()->blockData(0));
    // The reused block reads as zero across its full 8064 bytes.
    for (int i = 0; i < 8064; ++i)
        ASSERT_EQ(again[i], 0) << i;
    // A large request after reset builds a fresh table; its parent is null, as the arena's is
    // here.
    arena.allocate(10000);
    ASSERT_NE(arena.largeBlocks(), nullptr);
    EXPECT_EQ(arena.largeBlocks()->parent(), nullptr);
}

TEST(CMemAllocator8, ReserveThreshold)
{
    CMemAllocator8 arena(nullptr, 1024);
    arena.allocate(10);
    EXPECT_FALSE(arena.reserveAvailable()); // threshold 0: never
    // The threshold starts at 0, which keeps reserveAvailable false. Once set, the flag turns on
    // when the bytes used before the current block plus that block's size reach it.
    arena.setReserve(2000);
    arena.allocate(1020); // second block: 1024 used before it, + 1024 >= 2000
    EXPECT_TRUE(arena.reserveAvailable());
    // The first block counts as full once the arena moved on: 1024 + 1020 = 2044.
    EXPECT_EQ(arena.usedBytes(), 2048 - 4);
    arena.reset();
    // reset clears the flag but keeps the threshold; only clear puts it back to 0.
    EXPECT_FALSE(arena.reserveAvailable());
    EXPECT_EQ(arena.reserveThreshold(), 2000);
    arena.allocate(1);
    EXPECT_FALSE(arena.reserveAvailable()); // nothing used before the reused block
    arena.clear();
    EXPECT_EQ(arena.reserveThreshold(), 0);
}

// Runs under the counting-parent fixture, so every block taken must be back with the parent by
// teardown.
TEST_F(Arena8, EveryStandardBlockComesFromAndGoesBackToTheParent)
{
    {
        CMemAllocator8 arena(&parent, 8064);
        for (int i = 0; i < 100; ++i)
            arena.allocate(1000);
        // Each 1000-byte request is already a multiple of 8, so 8 fit in 8064 bytes with 64 left.
        // The 100 requests then need 13 blocks.
        EXPECT_EQ(arena.blocks()->blockCount(), 13);
        arena.allocate(20000); // dedicated block: also from the parent until a reset
        const int before = parent.allocations;
        arena.reset();
        for (int i = 0; i < 100; ++i)
            arena.allocate(1000);
        EXPECT_EQ(parent.allocations, before); // reuse, no new blocks
        arena.clear();
        // clear returns every block, standard and dedicated, to the parent.
        EXPECT_EQ(parent.outstanding(), 0);
        // The arena is still usable after clear. This block goes back when the arena leaves the
        // inner scope, before teardown checks.
        arena.allocate(8);
    }
}

TEST_F(Arena8, FailuresLeaveTheArenaUsable)
{
    CMemAllocator8 arena(&parent, 1024);
    char* first = arena.allocate(1000);
    const uint64 total = arena.totalBytes();
    try {
        // A negative size throws the arena's exception, which carries the requested size.
        arena.allocate(-5);
        FAIL() << "no exception";
    } catch (const MemAllocator::allocation_exception& e) {
        EXPECT_EQ(e.requestedSize(), -5);
    }
    EXPECT_THROW(arena.allocateUnaligned(-1), MemAllocator::allocation_exception);
    // From here the parent refuses every request, so anything needing a new block fails with
    // std::bad_alloc.
    parent.refuseAfter(0);
    EXPECT_THROW(arena.allocate(100), std::bad_alloc); // needs a new block
    EXPECT_THROW(arena.allocate(5000), std::bad_alloc); // dedicated block
    // The int64 maximum also surfaces as std::bad_alloc, not as the arena's exception.
    EXPECT_THROW(arena.allocate(std::numeric_limits<int64>::max()), std::bad_alloc);
    EXPECT_EQ(arena.totalBytes(), total);
    // The failed requests moved neither the total nor the cursor. 1000 bytes left 24, enough for
    // 16 more at first + 1000.
    EXPECT_EQ(arena.allocate(16), first + 1000); // still fits in the current block
    parent.refuseAfter(-1);
    EXPECT_NE(arena.allocate(100), nullptr);
    // Once grants resume, the 100 bytes open only a second block; the refused attempts added none.
    EXPECT_EQ(arena.blocks()->blockCount(), 2);
}

} // namespace

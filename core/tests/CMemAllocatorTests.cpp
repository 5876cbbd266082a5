/*
 * Tests for CMemAllocator, an arena that packs unaligned requests back to back in standard blocks
 * of kStandardBlockSize bytes. 8-aligned requests take a standard block of their own. Requests of
 * at least a block go to dedicated zero-filled blocks in a separate large table without moving the
 * cursor. Standard blocks sit between guard bytes. reset zero-fills and reuses them in order and
 * drops the large table, while clear frees all blocks but keeps an empty table. Bad sizes throw
 * the arena's allocation exception or std::bad_alloc and leave the arena unchanged.
 */
#include "CMemAllocator.h"

#include "CountingAllocator.h"
#include "MemoryExceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Every size in these tests is reasoned in multiples of the standard block.
const int64 kBlock = CMemAllocator::kStandardBlockSize;

// Compares n bytes one at a time; used for the zero-fill and guard checks.
bool AllBytesAre(const char* p, int64 n, char value)
{
    for (int64 i = 0; i < n; ++i) {
        if (p[i] != value)
            return false;
    }
    return true;
}

TEST(CMemAllocator, FillsStandardBlocksByteByByte)
{
    CMemAllocator arena;
    // The 130976 total checked below is two blocks of this size.
    EXPECT_EQ(arena.blockSize(), 65488);
    char* first = arena.allocate(1);
    EXPECT_EQ(arena.blocks().blockCount(), 1);
    EXPECT_EQ(first, arena.blocks().blockData(0));
    char* last = first;
    // kBlock one-byte requests fill the first block exactly, each directly after the previous one.
    for (int64 i = 1; i < kBlock; ++i)
        last = arena.allocate(1);
    EXPECT_EQ(last, first + kBlock - 1); // adjacent, unaligned
    EXPECT_EQ(arena.blocks().blockCount(), 1);
    // One more byte does not fit and opens the second block.
    char* next = arena.allocate(1);
    EXPECT_EQ(arena.blocks().blockCount(), 2);
    EXPECT_EQ(next, arena.blocks().blockData(1));
    EXPECT_EQ(arena.totalBytes(), 130976u);
}

TEST(CMemAllocator, LargeRequestsGetDedicatedBlocksAndLeaveTheCursor)
{
    struct Case {
        int64 size;
    } cases[] = {{kBlock}, {kBlock + 1}, {200000}};
    // The sizes sit at, just above and far above the block size, and all of them take the
    // dedicated path.
    for (const Case& c : cases) {
        CMemAllocator arena;
        arena.allocate(100);
        const ArenaCursor before = arena.cursor();
        const uint64 total = arena.totalBytes();
        char* large = arena.allocate(c.size);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(arena.totalBytes(), total + static_cast<uint64>(c.size)) << c.size;
        // The standard cursor, its next position and bytes left, is untouched by a dedicated
        // allocation.
        EXPECT_EQ(arena.cursor().next, before.next);
        EXPECT_EQ(arena.cursor().left, before.left);
        ASSERT_NE(arena.largeBlocks(), nullptr);
        EXPECT_EQ(arena.largeBlocks()->blockSize(0), c.size);
        // Dedicated blocks arrive zero-filled.
        EXPECT_TRUE(AllBytesAre(large, c.size, 0));
        // Only the block holding the first 100 bytes exists.
        EXPECT_EQ(arena.blocks().blockCount(), 1);
    }
}

TEST(CMemAllocator, ZeroBytesOnAFreshArenaTakeAStandardBlock)
{
    CMemAllocator arena;
    // Even a zero-byte request needs a current block, so a fresh arena creates one and returns its
    // start.
    char* start = arena.allocate(0);
    EXPECT_EQ(start, arena.blocks().blockData(0));
    EXPECT_EQ(arena.totalBytes(), static_cast<uint64>(kBlock));
}

TEST(CMemAllocator, ResetReusesBlocksInOrderZeroFilled)
{
    CMemAllocator arena;
    char* a = arena.allocate(kBlock - 10);
    std::memset(a, 'x', kBlock - 10);
    // kBlock - 10 bytes leave only 10, too few for 100, so b starts the second block.
    char* b = arena.allocate(100); // second block
    std::memset(b, 'y', 100);
    arena.allocate(kBlock * 2); // large
    arena.reset();
    // After reset the total starts again at 0 even though the standard blocks are kept.
    EXPECT_EQ(arena.largeBlocks(), nullptr);
    EXPECT_EQ(arena.totalBytes(), 0u);
    // Kept blocks come back in their original order, each cleared to zero, including the bytes set
    // to 'x' and 'y'.
    EXPECT_EQ(arena.allocate(8), a);
    EXPECT_TRUE(AllBytesAre(a, kBlock, 0));
    // kBlock - 1 does not fit behind the 8 bytes, so the second kept block is reused instead of a
    // new one being made.
    EXPECT_EQ(arena.allocate(kBlock - 1), b);
    EXPECT_TRUE(AllBytesAre(b, kBlock, 0));
    EXPECT_EQ(arena.blocks().blockCount(), 2); // no new standard block
    // reset dropped the large table, so the next large request creates a new one.
    arena.allocate(kBlock); // a new large table
    EXPECT_NE(arena.largeBlocks(), nullptr);
}

TEST(CMemAllocator, GuardsSurroundEveryStandardBlock)
{
    CMemAllocator arena;
    arena.allocate(10);
    // The aligned request forces a second standard block, so the guard checks cover both kinds.
    arena.allocateAligned(10);
    ASSERT_EQ(arena.blocks().blockCount(), 2);
    for (int64 i = 0; i < 2; ++i) {
        const char* data = arena.blocks().blockData(i);
        // Each standard block has 8 guard bytes of value 1 just before its data and 8 of value 2
        // just after its kBlock bytes.
        EXPECT_TRUE(AllBytesAre(data - 8, 8, 1));
        EXPECT_TRUE(AllBytesAre(data + kBlock, 8, 2));
    }
}

TEST(CMemAllocator, CopyStringCases)
{
    CMemAllocator arena;
    struct Case {
        const char* text;
        int64 length;
        const char* copy;
    } cases[] = {
        {nullptr, -1, ""},
        {nullptr, 5, ""},
        {"", -1, ""},
        {"measured", -1, "measured"},
        {"cut here", 3, "cut"},
    };
    for (const Case& c : cases) {
        // copyString is static and takes the arena by pointer. Null and empty texts give the empty
        // string, -1 measures the text, and a positive length cuts it.
        const char* copy = CMemAllocator::copyString(&arena, c.text, c.length);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy, c.copy);
        // Each result is a copy in the arena, not the caller's pointer.
        EXPECT_NE(copy, c.text);
    }
    // A null arena throws NullPointerException.
    EXPECT_THROW(CMemAllocator::copyString(nullptr, "x", -1), NumUtils::NullPointerException);
    // A length leaving no room for the terminator throws the arena's allocation exception.
    EXPECT_THROW(CMemAllocator::copyString(&arena, "x", std::numeric_limits<int64>::max()),
                 MemAllocatorInternal::allocation_exception);
}

TEST(CMemAllocator, BadSizesThrowAndLeaveTheArenaUsable)
{
    CMemAllocator arena;
    char* first = arena.allocate(5);
    const uint64 total = arena.totalBytes();
    try {
        // -1 throws an allocation_exception that reports the requested size.
        arena.allocate(-1);
        FAIL() << "no exception";
    } catch (const MemAllocatorInternal::allocation_exception& e) {
        EXPECT_EQ(e.requestedSize(), -1);
    }
    EXPECT_THROW(arena.allocateAligned(-8), MemAllocatorInternal::allocation_exception);
    // A size whose block with its guards would not fit an int64.
    EXPECT_THROW(arena.allocate(std::numeric_limits<int64>::max()), std::bad_alloc);
    // Maximum minus 15 plus the two 8-byte guards is maximum + 1, still past the limit.
    EXPECT_THROW(arena.allocate(std::numeric_limits<int64>::max() - 15), std::bad_alloc);
    EXPECT_EQ(arena.totalBytes(), total);
    // The failures moved nothing, so the next byte follows the first 5.
    EXPECT_EQ(arena.allocate(1), first + 5);
}

TEST(CMemAllocator, AlignedRequestsUseTheirOwnBlock)
{
    CMemAllocator arena;
    char* unaligned = arena.allocate(3);
    // The first aligned request opens block 1 at an 8-aligned address. Its 3 bytes round to 8, so
    // b follows at a + 8.
    char* a = arena.allocateAligned(3);
    char* b = arena.allocateAligned(5);
    EXPECT_EQ(arena.blocks().blockCount(), 2);
    EXPECT_EQ(a, arena.blocks().blockData(1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_EQ(b, a + 8);
    // The unaligned cursor in block 0 carries on where it stopped.
    EXPECT_EQ(arena.allocate(1), unaligned + 3);
    char* fresh = arena.allocateAligned(kBlock - 8); // does not fit behind b
    // b ends at a + 16, leaving kBlock - 16 bytes, fewer than kBlock - 8, so a third block is
    // made.
    EXPECT_EQ(fresh, arena.blocks().blockData(2));
}

TEST(CMemAllocator, ClearFreesEverythingAndStartsAgain)
{
    CMemAllocator arena;
    arena.allocate(10);
    arena.allocate(kBlock);
    // clear frees the standard and large blocks. It leaves an empty large table in place and the
    // cursor without a block.
    arena.clear();
    EXPECT_EQ(arena.blocks().blockCount(), 0);
    EXPECT_EQ(arena.blocks().allocatedBytes(), 0);
    ASSERT_NE(arena.largeBlocks(), nullptr); // the table stays, empty
    EXPECT_EQ(arena.largeBlocks()->blockCount(), 0);
    EXPECT_EQ(arena.totalBytes(), 0u);
    EXPECT_FALSE(arena.cursor().hasBlock());
    // The next request creates a fresh first block.
    EXPECT_NE(arena.allocate(1), nullptr);
    EXPECT_EQ(arena.blocks().blockCount(), 1);
}

} // namespace

/*
 * Tests the allocation helpers: GrowCapacity's growth rule, AllocatorClientForVector's blocks over
 * an IAllocator, LightSubAllocator's chunked bump allocation, and the memory exception types.
 * RecordingAllocator is a heap-backed IAllocator that logs each block and size it hands out and
 * each block it gets back, and returns null while refuse is set. This lets the tests check which
 * allocator receives which block and in what order, and how each layer turns a null from its
 * parent into a false, a null or an exception.
 */
#include "Allocator.h"
#include "AllocatorClientForVector.h"
#include "GrowCapacity.h"
#include "MemoryExceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

using MemoryStreamSuballocator::LightSubAllocator;

// Heap-backed allocator that records what it hands out and gets back, and can refuse.
class RecordingAllocator : public IAllocator {
public:
    void* allocate(int64 size) override
    {
        // A refused request returns null without logging, so allocated lists only blocks that were
        // really handed out.
        if (refuse)
            return nullptr;
        void* block = AllocateHeapBlock(size);
        allocated.push_back(block);
        sizes.push_back(size);
        return block;
    }
    void deallocate(void* block) override
    {
        freed.push_back(block);
        FreeHeapBlock(block);
    }
    bool refuse = false;
    std::vector<void*> allocated;
    std::vector<int64> sizes;
    std::vector<void*> freed;
};

TEST(GrowCapacity, FollowsTheDoublingRuleWithItsBands)
{
    struct Case {
        int64 capacity, request, expected;
    } cases[] = {
        {0, 10, 10},        // no block yet: exactly the request
        {-5, 7, 7},
        {128, 129, 256},    // at least twice the capacity
        {128, 300, 300},    // or the request when that is more
        {256, 257, 512},    // 512 is kept, 513..1023 become 1024
        {200, 401, 401},
        {300, 301, 1024},
        {512, 514, 2048},   // 1024 itself becomes 2048 (half-open bands)
        {1024, 1025, 4096}, // 2048 becomes 4096
        {3000, 3001, 6000},
        {1, 2, 2},
    };
    // Trace for capacity 300, request 301: twice 300 is 600, which falls in the 513..1023 band and
    // becomes 1024. For capacity 3000, 6000 lies above the bands and is kept.
    for (const Case& c : cases)
        EXPECT_EQ(GrowCapacity(c.capacity, c.request), c.expected)
            << "capacity " << c.capacity << " request " << c.request;
}

TEST(GrowCapacity, DoublingNearTheTopOfTheRangeDoesNotWrap)
{
    const int64 big = std::numeric_limits<int64>::max() / 2 + 10;
    // Twice big would pass the int64 maximum, so the result is clamped to the maximum instead of
    // wrapping.
    EXPECT_EQ(GrowCapacity(big, big + 1), std::numeric_limits<int64>::max());
}

TEST(AllocatorClientForVector, AllocateReplacesTheBlockAndGrowsByTheRule)
{
    AllocatorClientForVector<wchar_t> client;
    client.allocate(100, false);
    EXPECT_EQ(client.capacity(), 100);
    EXPECT_TRUE(client.owns());
    client.allocate(50, true); // smaller than the capacity: kept
    EXPECT_EQ(client.capacity(), 100);
    client.allocate(150, true);
    // 150 exceeds the capacity of 100, and twice 100 = 200 is larger than the request, so 200
    // wins.
    EXPECT_EQ(client.capacity(), 200);
}

TEST(AllocatorClientForVector, ResizeKeepsTheFirstElements)
{
    AllocatorClientForVector<int> client(4);
    for (int i = 0; i < 4; ++i)
        client.data()[i] = i + 1;
    // resize(10, 3) moves to a 10-element block and keeps the first 3 elements.
    client.resize(10, 3);
    ASSERT_EQ(client.capacity(), 10);
    EXPECT_EQ(client.data()[0], 1);
    EXPECT_EQ(client.data()[2], 3);
}

TEST(AllocatorClientForVector, OverflowingSizesFailInsteadOfWrapping)
{
    AllocatorClientForVector<wchar_t> client(8);
    const int64 huge = std::numeric_limits<int64>::max() / 2 + 1; // * sizeof(wchar_t) overflows
    EXPECT_FALSE(client.tryResize(huge, 8));
    EXPECT_EQ(client.capacity(), 8); // unchanged
    EXPECT_THROW(client.resize(huge, 8), allocator_bad_alloc);
    EXPECT_THROW(client.allocate(huge, false), allocator_bad_alloc);
    // Unlike the failed tryResize, the failed allocate leaves data() null.
    EXPECT_EQ(client.data(), nullptr);
    // The constructor's element count goes through the same overflow check and throws.
    EXPECT_THROW(AllocatorClientForVector<int64>(std::numeric_limits<int64>::max()), allocator_bad_alloc);
}

TEST(AllocatorClientForVector, BlocksGoBackToTheirOwnAllocatorAndCallerBlocksStay)
{
    RecordingAllocator recorder;
    char callerBlock[16];
    {
        AllocatorClientForVector<char> client(&recorder);
        client.useCallerBlock(callerBlock, sizeof callerBlock);
        // Growing past the caller's 16-byte block takes one block from the recorder, and the
        // caller's block is never passed to deallocate.
        client.tryResize(64, 16);
        ASSERT_EQ(recorder.allocated.size(), 1u);
        EXPECT_TRUE(recorder.freed.empty()); // the caller's block is never given back
    }
    ASSERT_EQ(recorder.freed.size(), 1u);
    // The destructor returns the one recorder block to the recorder.
    EXPECT_EQ(recorder.freed[0], recorder.allocated[0]);

    recorder.refuse = true;
    AllocatorClientForVector<char> refused(&recorder);
    // The same refusal shows as false from tryResize and as allocator_bad_alloc from allocate.
    EXPECT_FALSE(refused.tryResize(10, 0));
    EXPECT_THROW(refused.allocate(10, false), allocator_bad_alloc);
}

TEST(LightSubAllocator, ZeroByteRequestsOpenTheFirstChunkAndShareItsStart)
{
    LightSubAllocator allocator(nullptr);
    void* first = allocator.allocate(0);
    ASSERT_NE(first, nullptr);
    // A zero-byte request bumps nothing, so both calls return the same start of the first chunk,
    // even with a null parent.
    EXPECT_EQ(allocator.allocate(0), first);
    EXPECT_EQ(allocator.chunkSize(), 8032);
}

TEST(LightSubAllocator, BumpsWithinAChunkAndAbandonsItsTail)
{
    RecordingAllocator parent;
    {
        LightSubAllocator allocator(&parent);
        char* previous = static_cast<char*>(allocator.allocate(512));
        // Fifteen requests of 512 use 7680 bytes of the 8032-byte chunk. The remaining 352 cannot
        // hold a 16th, so those bytes are abandoned.
        for (int i = 1; i < 15; ++i) {
            char* next = static_cast<char*>(allocator.allocate(512));
            EXPECT_EQ(next, previous + 512); // unaligned bump
            previous = next;
        }
        EXPECT_EQ(parent.allocated.size(), 1u);
        EXPECT_EQ(allocator.head()->available(), 352);
        allocator.allocate(512); // the 16th opens a second chunk
        EXPECT_EQ(parent.allocated.size(), 2u);
        EXPECT_EQ(allocator.head()->used, 512);
    }
    // Destruction gives every chunk back to the parent, newest first.
    ASSERT_EQ(parent.freed.size(), 2u);
    EXPECT_EQ(parent.freed[0], parent.allocated[1]);
    EXPECT_EQ(parent.freed[1], parent.allocated[0]);
}

TEST(LightSubAllocator, LargeRequestsGetAChunkOfTheirOwn)
{
    RecordingAllocator parent;
    LightSubAllocator allocator(&parent);
    ASSERT_NE(allocator.allocate(10000), nullptr);
    // A dedicated 10000-byte chunk is fully used, so even a 1-byte request after it needs a third
    // chunk.
    ASSERT_EQ(parent.allocated.size(), 2u); // an ordinary chunk first, too small
    EXPECT_EQ(allocator.head()->capacity, 10000);
    EXPECT_EQ(allocator.head()->available(), 0);
    allocator.allocate(1);
    EXPECT_EQ(parent.allocated.size(), 3u);
}

TEST(LightSubAllocator, RefusesNegativeAndOverflowingSizesAndParentFailure)
{
    RecordingAllocator parent;
    LightSubAllocator allocator(&parent);
    // Bad sizes give null rather than an exception, as a refusing parent does.
    EXPECT_EQ(allocator.allocate(-1), nullptr);
    EXPECT_EQ(allocator.allocate(std::numeric_limits<int64>::max()), nullptr);
    parent.refuse = true;
    LightSubAllocator starved(&parent);
    EXPECT_EQ(starved.allocate(8), nullptr);
}

TEST(MemoryExceptions, RangeExceptionTextAndFields)
{
    struct Case {
        const char* name;
        int64 index, limit;
        const char* text;
    } cases[] = {
        {nullptr, 7, 3, "Range error 7 3"},
        {nullptr, 5, 5, "Range error 5 5"},
        {"items", -1, 0, "Range error items -1 0"},
        {nullptr, 4294967297LL, 2, "Range error 1 2"}, // shown as a signed 32-bit value
    };
    for (const Case& c : cases) {
        RangeException e(c.name, c.index, c.limit);
        EXPECT_STREQ(e.what(), c.text);
        // index() keeps the full 64-bit value even where the text shows it cut to 32 bits.
        EXPECT_EQ(e.index(), c.index);
    }
}

TEST(MemoryExceptions, RangeExceptionLeavesOutAPieceThatDoesNotFitWhole)
{
    const std::string longName(250, 'q');
    // "Range error " plus 250 characters cannot fit. The name is dropped whole, but its separating
    // blank stays, which gives the double blank.
    RangeException e(longName.c_str(), 12345, 6);
    EXPECT_STREQ(e.what(), "Range error  12345 6"); // the name is never cut

    // 235 characters leave room for the index and the last blank, not for the limit.
    const std::string fitting(235, 'x');
    RangeException fits(fitting.c_str(), 12345, 678);
    // 12 + 235 + 6 + 1 = 254 characters fit; adding "678" would not, so the limit is left out.
    EXPECT_EQ(std::string(fits.what()), "Range error " + fitting + " 12345 ");
}

TEST(MemoryExceptions, AllocatorBadAllocIsNotAStdBadAlloc)
{
    bool caughtAsBadAlloc = false;
    try {
        // The inner handler for std::bad_alloc does not catch allocator_bad_alloc; the outer
        // handler takes it as std::exception.
        try {
            throw allocator_bad_alloc(42);
        } catch (const std::bad_alloc&) {
            caughtAsBadAlloc = true;
        }
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Allocation failed");
        // requestedSize returns the 42 given to the constructor.
        EXPECT_EQ(dynamic_cast<const allocator_exception&>(e).requestedSize(), 42u);
    }
    EXPECT_FALSE(caughtAsBadAlloc);
    EXPECT_THROW(ThrowAllocationFailure(nullptr, 10, 8), std::bad_alloc);
    EXPECT_THROW(ThrowRangeException(nullptr, 1, 0), RangeException);
}

TEST(MemoryExceptions, ThrowIfNullReturnsTheHeldPointer)
{
    int value = 3;
    int* held = &value;
    // ThrowIfNull takes the address of a pointer and returns the pointer held there. It throws
    // NullPointerException when either the held pointer or the address itself is null.
    EXPECT_EQ(ThrowIfNull(&held), &value);
    int* none = nullptr;
    EXPECT_THROW(ThrowIfNull(&none), NumUtils::NullPointerException);
    EXPECT_THROW(ThrowIfNull<int>(nullptr), NumUtils::NullPointerException);
}

} // namespace

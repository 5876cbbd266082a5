#pragma once
// Test parent allocator: heap blocks, counted; knows which blocks are still out, counts returns
// of blocks it never gave, and can refuse requests from a chosen one on.

#include "Allocator.h"

#include <gtest/gtest.h>

#include <set>

class CountingAllocator : public IAllocator {
public:
    void* allocate(int64 size) override
    {
        if (grantsLeft == 0) {
            ++refusals;
            return nullptr;
        }
        void* block = HeapAllocate(size);
        if (!block)
            return nullptr;
        if (grantsLeft > 0)
            --grantsLeft;
        live.insert(block);
        ++allocations;
        return block;
    }
    void deallocate(void* block) override
    {
        ++deallocations;
        if (live.erase(block) == 0) {
            ++foreignReturns;
            return;
        }
        HeapFree(block);
    }

    // Grants n more requests, then refuses; a negative n grants every request.
    void refuseAfter(int n) { grantsLeft = n; }
    int64 outstanding() const { return static_cast<int64>(live.size()); }

    int allocations = 0;
    int deallocations = 0;
    int refusals = 0;
    int foreignReturns = 0;
    std::set<void*> live;

private:
    int grantsLeft = -1;
};

// Fixture whose parent must have every block back, and no stranger's, when the test ends.
class WithCountingParent : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(parent.outstanding(), 0) << "blocks not returned to the parent";
        EXPECT_EQ(parent.foreignReturns, 0) << "blocks returned that the parent never gave";
    }
    CountingAllocator parent;
};

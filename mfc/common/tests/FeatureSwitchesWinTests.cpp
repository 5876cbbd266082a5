/*
 * Checks that DefaultUse64BitIndexer queries physical memory once and keeps the answer. Also
 * checks that PhysicalMemoryGiB truncates GlobalMemoryStatusEx's total to whole GiB.
 */
#include "FeatureSwitches.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

int g_queries = 0;
int64 g_memoryGiB = 0;

int64 CountingQuery()
{
    ++g_queries;
    return g_memoryGiB;
}

TEST(FeatureSwitchMemory, DefaultIsComputedOnce)
{
    struct Case {
        int64 gib;
        bool expected;
    };
    const Case cases[] = {{15, true}, {14, false}, {64, true}};
    for (const Case& c : cases) {
        g_queries = 0;
        g_memoryGiB = c.gib;
        // Installing a query starts over, since each case expects exactly one query and may give a
        // different answer from the last.
        SetPhysicalMemoryQueryForTesting(CountingQuery);
        EXPECT_EQ(DefaultUse64BitIndexer(), c.expected) << c.gib;
        // This value would flip the answer, so getting the same result again shows no second query
        // was made.
        g_memoryGiB = c.expected ? 0 : 64; // a second read would change the answer
        EXPECT_EQ(DefaultUse64BitIndexer(), c.expected) << c.gib;
        EXPECT_EQ(g_queries, 1);
    }
    SetPhysicalMemoryQueryForTesting(nullptr);
}

TEST(FeatureSwitchMemory, MachineMemoryInWholeGiB)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(PhysicalMemoryGiB(), static_cast<int64>(status.ullTotalPhys / (1ull << 30)));
    // nullptr brings back the real query, and the default is worked out from it again.
    SetPhysicalMemoryQueryForTesting(nullptr);
    EXPECT_EQ(DefaultUse64BitIndexer(), PhysicalMemoryGiB() >= 15);
}

} // namespace

/*
 * Tests the random and unique-name helpers. GetRandomUpTo must return values from 0 to max
 * inclusive, cover that range, and reach the upper half of the full 32-bit range.
 * AppendUniqueNameParts must append the process id, two bounded random numbers and a 16-bit clock
 * value, separated by underscores.
 */
#include "UniqueNameParts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include <windows.h>

namespace {

TEST(GetRandomUpTo, StaysInItsRangeAndCoversIt)
{
    struct Case {
        uint32 max;
        int draws;
    } cases[] = {{0, 20}, {1, 64}, {6, 200}};
    for (const Case& c : cases) {
        std::set<uint32> seen;
        for (int i = 0; i < c.draws; ++i) {
            const uint32 value = GetRandomUpTo(c.max);
            ASSERT_LE(value, c.max);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), c.max + 1) << c.max; // a miss has a chance below 1e-10
    }
    // The whole range: 64 draws that all stay in the lower half have a chance of 2^-64.
    bool upperHalf = false;
    // The loop stops at the first value above 0x7FFFFFFF.
    for (int i = 0; i < 64 && !upperHalf; ++i)
        upperHalf = GetRandomUpTo(0xFFFFFFFFu) > 0x7FFFFFFFu;
    EXPECT_TRUE(upperHalf);
}

TEST(AppendUniqueNameParts, ProcessIdTwoRandomNumbersAndTheClock)
{
    DString first("name_");
    AppendUniqueNameParts(first);
    unsigned long processId = 0, a = 0, b = 0, ticks = 0;
    char rest = 0;
    // A result of exactly 4 means that four numbers were parsed and nothing followed them, because
    // the trailing %c was never filled.
    ASSERT_EQ(std::sscanf(first.str(), "name_%lu_%lu_%lu_%lu%c", &processId, &a, &b, &ticks, &rest), 4)
        << first.str();
    EXPECT_EQ(processId, GetCurrentProcessId());
    EXPECT_LE(a, 0x1000000u);
    EXPECT_LE(b, 0x1000000u);
    // The clock part is at most 0xFFFF, so only 16 bits of the clock are appended.
    EXPECT_LE(ticks, 0xFFFFu);
    DString second;
    AppendUniqueNameParts(second);
    // Adding 5 skips the "name_" prefix, so both strings compare only the parts that
    // AppendUniqueNameParts appended.
    EXPECT_STRNE(first.str() + 5, second.str()); // 48 random bits apart
}

} // namespace

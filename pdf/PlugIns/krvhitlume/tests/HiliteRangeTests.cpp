#include "HiliteRanges.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Lines {
    static void Collect(void* user, const char* line) { static_cast<Lines*>(user)->lines.push_back(line); }
    std::vector<std::string> lines;
};

TEST(HiliteRanges, PairsThatDoNotFitSixteenBitsAreSkippedNotCut)
{
    const int32 offsets[] = {0, 65535, 70000, 3, -1, 5};
    const int32 lengths[] = {1, 65535, 1, 65536, 1, 2};
    std::vector<HiliteRange> ranges;
    Lines log;
    BuildHiliteRanges(6, offsets, lengths, ranges, &Lines::Collect, &log);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].offset, 0);
    EXPECT_EQ(ranges[1].offset, 65535);
    EXPECT_EQ(ranges[1].length, 65535);
    EXPECT_EQ(ranges[2].offset, 5);
    EXPECT_EQ(ranges[2].length, 2);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "Hit skipped, does not fit the selection: pos=70000 len=1");
}

TEST(HiliteRanges, NoPairsNoRanges)
{
    std::vector<HiliteRange> ranges {{1, 1}};
    BuildHiliteRanges(0, nullptr, nullptr, ranges, nullptr, nullptr);
    EXPECT_TRUE(ranges.empty());
}

} // namespace

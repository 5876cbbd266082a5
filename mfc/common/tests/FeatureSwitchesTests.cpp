/*
 * Checks FeatureSwitchTable's listing text and the whole-GiB rule that enables the 64-bit indexer.
 * listText replaces its output and writes one CRLF-ended line per slot, eight in all. A slot's
 * text appears only when the slot is on or when all is requested.
 */
#include "FeatureSwitches.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const char* text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(FeatureSwitchTableText, FreshTableListing)
{
    const FeatureSwitchTable table;
    DString out("left over");
    table.listText(out, false);
    // "left over" is gone, so listText overwrites. All eight slots start off, giving eight empty
    // lines.
    EXPECT_EQ(std::string(out.str()), Repeat("\r\n", 8));

    // The on state follows each name after an underscore. The last slot has no name and prints
    // (null) with its state.
    table.listText(out, true);
    EXPECT_EQ(std::string(out.str()),
              "A64_0 Automatically use 64-bit indexer when possible\r\n"
              "MTX_0 Multithreaded Indexing\r\n"
              "FPDF_0 Formatted PDF view\r\n"
              "DBGATR_0 Generate debug attributes when indexing\r\n"
              "MTDBG_0 Multithreaded Indexing Debug Mode\r\n"
              "XRES_0 New search results\r\n"
              "XPS_0 Sleep blocking\r\n"
              "(null) 0\r\n");
}

TEST(FeatureSwitchTableText, SwitchedOnSlotsShowWithoutAll)
{
    FeatureSwitchTable table;
    for (const FeatureSwitch& item : table.slots)
        EXPECT_FALSE(item.on);
    table.slots[1].on = true;
    table.slots[7].on = true;
    DString out;
    table.slots[1].appendText(out);
    EXPECT_STREQ(out.str(), "MTX_1 Multithreaded Indexing");
    table.listText(out, false);
    // Slot 0 is empty, slot 1 shows its text, slots 2 to 6 give five empty lines, and slot 7 shows
    // state 1.
    EXPECT_EQ(std::string(out.str()), "\r\nMTX_1 Multithreaded Indexing\r\n" + Repeat("\r\n", 5) + "(null) 1\r\n");
}

TEST(FeatureSwitchDefaults, SixtyFourBitIndexerNeedsFifteenGiB)
{
    const uint64 gib = 1ull << 30;
    struct Case {
        uint64 bytes;
        int64 wholeGiB;
        bool use64;
    };
    // WholeGiB truncates, so one byte short of 15 GiB is 14 and 15.9 GiB is 15. 15 or more enables
    // the 64-bit indexer, but only when the first argument is true.
    const Case cases[] = {
        {15 * gib + gib * 9 / 10, 15, true}, // 15.9 GiB
        {14 * gib + gib * 99 / 100, 14, false},
        {15 * gib, 15, true},
        {15 * gib - 1, 14, false},
        {64 * gib, 64, true},
        {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeGiB(c.bytes), c.wholeGiB) << c.bytes;
        EXPECT_EQ(Use64BitIndexerFor(true, WholeGiB(c.bytes)), c.use64) << c.bytes;
    }
    EXPECT_FALSE(Use64BitIndexerFor(false, 64));
}

} // namespace

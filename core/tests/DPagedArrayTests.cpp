/*
 * Tests for DPagedArray, which stores items in fixed pages so that growth adds a page and never
 * moves existing items. The second constructor argument is the requested page size: 0 or 1 picks a
 * size from the item size, and other values are raised to at least 16. at throws RangeException
 * outside the allocated pages, while get returns a shared default item there. Items are
 * constructed for whole pages. A failure during growth keeps the pages finished before it.
 */
#include "DPagedArray.h"

#include "DString.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// 120 zeroed bytes plus an id defaulting to -1 make a 128-byte item, so an unwritten slot shows id
// -1.
struct Entry128 {
    char bytes[120] = {};
    int64 id = -1;
};
static_assert(sizeof(Entry128) == 128, "a zip-entry sized record");

struct Record512 {
    char bytes[512] = {};
};

struct Record24 {
    int64 a = 0, b = 0, c = 0;
};

// An item whose construction can be made to fail, to stop page growth half-way.
struct Fragile {
    // Counts down on each construction: at 0 the next one throws, and a negative value never
    // throws.
    static int constructionsLeft;
    Fragile()
    {
        if (constructionsLeft == 0)
            throw std::runtime_error("no more items");
        if (constructionsLeft > 0)
            --constructionsLeft;
    }
    int value = 0;
};
// Starts negative so Fragile objects construct freely until a test sets a limit.
int Fragile::constructionsLeft = -1;

TEST(DPagedArray, PageSizes)
{
    struct Case {
        int requested, expected;
    } cases[] = {{0, 64}, {1, 64}, {10, 16}, {15, 16}, {16, 16}, {100, 100}};
    // Requests below 16 are raised to 16, and larger ones are used as given. With 0 or 1 the
    // expected counts match 8192 divided by the item size: 8192 / 128 = 64, 8192 / 24 = 341, 8192
    // / 512 = 16.
    for (const Case& c : cases)
        EXPECT_EQ(DPagedArray<Entry128>(64, c.requested).pageSize(), c.expected) << c.requested;
    EXPECT_EQ(DPagedArray<Record24>(2, 0).pageSize(), 341);
    EXPECT_EQ(DPagedArray<Record512>(2, 0).pageSize(), 16);
}

TEST(DPagedArray, AppendingPastAPageAddsOneAndMovesNothing)
{
    DPagedArray<Entry128> table(64, 0);
    // The first page exists from construction, so capacity is 64 before any append.
    EXPECT_EQ(table.capacity(), 64);
    EXPECT_EQ(table.count(), 0);
    for (int i = 0; i < 64; ++i) {
        Entry128 e;
        e.id = i;
        table.append(e);
    }
    EXPECT_EQ(table.pageCount(), 1);
    Entry128* first = &table.at(0);
    Entry128* last = &table.at(63);
    Entry128 e;
    e.id = 64;
    // The 65th item adds a second page, and addresses in the first page stay the same.
    table.append(e);
    EXPECT_EQ(table.pageCount(), 2);
    EXPECT_EQ(table.capacity(), 128);
    EXPECT_EQ(&table.at(0), first);
    EXPECT_EQ(&table.at(63), last);
    for (int i = 0; i < 65; ++i)
        ASSERT_EQ(table.at(i).id, i);
}

TEST(DPagedArray, StrictAndLenientAccess)
{
    DPagedArray<Entry128> table(64, 0);
    table.append(Entry128());
    EXPECT_EQ(table.at(63).id, -1); // past the count, inside the pages
    struct Case {
        int index;
        const char* text;
    } cases[] = {{-1, "Range error -1 1"}, {64, "Range error 64 1"}};
    for (const Case& c : cases) {
        try {
            table.at(c.index);
            ADD_FAILURE() << "no exception for " << c.index;
        } catch (const RangeException& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
        // get answers the same bad indices with the shared default item instead of throwing.
        EXPECT_EQ(&table.get(c.index), &table.defaultItem());
    }
    // Index 10 lies inside the page, so get returns the real slot even past the count.
    EXPECT_NE(&table.get(10), &table.defaultItem());
}

TEST(DPagedArray, ItemsWithConstructorsAreBuiltAndDestroyed)
{
    DPagedArray<DString> texts(2, 4); // pages of 16
    for (int i = 0; i < 40; ++i) {
        DString s;
        s.append(i);
        texts.append(s);
    }
    EXPECT_STREQ(texts.at(39).str(), "39");
    EXPECT_STREQ(texts.at(40).str(), ""); // default-constructed spare slot
    // freeAll releases every page, after which get falls back to the default item.
    texts.freeAll();
    EXPECT_EQ(texts.pageCount(), 0);
    EXPECT_EQ(texts.capacity(), 0);
    EXPECT_EQ(&texts.get(0), &texts.defaultItem());
    // Appending after freeAll builds a page again.
    texts.append(DString("again"));
    EXPECT_STREQ(texts.at(0).str(), "again");
    EXPECT_EQ(texts.count(), 1);
}

TEST(DPagedArray, FailureMidGrowthKeepsTheArrayUsable)
{
    DPagedArray<Fragile> items(2, 16);
    Fragile::constructionsLeft = 16 * 2 + 3; // two more pages, then a failure in the third
    // Reserving 80 items fails while the fourth page is being built. The three whole pages remain,
    // 3 × 16 = 48, and the partly built page is not kept.
    EXPECT_THROW(items.reserve(16 * 5), std::runtime_error);
    Fragile::constructionsLeft = -1;
    EXPECT_EQ(items.pageCount(), 3);
    EXPECT_EQ(items.capacity(), 48);
    // Slot 47, the last of the third page, can be written.
    items.at(47).value = 5;
    Fragile f;
    f.value = 9;
    // 49 appends fill the 48 slots and need a fourth page for index 48.
    for (int i = 0; i < 49; ++i)
        items.append(f);
    EXPECT_EQ(items.pageCount(), 4);
    EXPECT_EQ(items.at(48).value, 9);
}

TEST(DPagedArray, ImpossibleSizesThrowBadAlloc)
{
    DPagedArray<Record24> records(2, 1 << 16);
    // This many 24-byte items cannot be allocated, so reserve throws std::bad_alloc and keeps the
    // single page it had.
    EXPECT_THROW(records.reserve(0x7fffffff), std::bad_alloc);
    EXPECT_EQ(records.pageCount(), 1);
}

} // namespace

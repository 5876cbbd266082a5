// The array instances of the inventory and the setup tables.
#include "DArray.h"
#include "DArrayAsVector.h"
#include "DPtrArray.h"
#include "DSegmentedArray.h"
#include "DString.h"
#include "JsonDocument.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(InventoryArrays, DArrayGrowsToReachAnIndexAndFillsWithTheDefault)
{
    // A capacity of 0 is raised to 1.
    DArray<int32> levels(0);
    EXPECT_EQ(1, levels.capacity());
    *levels.at(5) = 9;
    // at grows the array until the index exists: writing index 5 raises both count and capacity to
    // 6.
    EXPECT_EQ(6, levels.capacity());
    EXPECT_EQ(6, levels.count());

    DArray<int32> filled(2);
    // With a default set, every slot that growth creates holds -1, both below count and up to
    // capacity; only indexes 0 and 7 are written.
    filled.setDefault(-1);
    *filled.at(0) = 4;
    *filled.at(7) = 5;
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(-1, filled[i]) << i;
    for (int i = filled.count(); i < filled.capacity(); ++i)
        EXPECT_EQ(-1, filled[i]) << i;
}

TEST(InventoryArrays, PointerArrayGrowthSteps)
{
    struct Case {
        int64 capacity;
        int64 request;
        int64 expected;
    };
    // Growth steps: 301 from 300 and 700 from 1 both land on 1024, 1025 from 1024 lands on 4096,
    // and 5001 from 5000 lands on 10000, twice the old capacity.
    const Case cases[] = {{300, 301, 1024}, {1, 700, 1024}, {1024, 1025, 4096}, {5000, 5001, 10000}};
    for (const Case& c : cases) {
        DPtrArray<void*> array(c.capacity);
        ASSERT_TRUE(array.tryReserve(c.request));
        EXPECT_EQ(c.expected, array.capacity()) << c.capacity << " " << c.request;
    }
    // From zero capacity the request is taken exactly: 700, not 1024.
    DPtrArray<void*> fromZero(0);
    ASSERT_TRUE(fromZero.tryReserve(700));
    EXPECT_EQ(700, fromZero.capacity());
}

// The default value 3 shows that construction ran, and the text written later is longer than the
// 16-character inline buffer.
struct Record {
    DStringFixedBuffer<16> text;
    int value = 3;
};

TEST(InventoryArrays, SegmentedRecordsAreConstructedAndNeverMove)
{
    // A capacity of 64 in segments of 16 gives 4 segments up front.
    DSegmentedArray<Record> store(nullptr, 64, 16);
    EXPECT_EQ(16, store.segmentSize());
    EXPECT_EQ(4, store.segmentCount());
    Record* first = store.appendNew();
    EXPECT_EQ(3, first->value);
    first->text = "a text longer than the inline buffer";
    for (int i = 1; i < 64; ++i)
        store.appendNew()->value = i;
    EXPECT_EQ(4, store.segmentCount());
    // The 65th record needs a fifth segment, and the first record's address stays the same.
    store.appendNew();
    EXPECT_EQ(5, store.segmentCount());
    EXPECT_EQ(65, store.count());
    EXPECT_EQ(first, store.at(0));
    EXPECT_STREQ("a text longer than the inline buffer", first->text.str());
    EXPECT_EQ(63, store.at(63)->value);
    // freeAll drops both the records and the segments, so count and capacity return to 0.
    store.freeAll();
    EXPECT_EQ(0, store.count());
    EXPECT_EQ(0, store.capacity());
}

// The node store's own segment-size rule beside the library's: below 16 becomes 16 here, while
// the library's array takes 1024 for a size below 2.
TEST(InventoryArrays, NodeStoreSegmentSizes)
{
    struct Case {
        int requested;
        int store;
        int library;
    };
    const Case cases[] = {{0, 16, 1024}, {1, 16, 1024}, {5, 16, 16}, {16, 16, 16}, {40, 40, 40}};
    for (const Case& c : cases) {
        JsonNodeStore store(64, c.requested);
        EXPECT_EQ(c.store, store.segmentSize()) << c.requested;
        // Segment count is the capacity rounded up to whole segments: 64 in 16 gives 4, and 64 in
        // 40 gives 2.
        EXPECT_EQ((64 + c.store - 1) / c.store, store.segmentCount()) << c.requested;
        DSegmentedArray<JsonNode> library(nullptr, 64, c.requested);
        EXPECT_EQ(c.library, library.segmentSize()) << c.requested;
    }
    JsonNodeStore store(64, 0);
    for (int i = 0; i < 64; ++i)
        store.appendNew();
    EXPECT_EQ(4, store.segmentCount());
    store.appendNew();
    EXPECT_EQ(5, store.segmentCount());
}

TEST(InventoryArrays, AddSegmentsAddsConstructedRecords)
{
    // A capacity of 2 still takes one whole segment of 16.
    DSegmentedArray<Record> store(nullptr, 2, 16);
    ASSERT_EQ(1, store.segmentCount());
    ASSERT_TRUE(store.addSegments(2));
    EXPECT_EQ(3, store.segmentCount());
    // Three segments of 16 give room for 48 records, all constructed, while count stays 0.
    EXPECT_EQ(48, store.capacity());
    EXPECT_EQ(3, store.at(47)->value);
    EXPECT_TRUE(store.addSegments(0));
    EXPECT_EQ(3, store.segmentCount());
    // A request that cannot be met returns false and leaves the segments as they were.
    EXPECT_FALSE(store.addSegments(INT_MAX));
    EXPECT_EQ(3, store.segmentCount());
    EXPECT_EQ(0, store.count());
}

TEST(InventoryArrays, AssignCopiesRecordsAndTheFillDefault)
{
    DArrayAsVector<DString> source;
    source.setDefault(DString("none"));
    source.append(DString("a"));
    source.append(DString("b"));
    DArrayAsVector<DString> copy;
    copy.append(DString("old"));
    // assign replaces the old content and carries over the fill default.
    ASSERT_TRUE(copy.assign(source));
    ASSERT_EQ(2, copy.count());
    EXPECT_STREQ("a", copy[0].str());
    EXPECT_STREQ("b", copy[1].str());
    EXPECT_TRUE(copy.fillsNewSlots());
    // at(5) grows the copy to 6 and fills slots 2 to 5 with "none".
    EXPECT_STREQ("none", copy.at(5)->str());
    EXPECT_STREQ("none", copy[3].str());
    // Assigning to itself succeeds and leaves the contents as they are.
    EXPECT_TRUE(copy.assign(copy));
    EXPECT_EQ(6, copy.count());

    DArrayAsVector<DString> plain;
    plain.append(DString("p"));
    DArrayAsVector<DString> target;
    ASSERT_TRUE(target.assign(plain));
    // A source without a default leaves the target without one.
    EXPECT_FALSE(target.fillsNewSlots());
    EXPECT_EQ(1, target.count());
}

} // namespace

/*
 * Tests the array containers and DOwningPointer. DArray doubles without rounding, while DPtrArray
 * uses the shared GrowCapacity bands; the tests also cover default-filled slots, deep copies,
 * storage adoption, strict and lenient range checks, record deletion and ownership transfer.
 * CountingAllocator counts allocate and deallocate calls to show where each block goes. Tracked
 * and DerivedTracked each add 1 to a shared counter in their destructors, so a deleted
 * DerivedTracked counts 2.
 */
#include "DArray.h"
#include "DArrayAsVector.h"
#include "DOwningPointer.h"
#include "DPtrArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DArray, GrowsToTwiceItsCapacityWithoutRounding)
{
    struct Case {
        int start, request, expected;
    } cases[] = {{1, 2, 2}, {32, 33, 64}, {32, 100, 100}, {300, 301, 600}, {512, 513, 1024}};
    // For 300 to 301, DArray gives 600, where DPtrArray's band rule gives 1024 for the same case.
    for (const Case& c : cases) {
        DArray<int> array(c.start);
        array.reserve(c.request);
        EXPECT_EQ(array.capacity(), c.expected) << c.start << " -> " << c.request;
    }
    // A start of 0 still gets one slot.
    EXPECT_EQ(DArray<int>(0).capacity(), 1);
}

TEST(DArray, NewSlotsHoldTheDefaultItem)
{
    DArray<int> array(2);
    array.setDefault(7);
    *array.at(0) = 1;
    *array.at(1) = 2;
    // Growth fills new slots 2 and 3 with the default 7 but leaves count at 2.
    array.reserve(4);
    ASSERT_EQ(array.capacity(), 4);
    EXPECT_EQ(array[2], 7);
    EXPECT_EQ(array[3], 7);
    EXPECT_EQ(array.count(), 2);
    array.clear();
    // clear refills slot 0 with the default.
    EXPECT_EQ(array[0], 7);
}

TEST(DArray, AtGrowsTheArrayAndRejectsNegativeIndexes)
{
    DArray<long long> array(1);
    *array.at(9) = 99;
    EXPECT_EQ(array.count(), 10);
    EXPECT_GE(array.capacity(), 10);
    EXPECT_EQ(array[9], 99);
    // The failed at(-1) leaves count unchanged.
    EXPECT_THROW(array.at(-1), RangeException);
    EXPECT_EQ(array.count(), 10);
}

TEST(DArray, LookupsAndDefaults)
{
    DArray<int> array(4);
    for (int v : {5, 6, 7})
        array.append(v);
    EXPECT_EQ(array.find(6), 1);
    EXPECT_EQ(array.find(8), -1);
    EXPECT_EQ(*array.lastItem(), 7);
    // itemOrDefault returns the address of the stored default for any index outside 0..count-1.
    EXPECT_EQ(array.itemOrDefault(-1), &array.defaultItem());
    EXPECT_EQ(array.itemOrDefault(3), &array.defaultItem());
    EXPECT_EQ(*array.itemOrDefault(2), 7);
    array.append(array[0]); // an item of the array itself, across growth
    // This fifth append grows past capacity 4 while its argument still refers into the old
    // storage, and the value 5 must still arrive.
    array.append(array[0]);
    EXPECT_EQ(array.count(), 5);
    EXPECT_EQ(array[4], 5);
}

TEST(DArray, RecordElementsAreCopiedAndDestroyed)
{
    DArray<std::wstring> records(1);
    records.append(L"first");
    records.append(L"second");
    records.append(L"third");
    // The copy is deep: a later change to records[0] does not reach it.
    DArray<std::wstring> copy(records);
    records[0] = L"changed";
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy[0], L"first");
    DArray<std::wstring> assigned(1);
    assigned = records;
    EXPECT_EQ(assigned[0], L"changed");
    EXPECT_EQ(assigned[2], L"third");
    // After releaseStorage the count is 0 and the array can grow again.
    assigned.releaseStorage();
    EXPECT_EQ(assigned.count(), 0);
    assigned.append(L"again");
    EXPECT_EQ(assigned[0], L"again");
}

TEST(DPtrArray, GrowsByTheSharedRoundingRule)
{
    struct Case {
        int64 start, request, expected;
    } cases[] = {{512, 513, 2048}, {0, 600, 600}, {300, 301, 1024}, {3000, 3001, 6000}, {32, 33, 64}};
    for (const Case& c : cases) {
        DPtrArray<void*> array(c.start);
        array.reserve(c.request);
        EXPECT_EQ(array.capacity(), c.expected) << c.start << " -> " << c.request;
    }
}

TEST(DPtrArray, RangeChecks)
{
    DPtrArray<int64> strict(8);
    for (int64 v : {10, 20, 30})
        strict.append(v);
    EXPECT_EQ(*strict.at(2), 30);
    try {
        strict.at(5);
        FAIL() << "no exception";
    } catch (const RangeException& e) {
        // The text carries the index 5 and the count 3 as its limit.
        EXPECT_STREQ(e.what(), "Range error 5 3");
    }
    EXPECT_THROW(strict.at(-1), RangeException);
    EXPECT_THROW(strict.setCount(-1), RangeException);
    // The strict array refuses counts outside 0..capacity (capacity 8).
    EXPECT_THROW(strict.setCount(9), RangeException);
    EXPECT_THROW(strict.atOrExtend(-2), RangeException);

    DPtrArray<int64> lenient(8, true);
    lenient.setDefault(-7);
    lenient.append(1);
    // The lenient array, flagged true, answers a read past count with the default instead of
    // throwing.
    EXPECT_EQ(*lenient.at(5), -7);
    *lenient.atOrExtend(4) = 5;
    EXPECT_EQ(lenient.count(), 5);
    EXPECT_EQ(lenient[2], -7); // slots passed over hold the default
    // setCount beyond count fills the new slots with the default.
    lenient.setCount(7);
    EXPECT_EQ(lenient[6], -7);
}

class CountingAllocator : public IAllocator {
public:
    void* allocate(int64 size) override
    {
        ++allocations;
        return AllocateHeapBlock(size);
    }
    void deallocate(void* block) override
    {
        ++deallocations;
        FreeHeapBlock(block);
    }
    int allocations = 0;
    int deallocations = 0;
};

TEST(DPtrArray, StorageComesFromItsAllocator)
{
    CountingAllocator allocator;
    {
        DPtrArray<char**> pages(32, true, &allocator);
        for (int i = 0; i < 40; ++i)
            pages.append(nullptr);
        // The 33rd append grows from 32 to 64 slots: a second block, with the first returned.
        EXPECT_EQ(allocator.allocations, 2);
        EXPECT_EQ(allocator.deallocations, 1);
    }
    // Destruction returns the 64-slot block.
    EXPECT_EQ(allocator.deallocations, 2);
}

TEST(DArray, AdoptStorageReplacesTheStorageAndCutsTheCount)
{
    DArray<std::string> array(4);
    array.setDefault("-");
    *array.at(0) = "a";
    *array.at(1) = "b";
    *array.at(2) = "c";
    // obtainStorage gives separate storage whose slots hold the default, here "-".
    std::string* storage = array.obtainStorage(2);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage[1], "-");
    storage[0] = "x";
    // Adopting storage of capacity 2 cuts the count from 3 to 2.
    array.adoptStorage(2, storage);
    EXPECT_EQ(array.data(), storage);
    EXPECT_EQ(array.capacity(), 2);
    EXPECT_EQ(array.count(), 2);
    EXPECT_EQ(array[0], "x");
    EXPECT_EQ(array[1], "-");
    *array.at(3) = "grows"; // growth from adopted storage works as from its own
    EXPECT_EQ(array[0], "x");
    EXPECT_EQ(array[3], "grows");

    // Adopting null empties the array, and the next append allocates afresh.
    array.adoptStorage(0, nullptr);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.count(), 0);
    array.append("again");
    EXPECT_EQ(array[0], "again");
}

TEST(DArrayAsVector, AdoptTakesRecordsAndFreeStorageEmptiesTheTable)
{
    DArrayAsVector<std::string> table;
    // A new table starts with kInitialSlots of capacity before any append.
    EXPECT_EQ(table.capacity(), DArrayAsVector<std::string>::kInitialSlots);
    EXPECT_EQ(table.append("a"), 0);
    EXPECT_EQ(table.append("b"), 1);
    EXPECT_EQ(table.append("c"), 2);

    std::string* records = table.obtainStorage(2);
    ASSERT_NE(records, nullptr);
    records[0] = "x";
    records[1] = "y";
    table.adopt(2, records);
    EXPECT_EQ(table.data(), records);
    EXPECT_EQ(table.capacity(), 2);
    ASSERT_EQ(table.count(), 2); // never more records than slots
    EXPECT_EQ(table[1], "y");
    // append returns the index of the new record.
    EXPECT_EQ(table.append("z"), 2);
    EXPECT_EQ(table[0], "x");

    table.freeStorage();
    EXPECT_EQ(table.data(), nullptr);
    EXPECT_EQ(table.capacity(), 0);
    EXPECT_EQ(table.count(), 0); // no count left pointing past freed records
    EXPECT_EQ(table.append("again"), 0);
    EXPECT_EQ(table[0], "again");
}

TEST(DPtrArray, AdoptStorageGivesTheOldBlockBackToTheAllocator)
{
    CountingAllocator allocator;
    {
        DPtrArray<int> array(8, true, &allocator);
        array.setDefault(-1);
        for (int i = 0; i < 6; ++i)
            array.append(i);
        // obtainStorage also draws from the array's allocator: the second allocation.
        int* storage = array.obtainStorage(4);
        ASSERT_NE(storage, nullptr);
        storage[0] = 40;
        storage[1] = 41;
        EXPECT_EQ(allocator.allocations, 2);
        array.adoptStorage(4, storage);
        EXPECT_EQ(allocator.deallocations, 1);
        EXPECT_EQ(array.capacity(), 4);
        // The count of 6 is cut to the adopted capacity of 4.
        EXPECT_EQ(array.count(), 4);
        EXPECT_EQ(*array.at(0), 40);
        EXPECT_EQ(*array.at(1), 41);
        EXPECT_EQ(*array.at(9), -1); // fillNew: out of range gives the default
        array.adoptStorage(4, array.data()); // its own storage: nothing
        EXPECT_EQ(allocator.deallocations, 1);
        EXPECT_EQ(*array.at(0), 40);
    }
    // The adopted block goes back at destruction.
    EXPECT_EQ(allocator.deallocations, 2);
}

struct Tracked {
    explicit Tracked(int* counter) : destroyed(counter) {}
    // The destructor is virtual, so deleting through Tracked* also runs DerivedTracked's
    // destructor.
    virtual ~Tracked() { ++*destroyed; }
    int* destroyed;
};
struct DerivedTracked : Tracked {
    using Tracked::Tracked;
    ~DerivedTracked() override { ++*destroyed; }
};

TEST(DRecordPtrArray, DeletesItsRecords)
{
    int destroyed = 0;
    {
        DRecordPtrArray<Tracked> records(8);
        records.append(new Tracked(&destroyed));
        records.append(new Tracked(&destroyed));
        // deleteAll deletes each record and empties the array; the one added afterwards is deleted
        // by the destructor, giving 3.
        records.deleteAll();
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(records.count(), 0);
        records.append(new Tracked(&destroyed));
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(DOwningPointer, OwnershipRules)
{
    int destroyed = 0;
    DerivedTracked alive(&destroyed);
    {
        DOwningPointer<Tracked> borrowed;
        borrowed.borrow(&alive);
        borrowed.reset(); // not owned: stays alive
    }
    EXPECT_EQ(destroyed, 0);

    DOwningPointer<Tracked> owner;
    Tracked* object = new DerivedTracked(&destroyed);
    owner.set(object);
    owner.assign(object); // already held: nothing deleted
    EXPECT_EQ(destroyed, 0);
    Tracked* released = owner.release();
    EXPECT_TRUE(owner.isNull());
    EXPECT_EQ(destroyed, 0);
    owner.set(released);
    owner.reset(); // deleted through the virtual destructor
    // 2, not 1, because a DerivedTracked runs both destructors.
    EXPECT_EQ(destroyed, 2);

    DOwningPointer<std::string> lazy;
    // getOrCreate makes a default object on first use and returns the same one afterwards, which
    // the pointer then owns.
    lazy.getOrCreate()->assign("made");
    EXPECT_EQ(*lazy.getOrCreate(), "made");
    EXPECT_TRUE(lazy.ownsObject());
}

} // namespace

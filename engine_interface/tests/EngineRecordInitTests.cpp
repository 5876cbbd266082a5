/*
 * Tests that each record's init, or InitEngineRecord, overwrites every byte with its initial value
 * and returns the record. It also tests that FindEngineOutputTag returns the pointer only when the
 * memory starts with the output record's tag bytes.
 */
#include "EngineRecordInit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8> Bytes(const void* p, size_t n)
{
    const uint8* b = static_cast<const uint8*>(p);
    return std::vector<uint8>(b, b + n);
}

template <class T>
void FillWithGarbage(T& record)
{
    // 0xA5 in every byte makes any byte that init misses show in the comparison.
    std::memset(static_cast<void*>(&record), 0xA5, sizeof(record));
}

TEST(EngineRecordInit, RecordsHoldTheirInitialBytes)
{
    EngineOutputRecord output;
    FillWithGarbage(output);
    std::vector<uint8> expected = {0x6F, 0x73, 0x74, 0x72, 0x38, 0, 0, 0};
    expected.resize(56, 0);
    // The output record starts with eight fixed bytes, the rest of its 56 are zero, and it is
    // found by its own tag.
    EXPECT_EQ(Bytes(&output.init(), sizeof(output)), expected);
    EXPECT_EQ(FindEngineOutputTag(&output), &output);

    EngineRecord112 record112;
    FillWithGarbage(record112);
    expected = {0x70, 0, 0, 0};
    expected.resize(112, 0);
    EXPECT_EQ(Bytes(&record112.init(), sizeof(record112)), expected);

    EngineRecord360 record360;
    FillWithGarbage(record360);
    EXPECT_EQ(Bytes(&record360.init(), 360), std::vector<uint8>(360, 0));
    EngineRecord104 record104;
    FillWithGarbage(record104);
    EXPECT_EQ(Bytes(&record104.init(), 104), std::vector<uint8>(104, 0));
    EngineRecord24 record24;
    FillWithGarbage(record24);
    EXPECT_EQ(Bytes(&InitEngineRecord(record24), 24), std::vector<uint8>(24, 0));
    EngineTextBuffer buffer;
    FillWithGarbage(buffer);
    // The text buffer's length, capacity, pointer, embedded 24-byte record and last field all end
    // at zero.
    InitEngineRecord(buffer);
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(buffer.capacity, 0);
    EXPECT_EQ(buffer.text, nullptr);
    EXPECT_EQ(Bytes(&buffer.record, 24), std::vector<uint8>(24, 0));
    EXPECT_EQ(buffer.last, 0);
}

TEST(EngineRecordInit, OnlyTheTagMarksAnOutputRecord)
{
    // Null, a record of another kind, and the bytes in another order than the tag's are all
    // rejected, so the match is on the exact bytes in order.
    EXPECT_EQ(FindEngineOutputTag(nullptr), nullptr);
    EngineRecord112 other;
    other.init();
    EXPECT_EQ(FindEngineOutputTag(&other), nullptr);
    char reversed[8] = {'r', 't', 's', 'o', 0, 0, 0, 0};
    EXPECT_EQ(FindEngineOutputTag(reversed), nullptr);
}

} // namespace

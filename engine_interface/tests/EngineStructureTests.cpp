/*
 * Tests for fixed-layout engine records and the helpers around them. Most records carry a size
 * field that tells copy, clear and copy construction how many bytes exist. For the plain sized
 * records that field is the first four bytes. In these tests 0 is read as the full size and larger
 * values are clamped to it. Fill and CountBytes let each test preset a byte pattern and then count
 * which bytes an operation rewrote. Most tests run a table of rows through one loop and stream the
 * row's inputs into each failure message.
 */
#include "EngineStructures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Overwrites every byte of the record, size field included, so a later CountBytes can tell the
// bytes an operation wrote from the bytes it left alone.
template <class T>
void Fill(T& record, uint8 value)
{
    std::memset(static_cast<void*>(&record), value, sizeof(record));
}

// Counts bytes equal to value in the half-open range from..to of the record's raw storage; callers
// keep to within sizeof(record). Example: a new EngineStruct20 counted for 0 over 4..20 gives 16.
template <class T>
int CountBytes(const T& record, uint8 value, size_t from, size_t to)
{
    const uint8* b = reinterpret_cast<const uint8*>(&record);
    int n = 0;
    for (size_t i = from; i < to; ++i)
        n += b[i] == value;
    return n;
}

// The copied count includes the 4-byte size field, so the check over bytes 4..200 expects copied
// minus 4. Example row {200, 120}: the source covers 200 bytes but the target only 120, so 120 are
// taken, 116 of them after the size field, and the target still says 120.
TEST(SizedRecord, CopyTakesTheSmallerOfBothSizesAndKeepsTheTargetSize)
{
    // The size fields of outside structures are clamped to the real size before any copy.
    const struct {
        int32 sourceSize;
        int32 targetSize;
        int copied;
        int32 targetSizeAfter;
    } rows[] = {
        {0, 200, 200, 200},      // 0 stands for the default size
        {200, 0, 200, 0},        // a target whose field is 0 keeps 0
        {100, 200, 100, 200},    // an older, smaller source
        {200, 120, 120, 120},    // a newer source: only what the target knows
        {100000, 200, 200, 200}, // an outside size beyond the structure
        {200, 100000, 200, 100000},
        {-5, 200, 0, 200},       // a negative size copies nothing
    };
    for (const auto& row : rows) {
        EngineStruct200 source;
        // The source is all 0x11 apart from its size field, and the target is left as constructed,
        // so a 0x11 in the target can only have come from the copy.
        Fill(source, 0x11);
        source.structSize = row.sourceSize;
        EngineStruct200 target;
        target.structSize = row.targetSize;
        target.copyFrom(source);
        EXPECT_EQ(target.structSize, row.targetSizeAfter) << row.sourceSize << " " << row.targetSize;
        EXPECT_EQ(CountBytes(target, 0x11, 4, 200), row.copied > 4 ? row.copied - 4 : 0)
            << row.sourceSize << " " << row.targetSize;
    }
}

// clear stores and clears 200 bytes for 0 or anything above 200. A smaller positive size clears
// only that many and keeps its number. A negative size clears nothing and leaves 0 in the field.
TEST(SizedRecord, ClearZeroesWhatTheSizeFieldCoversAndKeepsThatNumber)
{
    const struct {
        int32 size;
        int cleared;
        int32 after;
    } rows[] = {{0, 200, 200}, {100, 100, 100}, {5000, 200, 200}, {-1, 0, 0}};
    for (const auto& row : rows) {
        EngineStruct200 record;
        // Every byte starts as 0x22, so any zero past the size field was written by clear.
        Fill(record, 0x22);
        record.structSize = row.size;
        record.clear();
        EXPECT_EQ(record.structSize, row.after) << row.size;
        EXPECT_EQ(CountBytes(record, 0, 4, 200), row.cleared > 4 ? row.cleared - 4 : 0) << row.size;
    }
}

TEST(SizedRecord, NewStructuresAreZeroedWithTheirFullSize)
{
    // A new record holds its full size in the size field and zeroes everything after it; the
    // 3384-byte record also starts its limit field at 70000.
    EngineStruct20 small;
    EXPECT_EQ(small.structSize, 20);
    EXPECT_EQ(CountBytes(small, 0, 4, 20), 16);
    EngineStruct3384 large;
    EXPECT_EQ(large.structSize, 3384);
    EXPECT_EQ(large.limit, 70000);
    // Copy construction reads only the 50 bytes the source announces, and body[40] is expected to
    // arrive within them; the new record still announces its own full 96.
    EngineStruct96 source;
    source.body[40] = 7;
    source.structSize = 50;
    const EngineStruct96 copy(source); // a new structure that takes what the source covers
    EXPECT_EQ(copy.structSize, 96);
    EXPECT_EQ(copy.body[40], 7);
}

// A source size of 0 counts as the full 360. copyHeader keeps the target's own size, nulls the
// pointer fields, zeroes the 32 bytes at 72..104 and carries the source's 0x33 into the other
// bytes checked.
TEST(EngineStruct360, SizeFieldAtByte268AndTheHeaderCopyDropsPointers)
{
    EngineStruct360 source;
    Fill(source, 0x33);
    source.structSize = 0;
    EngineStruct360 target;
    EXPECT_EQ(target.structSize, 360);
    target.copyHeader(source);
    EXPECT_EQ(target.structSize, 360);
    EXPECT_EQ(target.pointer8, nullptr);
    EXPECT_EQ(target.pointer16, nullptr);
    EXPECT_EQ(target.pointer24, nullptr);
    EXPECT_EQ(target.pointer296, nullptr);
    EXPECT_EQ(CountBytes(target, 0, 72, 104), 32);
    EXPECT_EQ(target.first[0], 0x33);
    EXPECT_EQ(target.tail[55], 0x33);
}

TEST(EngineStruct360, TheHeaderCopyWritesNothingPastTheTargetsAnnouncedSize)
{
    // Each target lies in a heap block only as long as its size field announces (at least up to
    // the end of that field), as an older partner's record would.
    const size_t sizeFieldEnd = offsetof(EngineStruct360, structSize) + sizeof(int32);
    const struct {
        size_t offset;
        size_t width;
    } dropped[] = {
        {offsetof(EngineStruct360, pointer8), 3 * sizeof(void*)},
        {offsetof(EngineStruct360, area72), 32},
        {offsetof(EngineStruct360, pointer296), sizeof(void*)},
    };
    const int32 targetSizes[] = {272, 300, 100, 0, 304, 100000};
    for (const int32 targetSize : targetSizes) {
        EngineStruct360 source;
        Fill(source, 0x33);
        source.structSize = 0;
        // A size of 0 or above 360 announces the whole record; anything else is taken as the
        // length. Example: 100000 announces 360, 300 announces 300.
        const size_t announced = targetSize == 0 || targetSize > 360 ? 360 : static_cast<size_t>(targetSize);
        // The block always reaches the end of the size field so targetSize can be stored; for a
        // size of 100, bytes from 100 up to that field must stay 0x5A.
        const size_t blockSize = announced > sizeFieldEnd ? announced : sizeFieldEnd;
        std::unique_ptr<uint8[]> block(new uint8[blockSize]);
        std::memset(block.get(), 0x5A, blockSize);
        EngineStruct360& target = *reinterpret_cast<EngineStruct360*>(block.get());
        target.structSize = targetSize;
        target.copyHeader(source);
        EXPECT_EQ(target.structSize, targetSize);
        // The size field is skipped since it is compared above. Bytes from announced on must still
        // be 0x5A. Below that, a dropped field reads 0 and the rest 0x33, so a dropped field that
        // straddles the announced end is zeroed only up to it.
        for (size_t i = 0; i < blockSize; ++i) {
            if (i >= offsetof(EngineStruct360, structSize) && i < sizeFieldEnd)
                continue;
            bool inDropped = false;
            for (const auto& field : dropped)
                inDropped = inDropped || (i >= field.offset && i < field.offset + field.width);
            const uint8 expected = i >= announced ? 0x5A : (inDropped ? 0 : 0x33);
            ASSERT_EQ(static_cast<int>(block[i]), static_cast<int>(expected))
                << "target size " << targetSize << ", byte " << i;
        }
    }
}

// The count constructor allocates that many zeroed records. releaseTable returns 0 and leaves a
// null table with count 0. A negative count gives no table.
TEST(EngineStruct88, OwnsATableOfRecords)
{
    EngineStruct88 counted(3);
    ASSERT_NE(counted.records, nullptr);
    EXPECT_EQ(counted.recordCount, 3);
    EXPECT_EQ(counted.records[2].key, 0);
    EXPECT_EQ(counted.releaseTable(), 0);
    EXPECT_EQ(counted.records, nullptr);
    EXPECT_EQ(counted.recordCount, 0);

    int32 keys[] = {5, 6};
    EngineStruct120 source;
    const int64 value = 0x0102030405060708LL;
    const int32 count = 2;
    const int32* keyArray = keys;
    // The EngineStruct120 is filled as raw bytes: an int64 at body+4, a count at body+36 and a
    // pointer to the keys at body+108, which the converting constructor reads.
    std::memcpy(source.body + 4, &value, 8);
    std::memcpy(source.body + 36, &count, 4);
    std::memcpy(source.body + 108, &keyArray, 8);
    EngineStruct88 derived(source);
    EXPECT_EQ(derived.value, value);
    ASSERT_EQ(derived.recordCount, 2);
    EXPECT_EQ(derived.records[0].key, 5);
    EXPECT_EQ(derived.records[1].key, 6);

    EngineStruct88 none(-4);
    EXPECT_EQ(none.records, nullptr);
    EXPECT_EQ(none.recordCount, 0);
}

TEST(EngineStruct88, ACopyOwnsItsOwnRecords)
{
    // The copy covers the table (pointer and count) only when both size fields reach byte 84.
    const struct {
        int32 sourceSize;
        int32 targetSize;
        bool tableCopied;
    } rows[] = {{88, 88, true}, {0, 0, true}, {84, 88, true}, {80, 88, false}, {88, 76, false}, {40, 88, false}};
    // A size of 0 counts as 88, and the table is taken only when both sizes reach 84; a source
    // size of 40 ends before value, so the target keeps its 0.
    for (const auto& row : rows) {
        auto source = std::make_unique<EngineStruct88>(3);
        for (int32 i = 0; i < 3; ++i)
            source->records[i].key = 10 + i;
        source->value = 99;
        source->structSize = row.sourceSize;
        EngineStruct88 target(1);
        target.records[0].key = 7;
        const EngineTableRecord* const ownTable = target.records;
        target.structSize = row.targetSize;
        target.copyFrom(*source);
        EXPECT_EQ(target.value, row.sourceSize == 40 ? 0 : 99) << row.sourceSize << " " << row.targetSize;
        EXPECT_NE(target.records, source->records) << row.sourceSize << " " << row.targetSize;
        if (row.tableCopied) {
            ASSERT_EQ(target.recordCount, 3) << row.sourceSize << " " << row.targetSize;
        } else {
            ASSERT_EQ(target.records, ownTable) << row.sourceSize << " " << row.targetSize;
            ASSERT_EQ(target.recordCount, 1) << row.sourceSize << " " << row.targetSize;
        }
        source.reset(); // frees the source's table: the target's stays readable and is freed once
        // Keys 10 to 12 show the source's three records were copied; 7 shows the target's own
        // record survived.
        EXPECT_EQ(target.records[0].key, row.tableCopied ? 10 : 7);
        EXPECT_EQ(target.records[target.recordCount - 1].key, row.tableCopied ? 12 : 7);
    }

    EngineStruct88 empty;
    EngineStruct88 target(2);
    target.copyFrom(empty);
    EXPECT_EQ(target.records, nullptr);
    EXPECT_EQ(target.recordCount, 0);
}

TEST(EngineFileInfo, FileTypeNamesAndSizesOfTheLargerRecord)
{
    EngineFileInfo info;
    EXPECT_EQ(info.structSize, 1632);
    // A null name takes the name from the id, and passing the same id again keeps that name
    // whatever text is given.
    info.setFileType(227, nullptr);
    EXPECT_STREQ(info.fileTypeName, "PDF");
    info.setFileType(227, "ignored: the id is unchanged");
    EXPECT_STREQ(info.fileTypeName, "PDF");
    // A new id takes the given text, cut to 39 characters so the terminator fits the 40-byte
    // field.
    info.setFileType(226, "A name longer than the forty characters of the field");
    EXPECT_EQ(std::string(info.fileTypeName), std::string("A name longer than the forty characters of the field").substr(0, 39));
    EXPECT_EQ(info.fileTypeId, 226);

    EngineFileInfoEx source;
    source.size32 = 1000;
    source.size64 = 5000000000LL;
    EngineFileInfoEx target;
    EXPECT_EQ(target.info.structSize, 2176);
    // copyFrom prefers the 64-bit size and sets the 32-bit one to 0 when the value does not fit;
    // with size64 at 0, the 32-bit 1000 fills both.
    target.copyFrom(source);
    EXPECT_EQ(target.size64, 5000000000LL);
    EXPECT_EQ(target.size32, 0); // too large for 32 bits

    source.size64 = 0;
    target.copyFrom(source);
    EXPECT_EQ(target.size64, 1000);
    EXPECT_EQ(target.size32, 1000);

    // A source that does not cover the 64-bit size: its 32-bit size counts.
    EngineFileInfoEx older;
    // 2148 reaches size32 but not size64, so 12 becomes size64 and the source's 77 is not read.
    older.info.structSize = 2148;
    older.size64 = 77;
    older.size32 = 12;
    target.copyFrom(older);
    EXPECT_EQ(target.size64, 12);
    EXPECT_EQ(target.info.structSize, 2176);
    // One that covers neither (an older partner's record ends before them): its bytes beyond
    // are not read.
    older.info.structSize = 1632;
    target.copyFrom(older);
    EXPECT_EQ(target.size64, 0);
    EXPECT_EQ(target.size32, 0);
}

TEST(EngineFileInfoEx, NothingIsWrittenPastTheTargetsAnnouncedSize)
{
    // The target's size field says how much of it exists (an older partner's record of 1622
    // bytes, or one that ends after the 32-bit size); the bytes beyond must stay as they were.
    const int32 targetSizes[] = {1622, 0x7FFF, 2148, 2150};
    for (const int32 targetSize : targetSizes) {
        EngineFileInfoEx source;
        source.size64 = 5000;
        source.size32 = 5000;
        EngineFileInfoEx target;
        std::memset(static_cast<void*>(&target), 0x5A, sizeof(target));
        target.info.structSize = targetSize;
        target.copyFrom(source);
        // Bytes from the smaller of the size and 2176 to the end must keep 0x5A; 1622 ends before
        // even the base record's 1632 bytes.
        const size_t end = targetSize > 2176 ? 2176 : static_cast<size_t>(targetSize);
        EXPECT_EQ(CountBytes(target, 0x5A, end, sizeof(target)), static_cast<int>(sizeof(target) - end)) << targetSize;
        EXPECT_EQ(target.info.structSize, targetSize);
        if (targetSize >= 2148) {
            EXPECT_EQ(target.size32, 5000) << targetSize;
        }
    }
    EngineFileInfoEx full;
    std::memset(static_cast<void*>(&full), 0x5A, sizeof(full));
    full.info.structSize = 100000;
    full.clear();
    EXPECT_EQ(full.info.structSize, 2176);
    EXPECT_EQ(CountBytes(full, 0, 0, 1604), 1604);
}

TEST(EngineRecordAccess, MembersAt28And36AndThePointerAt8)
{
    alignas(8) unsigned char record[48] = {};
    // The helpers return the record address plus 28 or 36, or read the pointer stored at byte 8; a
    // null record gives null from each.
    EXPECT_EQ(MemberAt28(record), record + 28);
    EXPECT_EQ(MemberAt36(record), record + 36);
    EXPECT_EQ(PointerAt8(record), nullptr);
    int target = 0;
    void* stored = &target;
    std::memcpy(record + 8, &stored, sizeof(stored));
    EXPECT_EQ(PointerAt8(record), &target);
    // Writing through the member addresses reaches exactly those bytes.
    const int32 value = 0x01020304;
    std::memcpy(MemberAt36(record), &value, sizeof(value));
    // On little-endian Windows the low byte 0x04 lands at byte 36, and byte 35 stays 0.
    EXPECT_EQ(record[36], 0x04);
    EXPECT_EQ(record[35], 0);
    EXPECT_EQ(MemberAt28(nullptr), nullptr);
    EXPECT_EQ(MemberAt36(nullptr), nullptr);
    EXPECT_EQ(PointerAt8(nullptr), nullptr);
}

TEST(EngineText, BoundedCopyAppendAndComparison)
{
    char field[6];
    // At most size minus one characters are copied and the text is always terminated; a null
    // source gives an empty string.
    CopyTextBounded(field, "abcdefgh", sizeof(field));
    EXPECT_STREQ(field, "abcde");
    CopyTextBounded(field, nullptr, sizeof(field));
    EXPECT_STREQ(field, "");

    char record[100];
    std::memset(record, 'x', sizeof(record));
    // The text at offset 4 is cut to 39 characters plus terminator, so byte 44 and byte 3 keep
    // their 'x'.
    SetTextAt4(record, "a name longer than the forty characters of its field");
    SetTextAt46(record, "type");
    EXPECT_EQ(std::string(record + 4), std::string("a name longer than the forty characters of its field").substr(0, 39));
    EXPECT_EQ(record[44], 'x');
    EXPECT_STREQ(record + 46, "type");
    EXPECT_EQ(record[3], 'x');

    char text[8] = "ab";
    // Length 2 and capacity 8 leave room for 5 characters plus the terminator, so appending the
    // whole string (-1) returns 5; a full buffer then returns 0.
    EngineTextBuffer buffer = {2, 8, text, {}, 0};
    EXPECT_EQ(AppendTextBounded(buffer, "cdefghij", -1), 5);
    EXPECT_STREQ(text, "abcdefg");
    EXPECT_EQ(buffer.length, 7);
    EXPECT_EQ(AppendTextBounded(buffer, "x", -1), 0);

    char copied[4] = {'-', '-', '-', '-'};
    EngineTextBuffer target = {0, 3, copied, {}, 0};
    buffer.last = 9;
    // copyFrom fills only the target's capacity of 3, puts nothing in the fourth byte, and carries
    // last over.
    target.copyFrom(buffer);
    EXPECT_EQ(target.length, 3);
    EXPECT_EQ(std::string(copied, 4), "abc-");
    EXPECT_EQ(target.last, 9);

    const struct {
        const char* a;
        const char* b;
        int result;
    } compares[] = {
        {nullptr, nullptr, 0}, {nullptr, "", -1}, {"", nullptr, 1}, {"abc", "abc", 0},
        {"abc", "abd", -1},    {"\xe9", "e", 1},  {"ab", "abc", -1},
    };
    for (const auto& row : compares)
        EXPECT_EQ(CompareTextOrNull(row.a, row.b), row.result) << (row.a ? row.a : "null");

    // Null and space, tab, CR and LF count as blank; the 0xA0 byte does not.
    EXPECT_TRUE(IsBlankText(nullptr));
    EXPECT_TRUE(IsBlankText(" \t\r\n"));
    EXPECT_FALSE(IsBlankText(" \xa0"));
    EXPECT_EQ(FileNamePart(nullptr), nullptr);
    EXPECT_EQ(FileNamePart(""), nullptr);
    // The name part follows the last slash or backslash. Text without a separator is returned
    // whole, a trailing separator gives an empty string, and null or empty input gives null.
    EXPECT_STREQ(FileNamePart("c:\\docs/sub\\b.pdf"), "b.pdf");
    EXPECT_STREQ(FileNamePart("b.pdf"), "b.pdf");
    EXPECT_STREQ(FileNamePart("c:\\docs\\"), "");

    int32 value = 1;
    ClampInt(value, 3, 1024);
    EXPECT_EQ(value, 3);
    value = 5000;
    ClampInt(value, 3, 1024);
    EXPECT_EQ(value, 1024);
}

TEST(EngineRange, FindsTheRecordWhoseRangeHoldsTheValue)
{
    // A value goes to the last record whose key is below it, and a value equal to the first key
    // goes to the first; anything lower clears the output. Example: 10 stays with key 0 (mark 1),
    // 20 with key 10 (mark 2).
    EngineStruct32 records[3];
    records[0].key = 0;
    records[1].key = 10;
    records[2].key = 20;
    for (int i = 0; i < 3; ++i)
        records[i].body[0] = static_cast<uint8>(i + 1);
    const EngineRangeTable table = {3, records};
    const struct {
        int value;
        int found; // the body mark, 0 for a cleared record
    } rows[] = {{10, 1}, {15, 2}, {25, 3}, {-1, 0}, {0, 1}, {20, 2}};
    for (const auto& row : rows) {
        EngineStruct32 out;
        out.body[0] = 99;
        FindRangeRecord(table, row.value, out);
        EXPECT_EQ(out.body[0], row.found) << row.value;
    }
    EngineStruct32 out;
    out.key = 4;
    // An empty table also clears the output, so key 4 becomes 0.
    FindRangeRecord(EngineRangeTable {0, nullptr}, 5, out);
    EXPECT_EQ(out.key, 0);
}

} // namespace

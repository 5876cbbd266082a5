/*
 * Implements the engine records' behaviour: layout checks for both pointer widths, ownership of
 * the EngineStruct88 table, size-aware copies and small text, pointer and lookup helpers over raw
 * record bytes. The copy methods build on SizedRecord's bytewise copyFrom and then repair the
 * fields such a copy gets wrong, pointers above all, so two records never end up holding the same
 * table or buffer.
 */
#include "EngineStructures.h"

#include "CopyText.h"
#include "EngineErrors.h"
#include "TextCompare.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// The layout the engine library expects.
static_assert(sizeof(EngineStruct20) == 20 && sizeof(EngineStruct48) == 48, "engine layout");
static_assert(sizeof(EngineStruct96) == 96 && sizeof(EngineStruct264) == 264, "engine layout");
static_assert(sizeof(EngineStruct1144) == 1144 && sizeof(EngineStruct2864) == 2864, "engine layout");
static_assert(sizeof(EngineStruct32) == 32 && sizeof(EngineSubStruct) == 1584, "engine layout");
#if KRV_POINTERS_64
static_assert(sizeof(EnginePair) == 16 && sizeof(EnginePointerTriple) == 24, "engine layout");
#else
static_assert(sizeof(EnginePair) == 16 && sizeof(EnginePointerTriple) == 12, "engine layout");
#endif
static_assert(sizeof(EngineStruct88) == 88, "engine layout");
#if KRV_POINTERS_64
static_assert(offsetof(EngineStruct88, value) == 64 && offsetof(EngineStruct88, records) == 72 &&
                  offsetof(EngineStruct88, recordCount) == 80,
              "engine layout");
static_assert(sizeof(EngineStruct360) == 360, "engine layout");
static_assert(offsetof(EngineStruct360, pointer8) == 8 && offsetof(EngineStruct360, pointer24) == 24 &&
                  offsetof(EngineStruct360, area72) == 72 &&
                  offsetof(EngineStruct360, structSize) == 268 &&
                  offsetof(EngineStruct360, date288) == 288 &&
                  offsetof(EngineStruct360, pointer296) == 296,
              "engine layout");
#else
static_assert(offsetof(EngineStruct88, value) == 64 && offsetof(EngineStruct88, records) == 72 &&
                  offsetof(EngineStruct88, recordCount) == 76,
              "engine layout");
static_assert(sizeof(EngineStruct360) == 344, "engine layout");
static_assert(offsetof(EngineStruct360, pointer8) == 8 && offsetof(EngineStruct360, pointer24) == 16 &&
                  offsetof(EngineStruct360, area72) == 60 &&
                  offsetof(EngineStruct360, structSize) == 256 &&
                  offsetof(EngineStruct360, date288) == 276 &&
                  offsetof(EngineStruct360, pointer296) == 284,
              "engine layout");
#endif
static_assert(sizeof(EngineStruct3384) == 3384 && offsetof(EngineStruct3384, sub) == 600 &&
                  offsetof(EngineStruct3384, limit) == 3344,
              "engine layout");
static_assert(sizeof(EngineFileInfo) == 1632, "engine layout");
static_assert(offsetof(EngineFileInfo, displayName) == 512 && offsetof(EngineFileInfo, size32) == 1024 &&
                  offsetof(EngineFileInfo, modified) == 1028 &&
                  offsetof(EngineFileInfo, created) == 1036 && offsetof(EngineFileInfo, flag) == 1044 &&
                  offsetof(EngineFileInfo, fileTypeId) == 1556 &&
                  offsetof(EngineFileInfo, fileTypeName) == 1560 &&
                  offsetof(EngineFileInfo, structSize) == 1604 &&
                  offsetof(EngineFileInfo, size64) == 1608,
              "engine layout");
static_assert(sizeof(EngineFileInfoEx) == 2176 && offsetof(EngineFileInfoEx, size32) == 2144 &&
                  offsetof(EngineFileInfoEx, size64) == 2168,
              "engine layout");
#if KRV_POINTERS_64
static_assert(sizeof(EngineTextBuffer) == 48 && offsetof(EngineTextBuffer, record) == 16 &&
                  offsetof(EngineTextBuffer, last) == 40,
              "engine layout");
#else
static_assert(sizeof(EngineTextBuffer) == 40 && offsetof(EngineTextBuffer, record) == 12 &&
                  offsetof(EngineTextBuffer, last) == 36,
              "engine layout");
#endif
static_assert(std::is_standard_layout<EngineFileInfoEx>::value &&
                  std::is_standard_layout<EngineStruct360>::value,
              "engine structures are plain records");

EngineStruct88::EngineStruct88(int32 n)
{
    initRecord();
    allocateTable(n);
}

EngineStruct88::EngineStruct88(const EngineStruct120& source)
{
    initRecord();
    // The reads go through memcpy at fixed byte offsets of the source body, so they need no
    // alignment and no declared fields in the source.
    std::memcpy(&value, source.body + 4, sizeof(value));
    int32 n = 0;
    std::memcpy(&n, source.body + 36, sizeof(n));
    const int32* keys = nullptr;
    std::memcpy(&keys, source.body + 108, sizeof(keys));
    allocateTable(n);
    // The loop runs to recordCount, not n, so a failed allocation (count 0) copies no keys.
    for (int32 i = 0; keys && i < recordCount; ++i)
        records[i].key = keys[i];
}

void EngineStruct88::allocateTable(int32 n)
{
    if (n <= 0)
        return;
    // A table that cannot be allocated leaves no count behind.
    records = static_cast<EngineTableRecord*>(std::calloc(static_cast<size_t>(n), sizeof(EngineTableRecord)));
    recordCount = records ? n : 0;
}

int EngineStruct88::releaseTable()
{
    std::free(records);
    records = nullptr;
    recordCount = 0;
    return 0;
}

void EngineStruct88::copyFrom(const EngineStruct88& source)
{
    // Self-copy returns early because releaseTable below would otherwise free the very records it
    // is about to copy.
    if (&source == this)
        return;
    // The base copyFrom copies bytes, the source's table pointer and count among them. Saving and
    // restoring this structure's own pair keeps the two structures from sharing, and later both
    // freeing, one table.
    EngineTableRecord* const ownRecords = records;
    const int32 ownCount = recordCount;
    const int32 sourceSize = EffectiveRecordSize(source.structSize, kDefaultSize, kDefaultSize);
    const int32 targetSize = EffectiveRecordSize(structSize, kDefaultSize, kDefaultSize);
    SizedRecord<EngineStruct88>::copyFrom(source);
    records = ownRecords;
    recordCount = ownCount;
    // tableEnd is the first byte past the count: 84 with 64-bit pointers, 80 with 32-bit ones.
    // When either record is shorter, the copy did not reach the table, and this structure keeps
    // its own.
    const int32 tableEnd = static_cast<int32>(offsetof(EngineStruct88, recordCount) + sizeof(recordCount));
    if (MinOf(sourceSize, targetSize) < tableEnd)
        return;
    // The old table goes before the new one is made, and a source without a table leaves this
    // structure with none.
    releaseTable();
    if (!source.records)
        return;
    allocateTable(source.recordCount);
    if (records)
        std::memcpy(records, source.records, static_cast<size_t>(recordCount) * sizeof(EngineTableRecord));
}

void EngineStruct360::copyHeader(const EngineStruct360& source)
{
    // The base copy takes the source's pointers bytewise. They are nulled afterwards so this
    // record never refers to the source's data.
    copyFrom(source);
    // A shorter record from an older partner ends before some of these fields.
    const int32 size = EffectiveRecordSize(structSize, kDefaultSize, static_cast<int32>(sizeof(*this)));
    const size_t fields[][2] = {
        {offsetof(EngineStruct360, pointer8), sizeof(pointer8)},
        {offsetof(EngineStruct360, pointer16), sizeof(pointer16)},
        {offsetof(EngineStruct360, pointer24), sizeof(pointer24)},
        {offsetof(EngineStruct360, pointer296), sizeof(pointer296)},
        {offsetof(EngineStruct360, area72), sizeof(area72)},
    };
    for (const auto& field : fields)
        ClearFieldWithin(this, size, field[0], field[1]);
}

void EngineFileInfo::setFileType(uint16 typeId, const char* typeName)
{
    // Because of this early return, the stored name is also kept when only typeName differs for
    // the same id.
    if (typeId == fileTypeId)
        return;
    fileTypeId = typeId;
    CopyTextBounded(fileTypeName, (typeName && *typeName) ? typeName : EngineFileTypeName(typeId),
                    sizeof(fileTypeName));
}

void EngineFileInfoEx::clearAll()
{
    // The cast to void* lets memset write over the whole record. The size field set afterwards is
    // the embedded info's, at byte 1604, since the extended record has no size field of its own.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    info.structSize = static_cast<int32>(sizeof(*this));
}

void EngineFileInfoEx::clear()
{
    ClearSizedRecord(this, info.structSize, kDefaultSize, static_cast<int32>(sizeof(*this)));
}

void EngineFileInfoEx::copyFrom(const EngineFileInfoEx& source)
{
    const int32 full = static_cast<int32>(sizeof(EngineFileInfoEx));
    const int32 sourceSize = EffectiveRecordSize(source.info.structSize, kDefaultSize, full);
    const int32 targetSize = EffectiveRecordSize(info.structSize, kDefaultSize, full);
    // A size field outside what a record's size field covers is not part of it: a record from an
    // older partner may end before it. Such a field of the source reads as 0.
    const auto covers = [](int32 size, const void* record, const void* field, size_t width) {
        return static_cast<const char*>(field) + width <= static_cast<const char*>(record) + size;
    };
    const int64 source64 = covers(sourceSize, &source, &source.size64, sizeof(size64)) ? source.size64 : 0;
    const int32 source32 = covers(sourceSize, &source, &source.size32, sizeof(size32)) ? source.size32 : 0;
    // The 64-bit size wins when it is not 0. A source64 of 5000000000 gives size 5000000000, while
    // a source64 of 0 with a source32 of 1200 gives 1200.
    const int64 size = source64 != 0 ? source64 : source32;
    CopySizedRecord(this, info.structSize, &source, source.info.structSize, kDefaultSize, full);
    if (covers(targetSize, this, &size64, sizeof(size64)))
        size64 = size;
    if (covers(targetSize, this, &size32, sizeof(size32)))
        size32 = size < 2147483647 ? static_cast<int32>(size) : 0;
}

void CopyTextBounded(char* target, const char* source, int capacity)
{
    CopyText(target, source, capacity);
}

void SetTextAt4(void* record, const char* text)
{
    // Both setters use the same capacity of 40, so at most 39 characters and a terminator are
    // written.
    CopyTextBounded(static_cast<char*>(record) + 4, text, 40);
}

void SetTextAt46(void* record, const char* text)
{
    CopyTextBounded(static_cast<char*>(record) + 46, text, 40);
}

void* MemberAt28(void* record)
{
    return record ? static_cast<char*>(record) + 28 : nullptr;
}

void* MemberAt36(void* record)
{
    return record ? static_cast<char*>(record) + 36 : nullptr;
}

void* PointerAt8(const void* record)
{
    if (!record)
        return nullptr;
    void* pointer;
    std::memcpy(&pointer, static_cast<const char*>(record) + 8, sizeof(pointer));
    return pointer;
}

void EngineTextBuffer::copyFrom(const EngineTextBuffer& source)
{
    // n is the source length cut to this buffer's capacity. A negative result, or a missing text
    // on either side, copies nothing and leaves length 0. For example, capacity 8 and source
    // length 12 copy 8 bytes and set length 8.
    int32 n = MinOf(capacity, source.length);
    if (n < 0 || !text || !source.text)
        n = 0;
    if (n > 0)
        std::memmove(text, source.text, static_cast<size_t>(n));
    length = n;
    record = source.record;
    last = source.last;
}

int64 AppendTextBounded(EngineTextBuffer& buffer, const char* text, int64 length)
{
    // A negative buffer length, a null text or a null buffer text appends nothing and returns 0.
    if (!text || !buffer.text || buffer.length < 0)
        return 0;
    if (length < 0)
        length = static_cast<int64>(std::strlen(text));
    // The room is computed in 64 bits and keeps one byte for the terminator. Capacity 10 and
    // length 6 leave 3, so appending "hello" copies "hel", the length becomes 9 and byte 9 becomes
    // 0.
    const int64 room = static_cast<int64>(buffer.capacity) - buffer.length - 1;
    if (length > room)
        length = room;
    // A full buffer gives a room of 0 or less and returns 0 without touching the text, so no
    // terminator is written in that case either.
    if (length <= 0)
        return 0;
    std::memcpy(buffer.text + buffer.length, text, static_cast<size_t>(length));
    buffer.length += static_cast<int32>(length);
    buffer.text[buffer.length] = 0;
    return length;
}

int CompareTextOrNull(const char* a, const char* b)
{
    // With one null text, a null a and a non-null b give 0 - 1 = -1, the reverse gives 1, and two
    // nulls give 0.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    const int result = std::strcmp(a, b); // strcmp compares the bytes as unsigned
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool IsBlankText(const char* text)
{
    return IsBlank(text);
}

const char* FileNamePart(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const char* part = path;
    // Only the last separator counts: "dir\sub/a.txt" gives "a.txt", and a path ending in a
    // separator gives the empty text at its terminator.
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/')
            part = p + 1;
    }
    return part;
}

void ClampInt(int32& value, int32 low, int32 high)
{
    if (value < low)
        value = low;
    if (value > high)
        value = high;
}

void FindRangeRecord(const EngineRangeTable& table, int value, EngineStruct32& out)
{
    // out is cleared first, so every early return leaves it cleared.
    out.clear();
    // A value below the first key matches no record, and neither does an empty table or a null
    // one.
    if (table.count <= 0 || !table.records || table.records[0].key > value)
        return;
    // The search takes the first record whose key is at most value and whose successor's key is at
    // least value, or else the last record. With keys 10, 20, 30, a value of 25 picks record 20
    // and a value of 35 picks record 30.
    for (int32 i = 0; i < table.count; ++i) {
        const EngineStruct32& record = table.records[i];
        if (record.key > value)
            continue;
        if (i + 1 == table.count || table.records[i + 1].key >= value) {
            out = record;
            return;
        }
    }
}

void* FindEngineOutputTag(void* p)
{
    if (!p)
        return nullptr;
    uint32 tag = 0;
    // memcpy reads the tag without requiring p to be aligned for a uint32.
    std::memcpy(&tag, p, sizeof(tag));
    return tag == kEngineOutputTag ? p : nullptr;
}

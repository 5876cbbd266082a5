#pragma once
// The structures exchanged with the search engine library: size-prefixed records (SizedRecord.h)
// with fixed sizes and byte offsets (little-endian, 64-bit pointers), and the plain records
// without a size field. Date fields hold a DFileDate (the library's DDateTime) in 8 bytes.
// The input-stream record and its reader are the library's stream classes.

#include "SizedRecord.h"

#include <cstddef>

// Structures known by their size only; construction zero-fills them (their date and 64-bit
// fields included) and sets the size field.
typedef EngineStruct<20> EngineStruct20;
typedef EngineStruct<48> EngineStruct48;
typedef EngineStruct<56> EngineStruct56;
typedef EngineStruct<96> EngineStruct96;
typedef EngineStruct<104> EngineStruct104;
typedef EngineStruct<120> EngineStruct120;
typedef EngineStruct<128> EngineStruct128;
typedef EngineStruct<160> EngineStruct160;
typedef EngineStruct<192> EngineStruct192;
typedef EngineStruct<200> EngineStruct200;
typedef EngineStruct<224> EngineStruct224;
typedef EngineStruct<240> EngineStruct240;
typedef EngineStruct<264> EngineStruct264;
typedef EngineStruct<392> EngineStruct392;
typedef EngineStruct<464> EngineStruct464;
typedef EngineStruct<560> EngineStruct560;
typedef EngineStruct<1144> EngineStruct1144;
typedef EngineStruct<2864> EngineStruct2864; // an EngineSubStruct at 640

// A plain 32-byte record whose first field is the key of FindRangeRecord.
struct EngineStruct32 {
    int32 key = 0;
    uint8 body[28] = {};
    void clear() { *this = EngineStruct32(); }
};

// A plain 1584-byte record, embedded in larger structures.
struct EngineSubStruct {
    uint8 bytes[1584] = {};
    void clear() { std::memset(bytes, 0, sizeof(bytes)); }
};

// A pair of 64-bit values.
struct EnginePair {
    int64 first = 0;
    int64 second = 0;
};

// Three pointers, all null after construction.
struct EnginePointerTriple {
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
};

// A 16-byte record of the table of EngineStruct88.
struct EngineTableRecord {
    int32 key;
    uint8 rest[12];
};

// A structure with an optional table of 16-byte records at 72 (count at 80), owned by it.
struct EngineStruct88 : SizedRecord<EngineStruct88> {
    static constexpr int32 kDefaultSize = 88;
    EngineStruct88() { initRecord(); }
    // n zeroed records; none when they cannot be allocated.
    explicit EngineStruct88(int32 n);
    // From a source structure: the 64-bit value at its byte 8, as many zeroed records as its
    // int32 at byte 40 says, record i keyed with the i-th int32 of the array its pointer at byte
    // 112 designates (the keys stay 0 when that pointer is null).
    explicit EngineStruct88(const EngineStruct120& source);
    ~EngineStruct88() { releaseTable(); }
    EngineStruct88(const EngineStruct88&) = delete;
    EngineStruct88& operator=(const EngineStruct88&) = delete;

    // Frees the table; the pointer becomes null and the count 0. Returns 0.
    int releaseTable();
    // copyFrom of the size-prefixed convention, except that the table is never shared: when the
    // copy covers the pointer and the count, this structure's table becomes a copy of the source's
    // records (none when they cannot be allocated); otherwise it keeps its own.
    void copyFrom(const EngineStruct88& source);

    int32 structSize;
    uint8 leading[60];
    int64 value;
    EngineTableRecord* records;
    int32 recordCount;
    uint8 trailing[4];

private:
    void allocateTable(int32 n);
};

// A structure whose size field sits at byte 268, after its leading area.
struct EngineStruct360 : SizedRecord<EngineStruct360> {
    static constexpr int32 kDefaultSize = 360;
    EngineStruct360() { initRecord(); }
    // copyFrom, then the pointers at 8, 16, 24 and 296 nulled and the 32 bytes at 72 zeroed, each
    // as far as this structure's size field covers it.
    void copyHeader(const EngineStruct360& source);

    uint8 first[8];
    void* pointer8;
    void* pointer16;
    void* pointer24;
    uint8 area32[40];
    uint8 area72[32];
    uint8 area104[164];
    int32 structSize;
    uint8 area272[16];
    uint8 date288[8]; // DFileDate
    void* pointer296;
    uint8 tail[56];
};

// A structure that embeds an EngineSubStruct at 600 and holds 70000 at 3344 from construction.
struct EngineStruct3384 : SizedRecord<EngineStruct3384> {
    static constexpr int32 kDefaultSize = 3384;
    EngineStruct3384()
    {
        initRecord();
        limit = 70000;
    }

    int32 structSize;
    uint8 area4[596];
    EngineSubStruct sub;
    uint8 area2184[1160];
    int32 limit;
    uint8 tail[36];
};

// What the engine knows of a file: names, size, dates and file type.
struct EngineFileInfo : SizedRecord<EngineFileInfo> {
    static constexpr int32 kDefaultSize = 1622;
    EngineFileInfo() { initRecord(); }
    // Stores a changed type id and its name: the given one, or EngineFileTypeName's when null
    // or empty. Nothing happens when the id is unchanged.
    void setFileType(uint16 typeId, const char* name);

    char name[512];
    char displayName[512];
    int32 size32; // 0 when the size is 2^31 or more
    uint8 modified[8]; // DFileDate
    uint8 created[8]; // DFileDate
    uint8 flag;
    uint8 area1045[511];
    uint16 fileTypeId;
    uint8 area1558[2];
    char fileTypeName[40];
    uint8 area1600[4];
    int32 structSize;
    int64 size64;
    uint8 tail[16];
};

// The larger file record: the EngineFileInfo layout, then sizes at 2144 and 2168.
// Its size field is the one of the embedded EngineFileInfo, at 1604.
struct EngineFileInfoEx {
    static constexpr int32 kDefaultSize = 2176;
    EngineFileInfoEx() { clearAll(); }
    // Zero-fills what the size field covers (2176 bytes when it is 0) and keeps that number.
    void clear();
    // copyFrom; the 64-bit size is the source's at 2168 when the source covers it and it is
    // not 0, else its int32 at 2144 (0 when the source does not cover that either). The target's
    // 2168 takes it and its 2144 takes it when below 2147483647, else 0: each only when the
    // target's size field covers it, since a shorter record from an older partner ends before.
    void copyFrom(const EngineFileInfoEx& source);

    EngineFileInfo info;
    uint8 area1632[512];
    int32 size32;
    uint8 area2148[20];
    int64 size64;

private:
    void clearAll();
};

// Copies text into a fixed field of capacity bytes: at most capacity - 1 characters and a
// terminator; a null text gives the empty text; nothing for a null field.
void CopyTextBounded(char* target, const char* source, int capacity);
// Copies text into the 40-character field at byte 4 or at byte 46 of a record.
void SetTextAt4(void* record, const char* text);
void SetTextAt46(void* record, const char* text);
// The address of the member at byte 28 or at byte 36 of a record; null for a null record.
void* MemberAt28(void* record);
void* MemberAt36(void* record);
// The pointer held at byte 8 of a record (read bytewise, any alignment); null for a null record.
void* PointerAt8(const void* record);

// A text buffer {length; capacity; text} with a 24-byte record and an int32 beside it.
struct EngineRecord24 {
    uint8 bytes[24];
};
struct EngineTextBuffer {
    int32 length;
    int32 capacity;
    char* text;
    EngineRecord24 record;
    int32 last;
    // A copy takes min(capacity, source length) characters into this buffer's text (no
    // terminator), that length, the 24-byte record and the last int32.
    void copyFrom(const EngineTextBuffer& source);
};
// Appends at most capacity - length - 1 characters of text (length < 0: all of it) and a
// terminator. Returns the number appended.
int64 AppendTextBounded(EngineTextBuffer& buffer, const char* text, int64 length);

// 0 when both are null or equal; a null text sorts first; otherwise the first differing byte,
// unsigned, gives -1 or 1.
int CompareTextOrNull(const char* a, const char* b);
// Null, empty or only white space (a byte of 0x80 or above is not white space).
bool IsBlankText(const char* text);
// The part after the last '\\' or '/'; null for a null or empty path.
const char* FileNamePart(const char* path);
// Raises value to low, then lowers it to high.
void ClampInt(int32& value, int32 low, int32 high);

// The records owned by an EngineStruct32 range table.
struct EngineRangeTable {
    int32 count;
    EngineStruct32* records;
};
// out = the record whose range holds value (see the .cpp); cleared when none does.
void FindRangeRecord(const EngineRangeTable& table, int value, EngineStruct32& out);

// The output record's tag, the letters "ostr" in memory.
constexpr uint32 kEngineOutputTag = 0x7274736F;
// p when it is not null and begins with the output tag, else null.
void* FindEngineOutputTag(void* p);

// Equality of records that consist of one int32.
struct EngineKey {
    int32 value;
    bool operator==(const EngineKey& other) const { return value == other.value; }
};

// The search engine's size-prefixed structures, whose size fields come from an outside partner.
//
// Input: a selector byte, the source's and the target's size fields (4 bytes each, little-endian),
// then the source's bytes (repeated to fill it).
// Each record lies in a heap block only as long as its size field announces (and at least up to
// the end of the size field itself), as an older partner's record would, so a clear or a copy that
// touches a byte past the announced size is an AddressSanitizer report.
// Properties: a copy changes no target byte past min(source size, target size) except the fields
// the structure sets itself, and those only within the target's size; the header copy of
// EngineStruct360 zeroes its pointers and area there; every copy keeps the target's size field; a
// clear zeroes exactly what the size field stands for and leaves that number in it; a copy of a
// table-owning structure owns its own records; a copy of the fixed options compares equal to its
// source.
#include "EngineOptionsFixed.h"
#include "EngineStructures.h"
#include "FuzzCheck.h"
#include "krvInputStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Kind {
    const char* name;
    size_t fullSize;
    size_t sizeFieldOffset;
    int32 defaultSize;
    void (*copy)(void* target, const void* source);
    void (*clear)(void* record);
    // Fields that the copy sets itself as far as the target covers them ({offset, width}; width 0
    // for none), and whether it zeroes them.
    size_t owned[3][2];
    bool zeroesOwned;
};

template <class T>
void CopyRecord(void* target, const void* source)
{
    static_cast<T*>(target)->copyFrom(*static_cast<const T*>(source));
}

void CopyHeader(void* target, const void* source)
{
    static_cast<EngineStruct360*>(target)->copyHeader(*static_cast<const EngineStruct360*>(source));
}

template <class T>
void ClearRecord(void* record)
{
    static_cast<T*>(record)->clear();
}

const Kind kKinds[] = {
    {"EngineStruct200", 200, 0, 200, CopyRecord<EngineStruct200>, ClearRecord<EngineStruct200>, {}, false},
    {"EngineStruct360", 360, 268, 360, CopyRecord<EngineStruct360>, ClearRecord<EngineStruct360>, {}, false},
    {"EngineFileInfo", 1632, 1604, 1622, CopyRecord<EngineFileInfo>, ClearRecord<EngineFileInfo>, {}, false},
    {"EngineFileInfoEx", 2176, 1604, 2176, CopyRecord<EngineFileInfoEx>, ClearRecord<EngineFileInfoEx>,
     {{offsetof(EngineFileInfoEx, size32), 4}, {offsetof(EngineFileInfoEx, size64), 8}},
     false},
    {"krvInputStream", 216, 92, krvInputStream::kDefaultSize,
     [](void* target, const void* source) {
         static_cast<krvInputStream*>(target)->copyFrom(*static_cast<const krvInputStream*>(source),
                                                        krvInputStream::kDefaultSize);
     },
     [](void* record) { static_cast<krvInputStream*>(record)->clear(krvInputStream::kDefaultSize); }, {}, false},
    {"EngineStruct360 header", 360, 268, 360, CopyHeader, ClearRecord<EngineStruct360>,
     {{offsetof(EngineStruct360, pointer8), 3 * sizeof(void*)},
      {offsetof(EngineStruct360, area72), sizeof(EngineStruct360::area72)},
      {offsetof(EngineStruct360, pointer296), sizeof(void*)}},
     true},
};

int32 ReadInt32(const uint8_t* p)
{
    return static_cast<int32>(static_cast<uint32>(p[0]) | static_cast<uint32>(p[1]) << 8 |
                              static_cast<uint32>(p[2]) << 16 | static_cast<uint32>(p[3]) << 24);
}

int32 Effective(const Kind& kind, int32 sizeField)
{
    return EffectiveRecordSize(sizeField, kind.defaultSize, static_cast<int32>(kind.fullSize));
}

// A heap block as long as the size field announces, at least up to the end of the size field.
struct ShortRecord {
    ShortRecord(const Kind& kind, int32 sizeField, const std::vector<uint8_t>& pattern)
        : size(std::max(static_cast<size_t>(Effective(kind, sizeField)), kind.sizeFieldOffset + 4)),
          block(static_cast<uint8_t*>(std::malloc(size)))
    {
        for (size_t i = 0; i < size; ++i)
            block[i] = pattern.empty() ? 0xA5 : pattern[i % pattern.size()];
        std::memcpy(block + kind.sizeFieldOffset, &sizeField, 4);
    }
    ~ShortRecord() { std::free(block); }
    int32 sizeField(const Kind& kind) const
    {
        int32 value;
        std::memcpy(&value, block + kind.sizeFieldOffset, 4);
        return value;
    }

    size_t size;
    uint8_t* block;
};

bool InSizeField(const Kind& kind, size_t i)
{
    return i >= kind.sizeFieldOffset && i < kind.sizeFieldOffset + 4;
}

bool InOwnedField(const Kind& kind, size_t i)
{
    for (const auto& field : kind.owned) {
        if (i >= field[0] && i < field[0] + field[1])
            return true;
    }
    return false;
}

void CheckSizedRecord(const Kind& kind, int32 sourceSize, int32 targetSize, const std::vector<uint8_t>& bytes)
{
    const std::string what = std::string(kind.name) + " source " + std::to_string(sourceSize) + " target " +
                             std::to_string(targetSize);
    const ShortRecord source(kind, sourceSize, bytes);
    ShortRecord target(kind, targetSize, {});
    kind.copy(target.block, source.block);
    FUZZ_CHECK(target.sizeField(kind) == targetSize, "the copy changed the target's size field: " + what);
    const size_t targetEnd = static_cast<size_t>(Effective(kind, targetSize));
    const size_t copied = std::min(static_cast<size_t>(Effective(kind, sourceSize)), targetEnd);
    for (size_t i = 0; i < target.size; ++i) {
        const bool owned = i < targetEnd && InOwnedField(kind, i);
        if (kind.zeroesOwned && owned)
            FUZZ_CHECK(target.block[i] == 0, "the header copy left a field it drops: " + what);
        else if (i >= copied)
            FUZZ_CHECK(InSizeField(kind, i) || owned || target.block[i] == 0xA5,
                       "a byte past the copy changed: " + what);
    }

    ShortRecord cleared(kind, sourceSize, bytes);
    kind.clear(cleared.block);
    const int32 clearedSize = Effective(kind, sourceSize);
    FUZZ_CHECK(cleared.sizeField(kind) == clearedSize, "the clear left another size: " + what);
    for (size_t i = 0; i < cleared.size; ++i) {
        if (InSizeField(kind, i))
            continue;
        const uint8_t expected = i < static_cast<size_t>(clearedSize) ? 0 : bytes[i % bytes.size()];
        FUZZ_CHECK(cleared.block[i] == expected, "the clear missed or passed its size: " + what);
    }
}

void CheckTableOwner(int32 sourceSize, int32 targetSize, const std::vector<uint8_t>& bytes)
{
    const int32 count = bytes[0] % 40;
    auto source = std::make_unique<EngineStruct88>(count);
    for (int32 i = 0; i < source->recordCount; ++i)
        source->records[i].key = static_cast<int32>(bytes[static_cast<size_t>(i) % bytes.size()]);
    source->structSize = sourceSize;
    EngineStruct88 target(bytes.size() % 3);
    target.structSize = targetSize;
    target.copyFrom(*source);
    FUZZ_CHECK(target.recordCount == 0 || target.records != source->records, "two structures own one table");
    std::vector<int32> keys;
    for (int32 i = 0; i < target.recordCount; ++i)
        keys.push_back(target.records[i].key);
    source.reset();
    for (int32 i = 0; i < target.recordCount; ++i)
        FUZZ_CHECK(target.records[i].key == keys[static_cast<size_t>(i)], "the copied table changed with its source");
}

void CheckFixedOptions(const std::vector<uint8_t>& bytes)
{
    EngineOptionsFixed source;
    uint8_t* raw = reinterpret_cast<uint8_t*>(&source);
    for (size_t i = 0; i < sizeof(source); ++i)
        raw[i] = bytes[i % bytes.size()];
    source.structSize = static_cast<int32>(sizeof(source));
    EngineOptionsFixed target;
    target.copyFrom(source);
    FUZZ_CHECK(target == source, "a whole copy of the options differs");
    source.validate();
    target.validate();
    FUZZ_CHECK(target == source, "the same options validate differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 10)
        return 0;
    const int32 sourceSize = ReadInt32(data + 1);
    const int32 targetSize = ReadInt32(data + 5);
    const std::vector<uint8_t> bytes(data + 9, data + size);
    const size_t kinds = sizeof(kKinds) / sizeof(kKinds[0]);
    const size_t selector = data[0] % (kinds + 2);
    if (selector < kinds)
        CheckSizedRecord(kKinds[selector], sourceSize, targetSize, bytes);
    else if (selector == kinds)
        CheckTableOwner(sourceSize, targetSize, bytes);
    else
        CheckFixedOptions(bytes);
    return 0;
}

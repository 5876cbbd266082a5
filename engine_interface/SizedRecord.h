#pragma once
// The size-prefixed convention of the engine's structures: a 32-bit size field tells how many
// bytes of the structure its writer knows, so older and newer partners can exchange it.
//
// A size field of 0 stands for the structure's default size. Size fields come from outside, so
// every size is clamped to the structure's real size (and a negative one to 0) before any byte
// is cleared or copied.

#include "Types.h"

#include <cstddef>
#include <cstring>

// The number of bytes a size field stands for: defaultSize for 0, never more than fullSize,
// never below 0.
inline int32 EffectiveRecordSize(int32 sizeField, int32 defaultSize, int32 fullSize)
{
    int32 size = sizeField == 0 ? defaultSize : sizeField;
    if (size < 0)
        return 0;
    return size > fullSize ? fullSize : size;
}

// Zero-fills the bytes the size field stands for and leaves the field holding that number.
inline void ClearSizedRecord(void* record, int32& sizeField, int32 defaultSize, int32 fullSize)
{
    const int32 size = EffectiveRecordSize(sizeField, defaultSize, fullSize);
    std::memset(record, 0, static_cast<size_t>(size));
    sizeField = size;
}

// Copies min(source size, target size) bytes and puts the target's own size field back.
inline void CopySizedRecord(void* target, int32& targetSizeField, const void* source,
                            int32 sourceSizeField, int32 defaultSize, int32 fullSize)
{
    const int32 ownField = targetSizeField;
    const int32 sourceSize = EffectiveRecordSize(sourceSizeField, defaultSize, fullSize);
    const int32 targetSize = EffectiveRecordSize(ownField, defaultSize, fullSize);
    std::memmove(target, source, static_cast<size_t>(MinOf(sourceSize, targetSize)));
    targetSizeField = ownField;
}

// Zero-fills the part of a field (width bytes at offset) that lies within the first size bytes of
// a record: the bytes past a record's size may not exist.
inline void ClearFieldWithin(void* record, int32 size, size_t offset, size_t width)
{
    if (size <= 0 || offset >= static_cast<size_t>(size))
        return;
    const size_t end = offset + width < static_cast<size_t>(size) ? offset + width : static_cast<size_t>(size);
    std::memset(static_cast<char*>(record) + offset, 0, end - offset);
}

// The operations shared by every size-prefixed structure T: T has an int32 member structSize
// and a static constexpr int32 kDefaultSize; it is trivially copyable and has no padding.
template <class T>
struct SizedRecord {
    // Zero-fills the whole structure and sets its size field to the full size.
    void initRecord()
    {
        T& self = static_cast<T&>(*this);
        std::memset(static_cast<void*>(&self), 0, sizeof(T));
        self.structSize = static_cast<int32>(sizeof(T));
    }
    void clear()
    {
        T& self = static_cast<T&>(*this);
        ClearSizedRecord(&self, self.structSize, T::kDefaultSize, static_cast<int32>(sizeof(T)));
    }
    void copyFrom(const T& source)
    {
        T& self = static_cast<T&>(*this);
        CopySizedRecord(&self, self.structSize, &source, source.structSize, T::kDefaultSize,
                        static_cast<int32>(sizeof(T)));
    }
};

// A size-prefixed structure known only by its size: the size field at byte 0, the rest passed
// to and from the engine unchanged.
template <int32 Size>
struct EngineStruct : SizedRecord<EngineStruct<Size>> {
    static constexpr int32 kDefaultSize = Size;
    EngineStruct() { this->initRecord(); }
    // A copy starts as a new structure and takes what the source's size field covers.
    EngineStruct(const EngineStruct& source) : SizedRecord<EngineStruct<Size>>()
    {
        this->initRecord();
        this->copyFrom(source);
    }
    EngineStruct& operator=(const EngineStruct& source)
    {
        this->copyFrom(source);
        return *this;
    }

    int32 structSize;
    uint8 body[Size - 4];
};

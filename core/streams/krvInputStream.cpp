/*
 * Keeps the engine's size-prefixed record within its valid prefix. EffectiveSize turns structSize
 * into a byte count in 0..kStructSize, using defaultSize when it is 0. clear and copyFrom touch
 * only that many bytes.
 */
#include "krvInputStream.h"

#include <cstring>

namespace {

int32 EffectiveSize(int32 structSize, int32 defaultSize)
{
    // Example: 0 with default 74 gives 74; 300 gives kStructSize; a negative size gives 0.
    int32 size = structSize != 0 ? structSize : defaultSize;
    if (size < 0)
        size = 0;
    return size > krvInputStream::kStructSize ? krvInputStream::kStructSize : size;
}

} // namespace

void krvInputStream::init()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    structSize = kStructSize;
}

void krvInputStream::clear(int32 defaultSize)
{
    const int32 size = EffectiveSize(structSize, defaultSize);
    std::memset(static_cast<void*>(this), 0, static_cast<size_t>(size));
    structSize = size;
}

void krvInputStream::copyFrom(const krvInputStream& source, int32 defaultSize)
{
    // memcpy onto itself would be an overlapping copy.
    if (&source == this)
        return;
    const int32 kept = structSize;
    // The smaller prefix, so the copy neither reads past the source's valid bytes nor writes past
    // this record's.
    const int32 n = MinOf(EffectiveSize(source.structSize, defaultSize), EffectiveSize(structSize, defaultSize));
    std::memcpy(static_cast<void*>(this), &source, static_cast<size_t>(n));
    // The memcpy may overwrite structSize with the source's value, so the saved one is restored.
    structSize = kept;
}

int32 krvInputStream::setSize(int64 size)
{
    size64 = size;
    // Example: 3 GiB sets size64 but leaves size32 = 0; a negative size also gives 0.
    size32 = (size >= 0 && size <= 0x7FFFFFFF) ? static_cast<int32>(size) : 0;
    return size32;
}

bool krvInputStream::hasCallbacks() const
{
    return IsCallableAddress(reinterpret_cast<const void*>(seekCallback)) &&
           IsCallableAddress(reinterpret_cast<const void*>(readCallback));
}

void CopyTextField(char* field, const char* text, int size)
{
    if (!field || size <= 0)
        return;
    if (!text)
        text = "";
    // strnlen stops at size - 1, so text need not end within the field: size 4 with "hello" gives
    // "hel".
    const size_t n = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(field, text, n);
    field[n] = 0;
}

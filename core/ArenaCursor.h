#pragma once
// The free part of an arena's current block, and the request rule that both arenas share.

#include "Types.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

struct ArenaCursor {
    char* next = nullptr;
    int64 left = 0;

    bool hasBlock() const { return next != nullptr; }
    void set(char* block, int64 size)
    {
        next = block;
        left = size;
    }
    void empty() { set(nullptr, 0); }

    // Moves forward by n when the cursor has a block with at least n bytes left.
    bool tryTake(int64 n)
    {
        if (!next || n < 0 || n > left)
            return false;
        next += n;
        left -= n;
        return true;
    }
    // The next free byte, moving forward by n; null when n bytes are not left.
    char* take(int64 n)
    {
        char* at = next;
        return tryTake(n) ? at : nullptr;
    }
    // Bytes to skip so that the next free byte is 8-byte aligned.
    int64 alignmentPad() const
    {
        const auto misalignment = static_cast<int64>(reinterpret_cast<uintptr_t>(next) % 8);
        return misalignment == 0 ? 0 : 8 - misalignment;
    }
    // size bytes, 8-byte aligned; null when they do not fit.
    char* takeAligned(int64 size)
    {
        const int64 pad = alignmentPad();
        if (!next || pad > left || size < 0 || size > left - pad)
            return nullptr;
        tryTake(pad);
        return take(size);
    }
};

// A dedicated block, 8-byte aligned also when the arena's parent hands out unaligned memory:
// then a block 7 bytes larger is taken (the first one stays with the arena until reset).
template <typename Arena>
char* AllocateLargeAligned(Arena& arena, int64 size)
{
    char* block = arena.allocateLarge(size);
    if (!block || reinterpret_cast<uintptr_t>(block) % 8 == 0)
        return block;
    if (size > std::numeric_limits<int64>::max() - 7)
        throw std::bad_alloc();
    ArenaCursor padded;
    padded.set(arena.allocateLarge(size + 7), size + 7);
    return padded.takeAligned(size);
}

// An arena request: from the cursor when it fits; a request smaller than the block size takes a
// new standard block into the cursor (the old block's rest is abandoned); larger ones get a
// dedicated block. Arena provides blockSize(), newBlock(ArenaCursor&) and allocateLarge(int64).
template <typename Arena>
char* ServeArenaRequest(Arena& arena, ArenaCursor& cursor, int64 size, bool aligned)
{
    if (char* p = aligned ? cursor.takeAligned(size) : cursor.take(size))
        return p;
    if (size >= arena.blockSize())
        return aligned ? AllocateLargeAligned(arena, size) : arena.allocateLarge(size);
    arena.newBlock(cursor);
    return aligned ? cursor.takeAligned(size) : cursor.take(size);
}

// Copies length bytes of text and a NUL into memory from allocate(length + 1). A null text is
// the empty text; a negative length means NUL-terminated. A total that does not fit an int64
// throws SizeException(length).
template <typename SizeException, typename Allocate>
char* CopyStringWith(Allocate allocate, const char* text, int64 length)
{
    if (!text)
        length = 0;
    else if (length < 0)
        length = static_cast<int64>(std::strlen(text));
    if (length == std::numeric_limits<int64>::max())
        throw SizeException(length);
    char* copy = allocate(length + 1);
    if (!copy)
        return nullptr;
    if (length > 0)
        std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

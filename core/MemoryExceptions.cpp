/*
 * Builds the memory layer's exceptions and the functions that throw them; RangeException assembles
 * its text piece by piece in its own fixed buffer.
 */
#include "MemoryExceptions.h"

#include <cstdio>
#include <cstring>
#include <new>

allocator_exception::allocator_exception(uint64 size) : message_("Allocation failed"), size_(size) {}

const char* allocator_exception::what() const noexcept
{
    return message_;
}

RangeException::RangeException(const char* name, int64 index, int64 limit)
    : name_(name), index_(index), limit_(limit)
{
    text_[0] = 0;
    appendPiece("Range error");
    char number[16];
    if (name) {
        appendPiece(" ");
        appendPiece(name);
    }
    // Index and limit are shown as signed 32-bit values.
    std::snprintf(number, sizeof number, "%d", static_cast<int32>(static_cast<uint32>(index)));
    appendPiece(" ");
    appendPiece(number);
    std::snprintf(number, sizeof number, "%d", static_cast<int32>(static_cast<uint32>(limit)));
    appendPiece(" ");
    appendPiece(number);
}

// A piece is added whole or not at all; 255 characters at most, then the NUL.
void RangeException::appendPiece(const char* piece)
{
    const int64 n = static_cast<int64>(std::strlen(piece));
    // A piece that would take the text past 254 characters is dropped whole, while a shorter later
    // piece may still fit.
    if (textLength_ + n > 254)
        return;
    std::memcpy(text_ + textLength_, piece, static_cast<size_t>(n) + 1);
    textLength_ += n;
}

void ThrowRangeException(const char* name, int64 index, int64 limit)
{
    throw RangeException(name, index, limit);
}

void ThrowAllocationFailure(const char*, int64, int64)
{
    throw std::bad_alloc();
}

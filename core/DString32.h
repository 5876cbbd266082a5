#pragma once
// DString32: a growable string of 32-bit code points, terminated by a 0 unit. The
// XML writer decodes UTF-8 text into it to clean it code point by code point.

#include "AllocatorClientForVector.h"
#include "Types.h"

#include <cstddef>

class DString;

class DString32 {
public:
    // Empty, with room for 2047 code points from allocator (null: the heap);
    // allocator_bad_alloc when that cannot be had.
    explicit DString32(IAllocator* allocator = nullptr);
    ~DString32();
    DString32(const DString32&) = delete;
    DString32& operator=(const DString32&) = delete;

    // Room for n code points and the terminator; allocator_bad_alloc on failure.
    void reserve(int64 n);
    // Discards the text and makes sure the buffer holds n code points and the terminator
    // (growing by the string rule when n >= 64); allocator_bad_alloc on failure.
    void resetCapacity(int64 n);
    // Appends one code point, growing to 2 x max length + 1 when full.
    void append(char32_t codePoint);
    // Appends the code points of length bytes of UTF-8 (length < 0: up to the NUL), decoded
    // strictly (TextEncodings.h): an invalid sequence appends replacement (nothing when 0) and
    // decoding goes on at the next byte; a valid prefix cut off by the end appends one
    // replacement. An encoded high surrogate followed by an encoded low surrogate becomes one
    // code point; an unpaired surrogate appends replacement, and what follows it is decoded on
    // its own. False when anything was invalid or unpaired.
    bool appendUtf8(const char* text, ptrdiff_t length, uint32 replacement);
    bool appendUtf8(const char* text) { return appendUtf8(text, -1, 0); }
    void clear();
    // Writes the terminator after the code points in use.
    void terminate();
    // text = buffer, max length = capacity - 1, terminator written.
    void resetToBuffer();
    // The code point at index; 0 outside 0..length - 1.
    char32_t at(int64 index) const;
    // Replaces the code point at a valid index by a blank (0x20); nothing otherwise.
    void blankAt(int64 index);
    // Empties out and appends every code point as UTF-8 (DString::appendCodePoints rules).
    void toUtf8(DString& out) const;

    // Never null: a string without a buffer reads as the empty text.
    const char32_t* str() const { return text_ ? text_ : U""; }
    int64 length() const { return length_; }
    int64 maxLength() const { return maxLength_; }
    int64 capacity() const { return buffer_.capacity(); }

private:
    char32_t* text_ = nullptr;
    int64 length_ = 0;
    int64 maxLength_ = 0;
    AllocatorClientForVector<char32_t> buffer_;
};

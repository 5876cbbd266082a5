#pragma once
// DNarrowText: a growable narrow text, NUL-terminated, with its storage from an allocator (or
// the heap). Some reader operations append to it instead of to a DString.

#include "AllocatorClientForVector.h"
#include "Types.h"

class DNarrowText {
public:
    explicit DNarrowText(IAllocator* allocator = nullptr) { storage_.setAllocator(allocator); }
    ~DNarrowText() { storage_.freeBuffer(); }
    DNarrowText(const DNarrowText&) = delete;
    DNarrowText& operator=(const DNarrowText&) = delete;

    // Appends one byte; a full text grows to 2 x maxLength + 1 (allocator_bad_alloc when the
    // storage cannot be had, the text unchanged).
    void append(char c);
    void clear();

    // Never null: a text without storage reads as the empty text.
    const char* str() const { return text_ ? text_ : ""; }
    int64 length() const { return length_; }
    int64 maxLength() const { return maxLength_; }
    int64 capacity() const { return storage_.capacity(); }

private:
    // Room for request bytes and the NUL, the text kept.
    void grow(int64 request);

    char* text_ = nullptr;
    int64 length_ = 0;
    int64 maxLength_ = 0;
    AllocatorClientForVector<char> storage_;
};

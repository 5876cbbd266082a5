#pragma once
// Exceptions of the memory layer and the functions that throw them.

#include "Types.h"

#include <exception>

// Exhausted memory in a buffer or string storage. Not a std::bad_alloc.
class allocator_exception : public std::exception {
public:
    explicit allocator_exception(uint64 size);
    const char* what() const noexcept override;
    uint64 requestedSize() const { return size_; }

private:
    const char* message_;
    uint64 size_;
};

class allocator_bad_alloc : public allocator_exception {
public:
    explicit allocator_bad_alloc(uint64 size) : allocator_exception(size) {}
};

namespace MemAllocatorInternal {
// A negative size given to the block arena.
class allocation_exception : public std::exception {
public:
    explicit allocation_exception(int64 size) : size_(size) {}
    int64 requestedSize() const { return size_; }

private:
    int64 size_;
};
} // namespace MemAllocatorInternal

namespace MemAllocator {
// A negative size given to the 8-byte aligned arena.
class allocation_exception : public std::exception {
public:
    explicit allocation_exception(int64 size) : size_(size) {}
    int64 requestedSize() const { return size_; }

private:
    int64 size_;
};
} // namespace MemAllocator

// An index outside a container. The text is "Range error", then the name (when not null), the
// index and the limit, each after a blank; built in a fixed buffer without heap memory.
class RangeException : public std::exception {
public:
    RangeException(const char* name, int64 index, int64 limit);
    const char* what() const noexcept override { return text_; }
    const char* name() const { return name_; }
    int64 index() const { return index_; }
    int64 limit() const { return limit_; }

private:
    void appendPiece(const char* piece);

    char text_[256];
    int64 textLength_ = 0;
    const char* name_;
    int64 index_;
    int64 limit_;
};

namespace NumUtils {
class NullPointerException : public std::exception {};
} // namespace NumUtils

[[noreturn]] void ThrowRangeException(const char* name, int64 index, int64 limit);
// Throws std::bad_alloc; the arguments only document the failed request.
[[noreturn]] void ThrowAllocationFailure(const char* name, int64 count, int64 itemSize);

// The pointer held at p; NumUtils::NullPointerException when it (or p) is null.
template <typename T>
T* ThrowIfNull(T* const* p)
{
    if (!p || !*p)
        throw NumUtils::NullPointerException();
    return *p;
}

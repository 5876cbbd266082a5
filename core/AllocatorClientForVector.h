#pragma once
// Owner of one block of T elements from an IAllocator or, when none is set, the process heap.
// A block that belongs to the caller (owns() false) is never given back.

#include "Allocator.h"
#include "GrowCapacity.h"
#include "MemoryExceptions.h"

#include <cstring>
#include <limits>
#include <type_traits>

template <typename T>
class AllocatorClientForVector {
    static_assert(std::is_trivially_copyable<T>::value, "blocks are copied bytewise");

public:
    AllocatorClientForVector() = default;

    // A heap block of count elements; allocator_bad_alloc (count) on failure.
    explicit AllocatorClientForVector(int64 count)
    {
        if (count > 0)
            allocate(count, false);
    }

    explicit AllocatorClientForVector(IAllocator* allocator) : allocator_(allocator) {}

    virtual ~AllocatorClientForVector() { freeBuffer(); }

    AllocatorClientForVector(const AllocatorClientForVector&) = delete;
    AllocatorClientForVector& operator=(const AllocatorClientForVector&) = delete;

    // Gives one block back to where blocks of this object come from.
    virtual void release(T* block) { FreeTo(allocator_, block); }

    // Bytes for count elements, or -1 when the count is negative or the size overflows.
    static int64 bytesFor(int64 count)
    {
        if (count < 0 || count > std::numeric_limits<int64>::max() / static_cast<int64>(sizeof(T)))
            return -1;
        return count * static_cast<int64>(sizeof(T));
    }

    void* allocateBlock(int64 bytes) { return AllocateFrom(allocator_, bytes); }

    // Replaces the block, discarding its contents, unless count < capacity.
    // allocator_bad_alloc (count) on failure, leaving no block.
    void allocate(int64 count, bool grow)
    {
        if (count < capacity_)
            return;
        const int64 newCount = grow ? GrowCapacity(capacity_, count) : count;
        freeBuffer();
        T* block = obtain(newCount);
        if (!block)
            throw allocator_bad_alloc(static_cast<uint64>(count));
        adopt(block, newCount, true);
    }

    // Grows to hold count elements, keeping the first keep; false on failure, object unchanged.
    bool tryResize(int64 count, int64 keep)
    {
        if (capacity_ >= count)
            return true;
        const int64 newCount = GrowCapacity(capacity_, count);
        T* block = obtain(newCount);
        if (!block)
            return false;
        int64 copy = keep < newCount ? keep : newCount;
        if (copy > capacity_)
            copy = capacity_;
        if (data_ && copy > 0)
            std::memcpy(block, data_, static_cast<size_t>(copy) * sizeof(T));
        if (owns_ && data_)
            release(data_);
        adopt(block, newCount, true);
        return true;
    }

    // As tryResize; allocator_bad_alloc (count) on failure.
    void resize(int64 count, int64 keep)
    {
        if (!tryResize(count, keep))
            throw allocator_bad_alloc(static_cast<uint64>(count));
    }

    // Gives the old block back and takes block, of count elements, as its own.
    void attach(T* block, int64 count)
    {
        freeBuffer();
        adopt(block, count, block != nullptr);
    }

    // Uses a caller's block of count elements without taking ownership.
    void useCallerBlock(T* block, int64 count)
    {
        freeBuffer();
        adopt(block, count, false);
    }

    // Hands the block over to the caller, who must give it back; leaves no block.
    T* detach()
    {
        T* block = data_;
        data_ = nullptr;
        capacity_ = 0;
        owns_ = false;
        return block;
    }

    void freeBuffer()
    {
        if (owns_ && data_)
            release(data_);
        data_ = nullptr;
        capacity_ = 0;
        owns_ = false;
    }

    // A new block of count elements from this object's source; null on failure.
    T* obtain(int64 count)
    {
        const int64 bytes = bytesFor(count);
        return bytes < 0 ? nullptr : static_cast<T*>(allocateBlock(bytes));
    }

    // Grows an owned heap block to count elements, in place where the heap can, keeping its
    // contents; false when the block is not an owned heap block or the heap has no room.
    bool tryRegrowHeapBlock(int64 count)
    {
        if (!owns_ || !data_ || allocator_ || count <= capacity_)
            return false;
        const int64 bytes = bytesFor(count);
        T* block = bytes < 0 ? nullptr : static_cast<T*>(ReallocateHeapBlock(data_, bytes));
        if (!block)
            return false;
        adopt(block, count, true);
        return true;
    }

    // Takes a block obtained through obtain() as the owned block, giving the old one back.
    void replaceWithOwned(T* block, int64 count)
    {
        if (owns_ && data_ && data_ != block)
            release(data_);
        adopt(block, count, true);
    }

    T* data() const { return data_; }
    int64 capacity() const { return capacity_; }
    bool owns() const { return owns_; }
    IAllocator* allocator() const { return allocator_; }
    void setAllocator(IAllocator* allocator) { allocator_ = allocator; }

private:
    void adopt(T* block, int64 count, bool owned)
    {
        data_ = block;
        capacity_ = block ? count : 0;
        owns_ = block ? owned : false;
    }

    IAllocator* allocator_ = nullptr;
    int64 capacity_ = 0;
    T* data_ = nullptr;
    bool owns_ = false;
};

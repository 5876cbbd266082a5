#pragma once
// DPtrArray<T>: a growable array of small trivially copyable elements (pointers, sizes) with the
// library's growth rounding, range checks, and storage from an IAllocator or the heap.
// DRecordPtrArray<R> owns the records its pointers point to.

#include "AllocatorClientForVector.h"
#include "GrowCapacity.h"
#include "MemoryExceptions.h"

#include <cstring>
#include <limits>
#include <type_traits>

template <typename T>
class DPtrArray {
    static_assert(std::is_trivially_copyable<T>::value, "elements are copied bytewise");

public:
    explicit DPtrArray(int64 initialCapacity = 32, bool fillNew = false, IAllocator* allocator = nullptr)
        : storage_(allocator), fillNew_(fillNew)
    {
        if (initialCapacity > 0)
            reserve(initialCapacity);
    }
    DPtrArray(const DPtrArray&) = delete;
    DPtrArray& operator=(const DPtrArray&) = delete;
    ~DPtrArray() = default;

    // Room for n elements by the shared growth rule; false when the storage cannot be had.
    bool tryReserve(int64 n)
    {
        const int64 capacity = storage_.capacity();
        if (capacity >= n)
            return true;
        const int64 newCapacity = GrowCapacity(capacity, n);
        T* block = storage_.obtain(newCapacity);
        if (!block)
            return false;
        if (count_ > 0)
            std::memcpy(block, storage_.data(), static_cast<size_t>(count_) * sizeof(T));
        storage_.replaceWithOwned(block, newCapacity);
        fillSlots(count_, newCapacity);
        return true;
    }

    // std::bad_alloc when the array cannot grow.
    void reserve(int64 n)
    {
        if (!tryReserve(n))
            ThrowAllocationFailure(name_, n, static_cast<int64>(sizeof(T)));
    }

    // Stores item at the end; returns its index.
    int64 append(T item)
    {
        if (count_ == std::numeric_limits<int64>::max())
            ThrowAllocationFailure(name_, count_, static_cast<int64>(sizeof(T)));
        reserve(count_ + 1);
        storage_.data()[count_] = item;
        return count_++;
    }

    // RangeException for n < 0 or n > capacity.
    void setCount(int64 n)
    {
        if (n < 0 || n > storage_.capacity())
            ThrowRangeException(name_, n, count_);
        fillSlots(count_, n);
        count_ = n;
    }

    // The slot at index, growing the array and its count to reach it; RangeException for a
    // negative index.
    T* atOrExtend(int64 index)
    {
        if (index < 0)
            ThrowRangeException(name_, index, count_);
        if (index == std::numeric_limits<int64>::max())
            ThrowAllocationFailure(name_, index, static_cast<int64>(sizeof(T)));
        if (index >= storage_.capacity())
            reserve(index + 1);
        if (index >= count_) {
            fillSlots(count_, index + 1);
            count_ = index + 1;
        }
        return &storage_.data()[index];
    }

    // The slot in range; out of range the default slot with fillNew, else RangeException.
    T* at(int64 index)
    {
        if (isValidIndex(index))
            return &storage_.data()[index];
        if (fillNew_)
            return &defaultItem_;
        ThrowRangeException(name_, index, count_);
    }

    T* itemOrDefault(int64 index) { return isValidIndex(index) ? &storage_.data()[index] : &defaultItem_; }
    bool isValidIndex(int64 index) const { return index >= 0 && index < count_; }
    T* lastItem() { return count_ > 0 ? &storage_.data()[count_ - 1] : storage_.data(); }

    void setDefault(T item)
    {
        defaultItem_ = item;
        fillNew_ = true;
        fillSlots(count_, storage_.capacity());
    }

    void clear()
    {
        count_ = 0;
        fillSlots(0, storage_.capacity());
    }

    // A block of capacity elements from this array's allocator (or the heap), for adoptStorage;
    // null when it cannot be had.
    T* obtainStorage(int64 capacity) { return capacity > 0 ? storage_.obtain(capacity) : nullptr; }

    // Gives the old storage back and takes storage (from this array's obtainStorage) of
    // capacity elements as its own; the count is cut to the new capacity and, with fillNew, the
    // slots after it get defaultItem. Null storage or a capacity below 1 leaves no storage.
    void adoptStorage(int64 capacity, T* storage)
    {
        if (storage && storage == storage_.data())
            return;
        if (!storage || capacity < 1) {
            if (storage)
                storage_.release(storage);
            releaseStorage();
            return;
        }
        storage_.replaceWithOwned(storage, capacity);
        if (count_ > capacity)
            count_ = capacity;
        fillSlots(count_, capacity);
    }

    // Gives the storage back; the array is then empty.
    void releaseStorage()
    {
        storage_.freeBuffer();
        count_ = 0;
    }

    int64 count() const { return count_; }
    int64 capacity() const { return storage_.capacity(); }
    T* data() { return storage_.data(); }
    const T* data() const { return storage_.data(); }
    T& operator[](int64 index) { return storage_.data()[index]; }
    const T& operator[](int64 index) const { return storage_.data()[index]; }

    // For arrays of owned records: deletes every record, nulls every slot, count 0.
    void deleteAll()
    {
        static_assert(std::is_pointer<T>::value, "only arrays of record pointers own records");
        T* items = storage_.data();
        for (int64 i = 0; i < count_; ++i) {
            delete items[i];
            items[i] = nullptr;
        }
        count_ = 0;
    }

private:
    void fillSlots(int64 from, int64 to)
    {
        if (!fillNew_)
            return;
        T* items = storage_.data();
        for (int64 i = from; i < to; ++i)
            items[i] = defaultItem_;
    }

    int64 count_ = 0;
    AllocatorClientForVector<T> storage_;
    T defaultItem_{};
    bool fillNew_;
    const char* name_ = nullptr;
};

// An array of pointers to records it owns: they are deleted with the array.
template <typename R>
class DRecordPtrArray : public DPtrArray<R*> {
public:
    using DPtrArray<R*>::DPtrArray;
    ~DRecordPtrArray() { this->deleteAll(); }
};

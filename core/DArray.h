#pragma once
// DArray<T>: a plain growable array of values on the heap. Every slot of the capacity holds a
// constructed element; with fillNew, the slots outside 0..count-1 hold defaultItem.

#include "MemoryExceptions.h"

#include <climits>
#include <cstdint>
#include <new>
#include <utility>

template <typename T>
class DArray {
public:
    // Empty, with room for max(capacity, 1) elements; std::bad_alloc on failure.
    explicit DArray(int capacity = 1) { reserve(capacity > 1 ? capacity : 1); }

    DArray(const DArray& other) : defaultItem_(other.defaultItem_), fillNew_(other.fillNew_)
    {
        reserve(other.capacity_ > 1 ? other.capacity_ : 1);
        copyItemsFrom(other);
    }

    DArray& operator=(const DArray& other)
    {
        if (this == &other)
            return *this;
        defaultItem_ = other.defaultItem_;
        fillNew_ = other.fillNew_;
        reserve(other.count_);
        clear();
        copyItemsFrom(other);
        return *this;
    }

    ~DArray() { releaseStorage(); }

    // Room for n elements: at least twice the capacity, no rounding. False when the storage
    // cannot be had (the array is unchanged).
    bool tryReserve(int n)
    {
        if (capacity_ >= n)
            return true;
        const int doubled = capacity_ > INT_MAX / 2 ? INT_MAX : 2 * capacity_;
        const int newCapacity = n > doubled ? n : doubled;
        T* storage = newSlots(newCapacity);
        if (!storage)
            return false;
        for (int i = 0; i < count_; ++i)
            storage[i] = std::move(items_[i]);
        destroySlots(items_, capacity_);
        items_ = storage;
        capacity_ = newCapacity;
        return true;
    }

    void reserve(int n)
    {
        if (!tryReserve(n))
            throw std::bad_alloc();
    }

    void append(const T& item)
    {
        if (count_ == INT_MAX)
            throw std::bad_alloc();
        const T copy(item); // item may live in this array's storage
        reserve(count_ + 1);
        items_[count_++] = copy;
    }

    // The slot at index, growing the array and its count to reach it. A negative index throws
    // RangeException; std::bad_alloc when the array cannot grow.
    T* at(int index)
    {
        if (index < 0)
            ThrowRangeException(nullptr, index, count_);
        if (index == INT_MAX)
            throw std::bad_alloc();
        reserve(index + 1);
        if (index >= count_)
            count_ = index + 1;
        return &items_[index];
    }

    int find(const T& item) const
    {
        for (int i = 0; i < count_; ++i) {
            if (items_[i] == item)
                return i;
        }
        return -1;
    }

    // The element for 0 <= index < count, else defaultItem. Never throws.
    T* itemOrDefault(int index)
    {
        return index >= 0 && index < count_ ? &items_[index] : &defaultItem_;
    }
    const T* itemOrDefault(int index) const
    {
        return index >= 0 && index < count_ ? &items_[index] : &defaultItem_;
    }

    // The last element (the storage start when empty).
    T* lastItem() { return count_ > 0 ? &items_[count_ - 1] : items_; }

    // defaultItem = item, fillNew on, count 0, every slot set to item.
    void setDefault(const T& item)
    {
        defaultItem_ = item;
        fillNew_ = true;
        count_ = 0;
        fillTail();
    }

    void clear()
    {
        count_ = 0;
        fillTail();
    }

    // With fillNew, slots count..capacity-1 get defaultItem.
    void fillTail()
    {
        if (!fillNew_)
            return;
        for (int i = count_; i < capacity_; ++i)
            items_[i] = defaultItem_;
    }

    // Storage of capacity slots, each a copy of defaultItem, for adoptStorage; null when it
    // cannot be had.
    T* obtainStorage(int capacity) { return newSlots(capacity); }

    // Frees the storage and takes storage (from obtainStorage of a DArray<T>) of capacity slots
    // as its own; the count is cut to the new capacity. Null storage or a capacity below 1
    // leaves the array without storage, as releaseStorage does.
    void adoptStorage(int capacity, T* storage)
    {
        if (storage == items_)
            return;
        destroySlots(items_, capacity_);
        if (!storage || capacity < 1) {
            destroySlots(storage, capacity);
            items_ = nullptr;
            capacity_ = 0;
            count_ = 0;
            return;
        }
        items_ = storage;
        capacity_ = capacity;
        if (count_ > capacity_)
            count_ = capacity_;
        fillTail();
    }

    // Frees the storage; the array is then empty and the next growth gives new storage.
    void releaseStorage()
    {
        destroySlots(items_, capacity_);
        items_ = nullptr;
        capacity_ = 0;
        count_ = 0;
    }

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    bool fillsNewSlots() const { return fillNew_; }
    const T& defaultItem() const { return defaultItem_; }
    T* data() { return items_; }
    const T* data() const { return items_; }
    T& operator[](int index) { return items_[index]; }
    const T& operator[](int index) const { return items_[index]; }

private:
    // Storage of n slots, each a copy of defaultItem; null when it cannot be had.
    T* newSlots(int n)
    {
        // The byte count must fit a size_t, 32 bits in a 32-bit program.
        if (n <= 0 || static_cast<size_t>(n) > PTRDIFF_MAX / sizeof(T))
            return nullptr;
        void* raw = ::operator new(static_cast<size_t>(n) * sizeof(T), std::nothrow);
        if (!raw)
            return nullptr;
        T* slots = static_cast<T*>(raw);
        int built = 0;
        try {
            for (; built < n; ++built)
                new (&slots[built]) T(defaultItem_);
        } catch (...) {
            destroySlots(slots, built);
            throw;
        }
        return slots;
    }

    static void destroySlots(T* slots, int n)
    {
        if (!slots)
            return;
        for (int i = 0; i < n; ++i)
            slots[i].~T();
        ::operator delete(slots);
    }

    void copyItemsFrom(const DArray& other)
    {
        for (int i = 0; i < other.count_; ++i)
            items_[i] = other.items_[i];
        count_ = other.count_;
    }

    int capacity_ = 0;
    int count_ = 0;
    T* items_ = nullptr;
    T defaultItem_{};
    bool fillNew_ = false;
};

#pragma once
// CFastArray8<T,N>: an array of 8-byte (or pointer) elements in zero-filled pages of N elements from an
// IAllocator (or the heap). Growth adds pages and copies only the page-pointer vector, so element
// addresses stay valid. The array keeps no element count: its owner does. Reads past the pages
// give the default value.

#include "BlockArithmetic.h"
#include "DPtrArray.h"
#include "MemoryExceptions.h"

#include <cstring>
#include <new>

template <typename T, int N>
class CFastArray8 {
    static_assert(sizeof(T) == 8 || sizeof(T) == sizeof(void*), "elements of 8 bytes, or pointers");
    static_assert(N > 0, "pages hold elements");

public:
    static const int64 kPageBytes = static_cast<int64>(N) * static_cast<int64>(sizeof(T));

    // One page at once; std::bad_alloc when the page or the page vector cannot be had.
    explicit CFastArray8(IAllocator* allocator = nullptr)
        : pages_(kInitialPageSlots, true, allocator), pageAllocator_(allocator)
    {
        if (!addPages(1))
            ThrowAllocationFailure(nullptr, N, static_cast<int64>(sizeof(T)));
    }
    virtual ~CFastArray8() { releasePages(); }
    CFastArray8(const CFastArray8&) = delete;
    CFastArray8& operator=(const CFastArray8&) = delete;

    // Adds n zero-filled pages; false when a page cannot be had (the pages added so far stay).
    // std::bad_alloc when the page vector cannot grow.
    bool addPages(int64 n)
    {
        if (n > 0) {
            pages_.reserve(AddSaturating(pages_.count(), AddSaturating(n, 1)));
            for (int64 i = 0; i < n; ++i) {
                T* page = static_cast<T*>(AllocateFrom(pageAllocator_, kPageBytes));
                if (!page) {
                    refresh();
                    return false;
                }
                std::memset(static_cast<void*>(page), 0, static_cast<size_t>(kPageBytes));
                pages_.append(page);
                capacity_ += N;
            }
        }
        refresh();
        return true;
    }

    // Pages for at least elements elements; false when a page cannot be had.
    bool reservePages(int64 elements) { return addPages(pagesFor(elements) - pageCount_); }
    // As reservePages; std::bad_alloc when a page cannot be had.
    void reservePagesOrThrow(int64 elements)
    {
        if (!reservePages(elements))
            ThrowAllocationFailure(nullptr, elements, static_cast<int64>(sizeof(T)));
    }

    // Starts again with pages for elements elements (pages held before are given back);
    // std::bad_alloc on failure.
    void init(int64 elements)
    {
        freePages();
        reservePagesOrThrow(elements);
    }

    // Stores value at index, adding pages as needed. RangeException for a negative index,
    // std::bad_alloc when a page cannot be had.
    void set(T value, int64 index)
    {
        if (index < 0)
            ThrowRangeException(nullptr, index, capacity_);
        reservePagesOrThrow(AddSaturating(index, 1));
        pageTable_[index / N][index % N] = value;
    }

    // The element at index; the default value past the pages or for a negative index.
    T get(int64 index) const
    {
        if (index < 0 || index / N >= pageCount_)
            return defaultValue_;
        return pageTable_[index / N][index % N];
    }

    int64 capacity() const { return capacity_; }
    int64 pageCount() const { return pageCount_; }
    T* const* pageTable() const { return pageTable_; }
    IAllocator* pageAllocator() const { return pageAllocator_; }

private:
    static const int64 kInitialPageSlots = 32;

    static int64 pagesFor(int64 elements) { return elements <= 0 ? 0 : (elements - 1) / N + 1; }

    void refresh()
    {
        pageTable_ = pages_.data();
        pageCount_ = pages_.count();
    }

    void freePages()
    {
        for (int64 i = 0; i < pages_.count(); ++i)
            FreeTo(pageAllocator_, pages_[i]);
        pages_.clear();
        capacity_ = 0;
        refresh();
    }

    void releasePages()
    {
        freePages();
        pages_.releaseStorage();
        refresh();
    }

    int64 capacity_ = 0;
    DPtrArray<T*> pages_;
    T** pageTable_ = nullptr;
    int64 pageCount_ = 0;
    T defaultValue_{};
    IAllocator* pageAllocator_;
};

#pragma once
// DPagedArray<T>: a growable array of constructed items that never moves an item once it exists.
// Items live in pages of pageSize default-constructed items; growth adds pages and copies only
// the page-pointer vector, so references to items stay valid. Strict access (at) reaches every
// slot of the pages and throws RangeException elsewhere; lenient access (get) gives the default
// item instead.

#include "DPtrArray.h"
#include "MemoryExceptions.h"

#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T>
class DPagedArray {
public:
    // A page size below 2 gives pages of about 8 KB (8192 / item size items, at least one),
    // one from 2 to 15 gives 16. Room for max(initialCapacity, 2) items at once; std::bad_alloc when
    // it cannot be had.
    DPagedArray(int initialCapacity, int pageSize)
        : pageSize_(normalPageSize(pageSize)), pages_(kInitialPageSlots, true)
    {
        reserve(initialCapacity);
    }
    ~DPagedArray() { freeAll(); }
    DPagedArray(const DPagedArray&) = delete;
    DPagedArray& operator=(const DPagedArray&) = delete;

    // Room for max(n, 2) items; std::bad_alloc when a page cannot be had (the pages added
    // before stay and the array stays usable).
    void reserve(int n)
    {
        if (n < 2)
            n = 2;
        if (capacity_ >= n)
            return;
        const int64 needed = (static_cast<int64>(n) - 1) / pageSize_ + 1;
        const int64 missing = needed - pages_.count();
        if (needed > INT_MAX / pageSize_ || !addPages(static_cast<int>(missing)))
            ThrowAllocationFailure(name_, missing * pageSize_, static_cast<int64>(sizeof(T)));
    }

    // Adds k pages one by one; false at the first page that cannot be had (the pages added so
    // far stay).
    bool addPages(int k)
    {
        bool complete = true;
        if (k > 0) {
            pages_.reserve(pages_.count() + k);
            try {
                for (int i = 0; i < k && complete; ++i) {
                    T* page = newPage();
                    if (page)
                        pages_.append(page);
                    else
                        complete = false;
                }
            } catch (...) { // an item constructor failed: keep the pages built so far
                refresh();
                throw;
            }
        }
        refresh();
        return complete;
    }

    // Copies item into a new last slot.
    void append(const T& item)
    {
        if (count_ == INT_MAX)
            ThrowAllocationFailure(name_, count_, static_cast<int64>(sizeof(T)));
        reserve(count_ + 1);
        T& slot = at(count_);
        slot = item;
        ++count_;
    }

    // The slot at index for 0 <= index < capacity (slots past count included); RangeException
    // (index, count) elsewhere.
    T& at(int index)
    {
        T* item = find(index);
        if (!item)
            ThrowRangeException(name_, index, count_);
        return *item;
    }

    // As at, but the default item for an index outside the pages.
    T& get(int index)
    {
        T* item = find(index);
        return item ? *item : defaultItem_;
    }

    // Destroys and frees every page; the array is then empty and grows again on demand.
    void freeAll()
    {
        for (int64 i = 0; i < pages_.count(); ++i) {
            deletePage(pages_[i]);
            pages_[i] = nullptr;
        }
        pages_.setCount(0);
        count_ = 0;
        capacity_ = 0;
        firstPage_ = nullptr;
    }

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    int pageSize() const { return pageSize_; }
    int64 pageCount() const { return pages_.count(); }
    const T& defaultItem() const { return defaultItem_; }
    // Zero-fills new pages after their items are built; only for items that zero bytes leave
    // valid.
    void setZeroNewPages(bool on) { zeroNewPages_ = on; }

private:
    static const int64 kInitialPageSlots = 32;

    static int normalPageSize(int pageSize)
    {
        if (pageSize < 2) {
            const int fitting = static_cast<int>(8192 / sizeof(T));
            return fitting > 0 ? fitting : 1;
        }
        return pageSize < 16 ? 16 : pageSize;
    }

    void refresh()
    {
        capacity_ = static_cast<int>(pages_.count()) * pageSize_;
        firstPage_ = pages_.count() > 0 ? pages_[0] : nullptr;
    }

    T* find(int index)
    {
        if (index < 0 || index >= capacity_)
            return nullptr;
        T* page = index < pageSize_ ? firstPage_ : *pages_.at(index / pageSize_);
        return page ? &page[index % pageSize_] : nullptr;
    }

    T* newPage()
    {
        T* page = new (std::nothrow) T[static_cast<size_t>(pageSize_)]();
        if (page && zeroNewPages_) {
            if constexpr (std::is_trivially_copyable<T>::value)
                std::memset(static_cast<void*>(page), 0, static_cast<size_t>(pageSize_) * sizeof(T));
        }
        return page;
    }

    static void deletePage(T* page) { delete[] page; }

    const char* name_ = nullptr;
    T* firstPage_ = nullptr;
    int capacity_ = 0;
    int pageSize_;
    int count_ = 0;
    DPtrArray<T*> pages_;
    bool zeroNewPages_ = false;
    T defaultItem_{};
};

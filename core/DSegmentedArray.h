#pragma once
// DSegmentedArray<T>: an array of small elements in segments of segmentSize elements from an
// IAllocator (or the heap). Growth adds segments and copies only the segment-pointer vector, so
// element addresses stay valid; the first segment is reached without the vector. With zeroFill
// new segments read as zeros and clear zeroes the elements; with zeroUsedOnly, clear and count
// changes zero exactly the elements they affect instead of whole segments. Elements that are not
// trivially copyable (records) are constructed with their segment and destroyed with it; the
// bytewise operations (zeroing, filling) are for plain elements only.

#include "BlockArithmetic.h"
#include "DPtrArray.h"
#include "MemoryExceptions.h"

#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T>
class DSegmentedArray {
    static constexpr bool kPlain = std::is_trivially_copyable<T>::value;

public:
    static const int kDefaultSegmentSize = 128;

    // Heap segments of 128 elements, the first one at once.
    DSegmentedArray() : DSegmentedArray(nullptr, kDefaultSegmentSize, kDefaultSegmentSize) {}

    // A segment size below 2 becomes 1024, one from 2 to 15 becomes 16. Room for
    // max(initialCapacity, 2) elements at once; allocator_bad_alloc or std::bad_alloc when it
    // cannot be had.
    DSegmentedArray(IAllocator* allocator, int64 initialCapacity, int segmentSize)
        : allocator_(allocator),
          segmentSize_(segmentSize < 2 ? 1024 : segmentSize < 16 ? 16 : segmentSize),
          segments_(kInitialSegmentSlots, true, allocator)
    {
        reserve(initialCapacity);
    }
    ~DSegmentedArray() { freeAll(); }
    DSegmentedArray(const DSegmentedArray&) = delete;
    DSegmentedArray& operator=(const DSegmentedArray&) = delete;

    // Room for max(n, 2) elements. A segment that cannot be had throws
    // allocator_bad_alloc(segmentSize), a segment vector that cannot grow std::bad_alloc; the
    // segments added before stay and the array stays usable.
    void reserve(int64 n)
    {
        if (n < 2)
            n = 2;
        if (capacity_ >= n)
            return;
        const int64 needed = (n - 1) / segmentSize_ + 1;
        if (n > INT_MAX || needed > INT_MAX / segmentSize_)
            ThrowAllocationFailure(name_, n, static_cast<int64>(sizeof(T)));
        segments_.reserve(needed);
        if (!addSegments(needed - segments_.count()))
            throw allocator_bad_alloc(static_cast<uint64>(segmentSize_));
    }

    // Adds k segments of constructed elements (none for k <= 0). false when a segment or the room
    // for its pointer cannot be had; the segments added before stay and the array stays usable.
    bool addSegments(int64 k)
    {
        if (k <= 0)
            return true;
        if (k > INT_MAX / segmentSize_ - segments_.count() || !segments_.tryReserve(segments_.count() + k))
            return false;
        const int64 segmentBytes = static_cast<int64>(segmentSize_) * static_cast<int64>(sizeof(T));
        for (int64 i = 0; i < k; ++i) {
            T* segment = static_cast<T*>(AllocateFrom(allocator_, segmentBytes));
            if (!segment)
                return false;
            if (allocator_ || zeroFill_)
                std::memset(static_cast<void*>(segment), 0, static_cast<size_t>(segmentBytes));
            if constexpr (!kPlain)
                constructSegment(segment);
            segments_.append(segment);
            capacity_ += segmentSize_;
            firstSegment_ = segments_[0];
        }
        return true;
    }

    // Stores value at index, growing the array and its count to reach it. RangeException for a
    // negative index.
    void setAt(T value, int index)
    {
        if (index < 0)
            ThrowRangeException(name_, index, count_);
        if (index < capacity_ && index < segmentSize_) {
            firstSegment_[index] = value;
        } else {
            reserve(static_cast<int64>(index) + 1);
            *slot(index) = value;
        }
        if (index >= count_) {
            if (zeroUsedOnly_)
                zeroRange(count_, index);
            count_ = index + 1;
        }
    }

    // RangeException for a negative n.
    void setCount(int64 n)
    {
        if (n < 0)
            ThrowRangeException(name_, n, count_);
        reserve(n);
        if (zeroUsedOnly_)
            zeroRange(n < count_ ? n : count_, n < count_ ? count_ : n);
        count_ = static_cast<int>(n);
    }

    // The element's address for 0 <= index < capacity, else RangeException (index, count).
    T* at(int index)
    {
        if (index >= 0 && index < segmentSize_ && index < capacity_)
            return &firstSegment_[index];
        T* segment = index >= 0 && index < capacity_ ? segmentFor(index) : nullptr;
        if (!segment)
            ThrowRangeException(name_, index, count_);
        return &segment[index % segmentSize_];
    }

    // The next element (count + 1), as growth left it: a fresh record in a new segment.
    T* appendNew()
    {
        if (count_ == INT_MAX)
            ThrowAllocationFailure(name_, count_, static_cast<int64>(sizeof(T)));
        reserve(static_cast<int64>(count_) + 1);
        return at(count_++);
    }

    void append(const T& item)
    {
        if (count_ == INT_MAX)
            ThrowAllocationFailure(name_, count_, static_cast<int64>(sizeof(T)));
        const T copy = item; // item may live in this array
        reserve(static_cast<int64>(count_) + 1);
        *at(count_++) = copy;
    }

    // The element at index, raising the count to index + 1 when it is below; RangeException for
    // a negative index.
    T* atOrExtend(int index)
    {
        if (index < 0)
            ThrowRangeException(name_, index, count_);
        if (index >= count_) {
            reserve(static_cast<int64>(index) + 1);
            if (zeroUsedOnly_)
                zeroRange(count_, index);
            count_ = index + 1;
        }
        return at(index);
    }

    // The element's address, or defaultItem's where no segment holds index. Never throws.
    T* itemOrDefault(int index)
    {
        if (index < 0)
            return &defaultItem_;
        if (index < segmentSize_ && firstSegment_)
            return &firstSegment_[index];
        T* segment = segmentFor(index);
        return segment ? &segment[index % segmentSize_] : &defaultItem_;
    }

    // With zeroFill: every segment zeroed whole (only the used elements with zeroUsedOnly).
    // Count 0.
    void clear()
    {
        if (zeroFill_) {
            if (zeroUsedOnly_)
                zeroRange(0, count_);
            else
                zeroAll();
        }
        count_ = 0;
    }

    // zeroFill on, default item 0, clear.
    void initZeroed()
    {
        zeroFill_ = true;
        defaultItem_ = T{};
        clear();
    }

    // With zeroFill: zeroes the elements from first up to, not including, last (bounds past the
    // capacity are lowered to it; missing segments are skipped).
    void zeroRange(int64 first, int64 last)
    {
        static_assert(kPlain, "only plain elements are zeroed bytewise");
        if (!zeroFill_ || first < 0 || first > last)
            return;
        if (last > capacity_)
            last = capacity_;
        for (int64 i = first; i < last;) {
            const int64 inSegment = i % segmentSize_;
            int64 run = segmentSize_ - inSegment;
            if (run > last - i)
                run = last - i;
            if (T* segment = segmentFor(i))
                std::memset(static_cast<void*>(segment + inSegment), 0, static_cast<size_t>(run) * sizeof(T));
            i += run;
        }
    }

    // Every segment filled whole with byte.
    void fillBytes(int byte)
    {
        static_assert(kPlain, "only plain elements are filled bytewise");
        for (int64 i = 0; i < segments_.count(); ++i) {
            if (segments_[i])
                std::memset(static_cast<void*>(segments_[i]), byte, static_cast<size_t>(segmentSize_) * sizeof(T));
        }
    }
    void zeroAll() { fillBytes(0); }

    // Gives every segment back; the array is then empty and keeps its segment vector.
    void freeSegments()
    {
        for (int64 i = 0; i < segments_.count(); ++i) {
            if constexpr (!kPlain)
                destroySegment(segments_[i]);
            FreeTo(allocator_, segments_[i]);
        }
        segments_.clear();
        count_ = 0;
        capacity_ = 0;
        firstSegment_ = nullptr;
    }

    // As freeSegments, and gives the segment vector's storage back.
    void freeAll()
    {
        freeSegments();
        segments_.releaseStorage();
    }

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    int segmentSize() const { return segmentSize_; }
    int64 segmentCount() const { return segments_.count(); }
    IAllocator* allocator() const { return allocator_; }
    bool zeroFill() const { return zeroFill_; }
    bool zeroUsedOnly() const { return zeroUsedOnly_; }
    void setZeroUsedOnly(bool on) { zeroUsedOnly_ = on; }
    const T& defaultItem() const { return defaultItem_; }

private:
    static const int64 kInitialSegmentSlots = 32;

    // Records of a new segment, each default-constructed; a throwing constructor leaves none.
    void constructSegment(T* segment)
    {
        int built = 0;
        try {
            for (; built < segmentSize_; ++built)
                new (&segment[built]) T();
        } catch (...) {
            for (int i = 0; i < built; ++i)
                segment[i].~T();
            FreeTo(allocator_, segment);
            throw;
        }
    }
    void destroySegment(T* segment)
    {
        if (!segment)
            return;
        for (int i = 0; i < segmentSize_; ++i)
            segment[i].~T();
    }

    T* segmentFor(int64 index) { return *segments_.itemOrDefault(index / segmentSize_); }
    // The slot of an index below the capacity.
    T* slot(int64 index) { return &segmentFor(index)[index % segmentSize_]; }

    IAllocator* allocator_;
    const char* name_ = nullptr;
    T* firstSegment_ = nullptr;
    int capacity_ = 0;
    int segmentSize_;
    int count_ = 0;
    DPtrArray<T*> segments_;
    bool zeroFill_ = false;
    bool zeroUsedOnly_ = false;
    T defaultItem_{};
};

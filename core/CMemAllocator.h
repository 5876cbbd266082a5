#pragma once
// CMemAllocator: the plain arena. Requests are served from 65488-byte standard blocks taken from
// the heap; a request of a block's size or more gets a dedicated block. Nothing is freed one by
// one: reset keeps the standard blocks for reuse (handed out again zero-filled, in the order
// first obtained) and frees the dedicated ones; clear and destruction free everything. Memory
// handed out must not be used after reset or clear.

#include "AllocatedBlockTable.h"
#include "ArenaCursor.h"
#include "DOwningPointer.h"

class CMemAllocator {
public:
    static const int64 kStandardBlockSize = 65488;

    CMemAllocator();
    // Called every time a standard block has been taken into use; does nothing here.
    virtual void checkReserve();
    virtual ~CMemAllocator();
    // Keeps the standard blocks for reuse, frees the dedicated ones, empties both cursors.
    virtual void reset();

    CMemAllocator(const CMemAllocator&) = delete;
    CMemAllocator& operator=(const CMemAllocator&) = delete;

    // size bytes, unaligned: consecutive requests are adjacent. A negative size throws
    // MemAllocatorInternal::allocation_exception before anything changes; std::bad_alloc when
    // no block can be had (earlier memory stays valid).
    char* allocate(int64 size);
    // As allocate, 8-byte aligned, from a standard block of its own.
    char* allocateAligned(int64 size);
    // A dedicated block of exactly size bytes; std::bad_alloc when it cannot be had.
    char* allocateLarge(int64 size);
    // Takes the next standard block into cursor; std::bad_alloc when none can be had.
    void newBlock(ArenaCursor& cursor);

    // A NUL-terminated copy of length bytes of text in arena (null text: empty; negative
    // length: measured). NumUtils::NullPointerException for a null arena.
    static char* copyString(CMemAllocator* arena, const char* text, int64 length);

    // Frees every block and empties both cursors.
    void clear();
    // As clear, and restores the standard block size.
    void init();
    // MemAllocatorInternal::allocation_exception for a negative size.
    static void checkSize(int64 size);

    int64 blockSize() const { return blockSize_; }
    uint64 totalBytes() const { return totalBytes_; }
    const ArenaCursor& cursor() const { return cursor_; }
    const ArenaCursor& alignedCursor() const { return alignedCursor_; }
    MemAllocatorInternal::CAllocatedBlockTable& blocks() { return blocks_; }
    MemAllocatorInternal::CAllocatedBlockTable* largeBlocks() const { return largeBlocks_.get(); }

private:
    int64 blockSize_ = kStandardBlockSize;
    uint64 totalBytes_ = 0;
    ArenaCursor cursor_;
    ArenaCursor alignedCursor_;
    MemAllocatorInternal::CAllocatedBlockTable blocks_;
    DOwningPointer<MemAllocatorInternal::CAllocatedBlockTable> largeBlocks_;
};

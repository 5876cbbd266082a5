#pragma once
// Arenas::CMemAllocator8: the arena with a parent allocator and 8-byte aligned requests. Like
// CMemAllocator it serves requests from standard blocks (of a size its owner chooses) and gives
// larger ones dedicated blocks; its standard blocks come from the parent (or the heap), and
// reset keeps them for reuse. Memory handed out must not be used after reset or clear.

#include "AllocatedBlockTable.h"
#include "ArenaCursor.h"
#include "DOwningPointer.h"

namespace Arenas {

class CMemAllocator8 {
public:
    // Standard blocks of blockSize data bytes from parent, or from the heap when it is null.
    CMemAllocator8(IAllocator* parent, int64 blockSize);
    // Recomputes reserveAvailable; called every time a standard block has been taken into use.
    virtual void checkReserve();
    virtual ~CMemAllocator8();
    // Keeps the standard blocks for reuse, frees the dedicated ones and their table, empties
    // both cursors; the reserve threshold stays.
    virtual void reset();
    // size bytes, 8-byte aligned. A negative size throws MemAllocator::allocation_exception
    // before anything changes; std::bad_alloc when no block can be had (a parent returning null
    // included); earlier memory stays valid.
    virtual char* allocate(int64 size);

    CMemAllocator8(const CMemAllocator8&) = delete;
    CMemAllocator8& operator=(const CMemAllocator8&) = delete;

    // As allocate, unaligned, from a standard block of its own: consecutive requests are
    // adjacent.
    char* allocateUnaligned(int64 size);
    // A NUL-terminated copy of length bytes of text (null text: empty; negative length:
    // measured), unaligned.
    char* copyString(const char* text, int64 length);
    // Takes the next standard block into cursor; std::bad_alloc when none can be had.
    void newBlock(ArenaCursor& cursor);
    // A dedicated block of exactly size bytes; a table created here after a reset takes its
    // blocks from the heap.
    char* allocateLarge(int64 size);

    // Bytes handed out from the standard blocks, without what is left in both cursors.
    int64 usedBytes() const;
    // Frees every block (tables kept), empties both cursors, clears the reserve threshold.
    void clear();
    // As clear, with new tables.
    void init();
    // MemAllocator::allocation_exception for a negative size.
    static void checkSize(int64 size);

    void setReserve(int64 threshold) { reserve_ = threshold; }
    int64 reserveThreshold() const { return reserve_; }
    bool reserveAvailable() const { return reserveAvailable_; }
    int64 blockSize() const { return blockSize_; }
    uint64 totalBytes() const { return totalBytes_; }
    IAllocator* parent() const { return parent_; }
    const ArenaCursor& cursor() const { return cursor_; }
    const ArenaCursor& alignedCursor() const { return alignedCursor_; }
    MemAllocator::CAllocatedBlockTable* blocks() const { return blocks_.get(); }
    MemAllocator::CAllocatedBlockTable* largeBlocks() const { return largeBlocks_.get(); }

private:
    bool reserveAvailable_ = false;
    int64 blockSize_;
    uint64 totalBytes_ = 0;
    int64 reserve_ = 0;
    ArenaCursor cursor_;
    ArenaCursor alignedCursor_;
    IAllocator* parent_;
    DOwningPointer<MemAllocator::CAllocatedBlockTable> blocks_;
    DOwningPointer<MemAllocator::CAllocatedBlockTable> largeBlocks_;
};

} // namespace Arenas

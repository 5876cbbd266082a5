#pragma once
// Tables of guarded arena blocks. Every block is one allocation of guardWidth bytes of value 1,
// the data area and guardWidth bytes of value 2; the guards are written each time the block is
// handed out and never read back. After rewind the blocks are handed out again, whole, in the
// order in which they were first obtained.

#include "Allocator.h"
#include "DPtrArray.h"

namespace MemAllocator {

class CAllocatedBlockTable {
public:
    // Blocks from the heap.
    CAllocatedBlockTable();
    // Blocks from parent, or from the heap when it is null.
    explicit CAllocatedBlockTable(IAllocator* parent);
    virtual ~CAllocatedBlockTable();
    CAllocatedBlockTable(const CAllocatedBlockTable&) = delete;
    CAllocatedBlockTable& operator=(const CAllocatedBlockTable&) = delete;

    // Gives every block back; counts, next and both totals become 0; the arrays keep their
    // storage.
    virtual void freeAll();
    // size bytes from the parent, else from the heap; null on failure. Blocks go back through
    // parentDeallocate of the same table.
    virtual void* parentAllocate(int64 size);
    virtual void parentDeallocate(void* block);

    // The data start of the next reusable block when it holds size bytes, else of a new block;
    // the data area reads as zeros. std::bad_alloc when no block can be had (negative or
    // overflowing sizes included); the table is then unchanged.
    char* allocate(int64 size);
    // Appends a new guarded block of size data bytes, neither zero-filled nor handed out; false
    // when the parent gives no block, std::bad_alloc when the tables cannot grow.
    bool addBlock(int64 size);
    // Makes every block reusable from the first.
    void rewind();

    // Writes the guards around size data bytes of block; returns the data start.
    char* writeGuards(char* block, int64 size) const;
    // As writeGuards, and zero-fills the data area.
    char* writeGuardsAndZero(char* block, int64 size) const;

    IAllocator* parent() const { return parent_; }
    int64 blockCount() const { return blockPointers_.count(); }
    // The data start of block i (null outside the table) and its data size (0 outside).
    char* blockData(int64 i) { return blockPointers_.isValidIndex(i) ? blockPointers_[i] + guardWidth_ : nullptr; }
    int64 blockSize(int64 i) { return *blockSizes_.at(i); }
    int nextIndex() const { return next_; }
    int64 allocatedBytes() const { return allocatedBytes_; }
    int64 handedOutBytes() const { return handedOutBytes_; }
    int guardWidth() const { return guardWidth_; }

private:
    // size + 2 x guardWidth, or -1 for a negative or overflowing size.
    int64 rawSize(int64 size) const;
    // Obtains and records a guarded block of size data bytes; null when the parent gives none.
    char* appendBlock(int64 size);

    IAllocator* parent_;
    DPtrArray<char*> blockPointers_;
    DPtrArray<int64> blockSizes_;
    int next_ = 0;
    int64 allocatedBytes_ = 0;
    int64 handedOutBytes_ = 0;
    int guardWidth_ = 8;
};

} // namespace MemAllocator

namespace MemAllocatorInternal {

// The block table of the plain arena: blocks from the heap.
class CAllocatedBlockTable : public MemAllocator::CAllocatedBlockTable {
public:
    CAllocatedBlockTable() : MemAllocator::CAllocatedBlockTable(nullptr) {}
    // Frees every block; the table is then empty.
    void clear() { freeAll(); }
};

} // namespace MemAllocatorInternal

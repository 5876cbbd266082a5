/*
 * Keeps parallel arrays of block pointers and data sizes, where index i describes one guarded
 * block obtained from the parent allocator. allocate hands out the block at next_ when its
 * recorded size is large enough; otherwise it appends a new block and moves next_ past the end.
 * For example, blocks [100, 10, 200] with next_ at 1 and a request of 50 append a fourth block and
 * leave blocks 1 and 2 unused until rewind. allocatedBytes_ sums the data sizes of all recorded
 * blocks, and handedOutBytes_ sums the requested sizes since the last rewind.
 */
#include "AllocatedBlockTable.h"

#include <cstring>
#include <limits>
#include <new>

namespace MemAllocator {

namespace {
const int64 kInitialSlots = 32;
const unsigned char kLeadingGuard = 1;
const unsigned char kTrailingGuard = 2;
} // namespace

CAllocatedBlockTable::CAllocatedBlockTable() : CAllocatedBlockTable(nullptr) {}

CAllocatedBlockTable::CAllocatedBlockTable(IAllocator* parent)
    : parent_(parent), blockPointers_(kInitialSlots, true), blockSizes_(kInitialSlots, true)
{
}

// A virtual call from the destructor runs this class's freeAll, not a derived override.
CAllocatedBlockTable::~CAllocatedBlockTable()
{
    freeAll();
}

void CAllocatedBlockTable::freeAll()
{
    for (int64 i = 0; i < blockPointers_.count(); ++i)
        parentDeallocate(blockPointers_[i]);
    blockPointers_.clear();
    blockSizes_.clear();
    next_ = 0;
    allocatedBytes_ = 0;
    handedOutBytes_ = 0;
}

void* CAllocatedBlockTable::parentAllocate(int64 size)
{
    return AllocateFrom(parent_, size);
}

void CAllocatedBlockTable::parentDeallocate(void* block)
{
    FreeTo(parent_, block);
}

int64 CAllocatedBlockTable::rawSize(int64 size) const
{
    // With guardWidth_ 8, size 100 needs 116 raw bytes; the bound keeps the addition from
    // overflowing.
    const int64 guards = 2 * static_cast<int64>(guardWidth_);
    if (size < 0 || size > std::numeric_limits<int64>::max() - guards)
        return -1;
    return size + guards;
}

char* CAllocatedBlockTable::writeGuards(char* block, int64 size) const
{
    std::memset(block, kLeadingGuard, static_cast<size_t>(guardWidth_));
    char* data = block + guardWidth_;
    std::memset(data + size, kTrailingGuard, static_cast<size_t>(guardWidth_));
    return data;
}

char* CAllocatedBlockTable::writeGuardsAndZero(char* block, int64 size) const
{
    char* data = writeGuards(block, size);
    std::memset(data, 0, static_cast<size_t>(size));
    return data;
}

char* CAllocatedBlockTable::appendBlock(int64 size)
{
    const int64 raw = rawSize(size);
    if (raw < 0)
        return nullptr;
    // Room in both arrays first, so that a block once obtained is always recorded.
    const int64 count = blockPointers_.count();
    blockPointers_.reserve(count + 1);
    blockSizes_.reserve(count + 1);
    char* block = static_cast<char*>(parentAllocate(raw));
    if (!block)
        return nullptr;
    blockPointers_.append(block);
    blockSizes_.append(size);
    allocatedBytes_ += size;
    return block;
}

char* CAllocatedBlockTable::allocate(int64 size)
{
    if (size < 0)
        throw std::bad_alloc();
    if (next_ < blockPointers_.count() && blockSizes_[next_] >= size) {
        const int64 recorded = blockSizes_[next_];
        char* block = blockPointers_[next_];
        ++next_;
        handedOutBytes_ += size;
        // The whole recorded size is zeroed and guarded, not only the requested size, so the
        // trailing guard sits at the block's recorded end.
        return writeGuardsAndZero(block, recorded);
    }
    char* block = appendBlock(size);
    if (!block)
        throw std::bad_alloc();
    handedOutBytes_ += size;
    next_ = static_cast<int>(blockPointers_.count());
    return writeGuardsAndZero(block, size);
}

bool CAllocatedBlockTable::addBlock(int64 size)
{
    char* block = appendBlock(size);
    if (!block)
        return false;
    // next_ is left as it is, so the added block is handed out only when allocate reaches it in
    // order.
    writeGuards(block, size);
    return true;
}

void CAllocatedBlockTable::rewind()
{
    next_ = 0;
    handedOutBytes_ = 0;
}

} // namespace MemAllocator

/*
 * Implements the arena with a parent: allocate goes through alignedCursor_ and allocateUnaligned
 * through cursor_, and ServeArenaRequest calls back newBlock or allocateLarge when a cursor cannot
 * serve. Standard blocks come from blocks_ and dedicated ones from largeBlocks_, both built by
 * init with parent_. After each new standard block, checkReserve compares the bytes used with
 * reserve_.
 */
#include "CMemAllocator8.h"

#include "MemoryExceptions.h"

namespace Arenas {

CMemAllocator8::CMemAllocator8(IAllocator* parent, int64 blockSize) : blockSize_(blockSize), parent_(parent)
{
    init();
}

CMemAllocator8::~CMemAllocator8()
{
    clear();
}

void CMemAllocator8::checkSize(int64 size)
{
    if (size < 0)
        throw MemAllocator::allocation_exception(size);
}

void CMemAllocator8::checkReserve()
{
    // True when one more standard block would reach the threshold: with reserve_ 200000,
    // blockSize_ 65536 and 140000 bytes used, 205536 >= 200000 gives true. A reserve_ of 0 keeps
    // it false.
    reserveAvailable_ = reserve_ != 0 && usedBytes() + blockSize_ >= reserve_;
}

char* CMemAllocator8::allocate(int64 size)
{
    checkSize(size);
    // Here allocate is the aligned request, the reverse of CMemAllocator.
    return ServeArenaRequest(*this, alignedCursor_, size, true);
}

char* CMemAllocator8::allocateUnaligned(int64 size)
{
    checkSize(size);
    return ServeArenaRequest(*this, cursor_, size, false);
}

char* CMemAllocator8::copyString(const char* text, int64 length)
{
    // Strings go through the unaligned cursor, so no pad bytes are spent between them.
    return CopyStringWith<MemAllocator::allocation_exception>(
        [this](int64 total) { return allocateUnaligned(total); }, text, length);
}

void CMemAllocator8::newBlock(ArenaCursor& cursor)
{
    char* block = blocks_->allocate(blockSize_);
    cursor.set(block, blockSize_);
    totalBytes_ += static_cast<uint64>(blockSize_);
    checkReserve();
}

char* CMemAllocator8::allocateLarge(int64 size)
{
    checkSize(size);
    // Unlike the table init builds, this one gets no parent_.
    if (largeBlocks_.isNull())
        largeBlocks_.set(new MemAllocator::CAllocatedBlockTable());
    char* block = largeBlocks_->allocate(size);
    totalBytes_ += static_cast<uint64>(size);
    return block;
}

int64 CMemAllocator8::usedBytes() const
{
    // Two handed-out blocks of 65536 bytes with 1000 and 500 bytes left in the cursors give 131072
    // - 1500 = 129572.
    return blocks_->handedOutBytes() - cursor_.left - alignedCursor_.left;
}

void CMemAllocator8::reset()
{
    blocks_->rewind();
    largeBlocks_.reset();
    cursor_.empty();
    alignedCursor_.empty();
    totalBytes_ = 0;
    reserveAvailable_ = false;
}

void CMemAllocator8::clear()
{
    totalBytes_ = 0;
    // Unlike reset, clear also drops the reserve threshold.
    reserve_ = 0;
    reserveAvailable_ = false;
    // The tables are still null when the constructor's init calls clear, hence both checks.
    if (!blocks_.isNull())
        blocks_->freeAll();
    if (!largeBlocks_.isNull())
        largeBlocks_->freeAll();
    cursor_.empty();
    alignedCursor_.empty();
}

void CMemAllocator8::init()
{
    clear();
    blocks_.set(new MemAllocator::CAllocatedBlockTable(parent_));
    largeBlocks_.set(new MemAllocator::CAllocatedBlockTable(parent_));
}

} // namespace Arenas

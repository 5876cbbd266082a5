/*
 * Implements the plain arena: allocate and allocateAligned check the size, then ServeArenaRequest
 * serves each from its own cursor, calling back into newBlock for a fresh standard block or
 * allocateLarge when a request of blockSize_ bytes or more does not fit. totalBytes_ counts every
 * block taken, standard or dedicated, and reset and clear set it back to 0.
 */
#include "CMemAllocator.h"

#include "MemoryExceptions.h"

CMemAllocator::CMemAllocator()
{
    init();
}

CMemAllocator::~CMemAllocator() = default;

void CMemAllocator::checkReserve() {}

void CMemAllocator::checkSize(int64 size)
{
    if (size < 0)
        throw MemAllocatorInternal::allocation_exception(size);
}

char* CMemAllocator::allocate(int64 size)
{
    checkSize(size);
    // Unaligned requests use cursor_ and aligned ones use alignedCursor_, so alignment padding
    // never falls between unaligned requests.
    return ServeArenaRequest(*this, cursor_, size, false);
}

char* CMemAllocator::allocateAligned(int64 size)
{
    checkSize(size);
    return ServeArenaRequest(*this, alignedCursor_, size, true);
}

char* CMemAllocator::allocateLarge(int64 size)
{
    checkSize(size);
    // The size is counted only after allocate returns, so a throwing allocate leaves totalBytes_
    // unchanged.
    char* block = largeBlocks_.getOrCreate()->allocate(size);
    totalBytes_ += static_cast<uint64>(size);
    return block;
}

void CMemAllocator::newBlock(ArenaCursor& cursor)
{
    char* block = blocks_.allocate(blockSize_);
    cursor.set(block, blockSize_);
    totalBytes_ += static_cast<uint64>(blockSize_);
    checkReserve();
}

char* CMemAllocator::copyString(CMemAllocator* arena, const char* text, int64 length)
{
    CMemAllocator* target = ThrowIfNull(&arena);
    return CopyStringWith<MemAllocatorInternal::allocation_exception>(
        [target](int64 total) { return target->allocate(total); }, text, length);
}

void CMemAllocator::reset()
{
    blocks_.rewind();
    largeBlocks_.reset();
    cursor_.empty();
    alignedCursor_.empty();
    // The kept standard blocks are no longer counted, so totalBytes_ counts only blocks taken
    // since the reset: one newBlock afterwards makes it 65488.
    totalBytes_ = 0;
}

void CMemAllocator::clear()
{
    blocks_.clear();
    if (!largeBlocks_.isNull())
        largeBlocks_->clear();
    cursor_.empty();
    alignedCursor_.empty();
    totalBytes_ = 0;
}

void CMemAllocator::init()
{
    clear();
    // Set after clear, so the next newBlock takes a block of 65488 bytes.
    blockSize_ = kStandardBlockSize;
}

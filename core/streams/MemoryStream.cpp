/*
 * A growable in-memory byte stream stored in fixed-size blocks. Block 0 is an inline array, and
 * later blocks come from the block client's suballocator. write first makes every block it will
 * touch, then copies across block boundaries. readAt copies from a position it advances, and
 * writeTo hands the used blocks to a CWriter in order. length_ is the furthest byte written, and
 * position_ is the cursor shared by read, write and seek.
 */
#include "MemoryStream.h"

#include "Writer.h"

#include <cstring>
#include <new>

CMemoryStream::CMemoryStream(IAllocator* parent) : blockClient_(parent)
{
    std::memset(firstBlock_, 0, sizeof(firstBlock_));
}

CMemoryStream::~CMemoryStream()
{
    clear();
}

int64 CMemoryStream::existingBlocks() const
{
    const BlockSource* source = blockClient_.suballocator();
    // The inline first block plus every block the suballocator holds.
    return 1 + (source ? source->blockCount() : 0);
}

void CMemoryStream::addBlock()
{
    if (!blockClient_.addBlock())
        throw std::bad_alloc();
}

char* CMemoryStream::blockAt(int i) const
{
    if (i == 0)
        return const_cast<char*>(firstBlock_);
    const BlockSource* source = blockClient_.suballocator();
    return i > 0 && source ? source->blockAt(i - 1) : nullptr;
}

int64 CMemoryStream::write(const void* data, int64 count)
{
    if (count < 0 || !data)
        return -1;
    if (count == 0)
        return 0;
    // Every block the write needs exists before a byte is copied, so a failure leaves the
    // stream as it was.
    const int64 lastBlock = (position_ + count - 1) / kBlockSize;
    while (existingBlocks() <= lastBlock)
        addBlock();
    const char* source = static_cast<const char*>(data);
    int64 remaining = count;
    while (remaining > 0) {
        char* block = blockAt(static_cast<int>(position_ / kBlockSize));
        if (!block)
            throw std::bad_alloc();
        const int64 offset = position_ % kBlockSize;
        const int64 n = MinOf(remaining, kBlockSize - offset);
        std::memcpy(block + offset, source, static_cast<size_t>(n));
        position_ += n;
        source += n;
        remaining -= n;
    }
    // Length only grows here; overwriting earlier bytes leaves it unchanged.
    if (length_ < position_)
        length_ = position_;
    return count;
}

int64 CMemoryStream::readAt(int64& position, void* data, int64 count)
{
    // A position equal to the length is allowed and reads 0 bytes.
    if (position < 0 || position > length_ || count < 0)
        return -1;
    int64 n = MinOf(count, length_ - position);
    char* target = static_cast<char*>(data);
    const int64 total = n;
    while (n > 0) {
        const char* block = blockAt(static_cast<int>(position / kBlockSize));
        // A missing block ends the copy early with the count copied so far.
        if (!block)
            return total - n;
        const int64 offset = position % kBlockSize;
        const int64 k = MinOf(n, kBlockSize - offset);
        std::memcpy(target, block + offset, static_cast<size_t>(k));
        target += k;
        position += k;
        n -= k;
    }
    return total;
}

int64 CMemoryStream::read(void* data, int64 count)
{
    return readAt(position_, data, count);
}

int32 CMemoryStream::seek(int64 position)
{
    if (position < 0 || position > length_)
        return -1;
    position_ = position;
    return 0;
}

int32 CMemoryStream::setLength(int64 newLength)
{
    // Only shrinks; the blocks stay allocated for later writes.
    if (newLength < 0 || newLength > length_)
        return -1;
    length_ = newLength;
    if (position_ > newLength)
        position_ = newLength;
    return 0;
}

void CMemoryStream::empty()
{
    // Unlike clear, keeps the blocks for reuse.
    length_ = 0;
    position_ = 0;
}

void CMemoryStream::clear()
{
    blockClient_.resetAllocator();
    length_ = 0;
    position_ = 0;
}

int32 CMemoryStream::blockCount() const
{
    // Blocks covering length_, rounded up, but no more than exist.
    const int64 used = (length_ + kBlockSize - 1) / kBlockSize;
    return static_cast<int32>(MinOf(used, existingBlocks()));
}

int64 CMemoryStream::blockLength(int i) const
{
    // Full blocks except the last; with a length of 2.5 blocks, block 2 has half a block.
    return MinOf(static_cast<int64>(kBlockSize), length_ - static_cast<int64>(i) * kBlockSize);
}

void CMemoryStream::writeTo(CWriter& writer) const
{
    for (int i = 0; i < blockCount(); ++i) {
        const int64 n = blockLength(i);
        // Blocks with no used bytes are skipped.
        if (n > 0)
            writer.write(blockAt(i), n);
    }
}

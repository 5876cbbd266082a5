#pragma once
// CMemoryStream: an in-memory byte stream in blocks of 512 bytes. The first block is part of the
// object; every further block comes from a block source that cuts them out of large chunks, so
// growing the stream never moves or copies the bytes already written. Blocks are kept until
// clear() or destruction, also when the stream is shortened.

#include "DStreamBase.h"
#include "MemoryStreamBlocks.h"
#include "Types.h"

class CWriter;

class CMemoryStream : public DStreamBase {
public:
    static const int kBlockSize = 512;
    typedef MemoryStreamSuballocator::BlocksForMemoryStream<kBlockSize> BlockSource;

    // Blocks beyond the first from parent (null: the heap).
    explicit CMemoryStream(IAllocator* parent = nullptr);
    ~CMemoryStream() override;
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    int64 getLength() override { return length_; }
    int64 getPosition() override { return position_; }
    // The bytes copied from the position (0 at the end).
    int64 read(void* data, int64 count) override;
    // count, or -1 for a negative count or null data. std::bad_alloc when a block cannot be had;
    // the stream is then as before the write.
    int64 write(const void* data, int64 count) override;
    // -1 outside 0..length.
    int32 seek(int64 position) override;
    // -1 when newLength is negative or above the length (the stream never grows this way).
    int32 setLength(int64 newLength) override;
    bool canWrite() override { return true; }
    bool canRead() override { return true; }
    bool canSeek() override { return true; }

    // As read, from an outside position that it advances.
    int64 readAt(int64& position, void* data, int64 count);
    // Length and position 0; the blocks stay for later writes.
    void empty();
    // Gives every block beyond the first back; length and position 0.
    void clear();
    // Blocks that hold data.
    int32 blockCount() const;
    // Used bytes of block i.
    int64 blockLength(int i) const;
    // Block i; null when it does not exist.
    char* blockAt(int i) const;
    // The content, block by block, through CWriter::write.
    void writeTo(CWriter& writer) const;

private:
    int64 existingBlocks() const;
    void addBlock();

    AllocatorClientRecursive<BlockSource> blockClient_;
    char firstBlock_[kBlockSize];
    int64 position_ = 0;
    int64 length_ = 0;
};

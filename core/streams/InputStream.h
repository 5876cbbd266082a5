#pragma once
// Readers over the engine's input-stream record. krvInputStreamReader wraps one record and calls
// its callbacks; CInputStreamBuffer is a CReader whose buffer is a window onto such a stream,
// refilled on demand, so every CReader operation reads whole streams piece by piece.

#include "Reader.h"
#include "krvInputStream.h"

#include <memory>

class krvInputStreamReader {
public:
    krvInputStreamReader();
    explicit krvInputStreamReader(const krvInputStream& source);
    virtual ~krvInputStreamReader();
    krvInputStreamReader(const krvInputStreamReader&) = delete;
    krvInputStreamReader& operator=(const krvInputStreamReader&) = delete;

    // Copies source in when it has its seek and read callbacks, else clears the record; the
    // position goes back to 0 either way.
    virtual void attach(const krvInputStream& source);
    // Fills the engine's document-information record; returns the 32-bit size.
    virtual uint32 getInfo(krvDocumentInfo& info);

    krvInputStream* getStream() { return &stream_; }
    const krvInputStream* getStream() const { return &stream_; }
    // The 64-bit size when positive, else the 32-bit size.
    int64 getSize() const;
    int64 getPosition() const { return position_; }
    // At most n bytes from the position (cut at the size): the read callback's result, 0 for
    // n <= 0, at the end or without a read callback. The position does not move.
    int32 read(void* buffer, int32 n);
    // A negative position is ignored.
    void seek(int64 position);
    // The progress callback's answer, else position * scale / size (scale for an empty stream).
    int64 getPermille(int32 scale);

protected:
    krvInputStream stream_;
    int64 position_ = 0;
};

class CInputStreamBuffer : public CReader {
public:
    static constexpr int kDefaultWindow = 2048;

    explicit CInputStreamBuffer(int bufferSize = 2048);
    CInputStreamBuffer(const krvInputStream* source, int bufferSize = 2048);
    // A 2048-byte window whose storage (2050 bytes) comes from allocator (null: the heap);
    // allocator_bad_alloc (2050) when it cannot be had.
    explicit CInputStreamBuffer(IAllocator* allocator);
    ~CInputStreamBuffer() override;

    // Copies the stream's record (the stream's owner must outlive the buffer) and rewinds. With
    // takeOwnership the stream's release callback runs when the buffer goes away.
    void attachStream(const krvInputStream* source, bool takeOwnership);
    void rewind() override;
    int64 getSize() override { return reader_.getSize(); }
    int64 getStreamSize() { return reader_.getSize(); }
    // The stream offset of the next byte.
    int64 getPosition() override;
    // False for p outside 0..stream size (or DFileException with throwOnBadSeek).
    bool seek(int64 p) override;
    bool readMore() override;
    int64 getPermille() override;
    virtual int64 getStreamPermille() { return reader_.getPermille(1000); }
    int64 callExtra(int64 a, int64 b);
    void setThrowOnBadSeek(bool on) { throwOnBadSeek_ = on; }
    bool endReached() const { return endReached_; }
    int64 windowStart() const { return windowStart_; }
    int64 windowLength() const { return windowLength_; }
    krvInputStreamReader& streamReader() { return reader_; }

private:
    int64 windowCapacity_;
    bool endReached_ = false;
    bool ownsStream_ = false;
    bool throwOnBadSeek_ = false;
    int64 nextOffset_ = 0;
    int64 windowStart_ = -1;
    int64 windowLength_ = -1;
    krvInputStreamReader reader_;
    int64 streamPermille_ = 0;
};

// Owns one CInputStreamBuffer at a time, made with its allocator.
class CInputStreamBufferHolder {
public:
    explicit CInputStreamBufferHolder(IAllocator* allocator = nullptr) : allocator_(allocator) {}

    // Deletes the held buffer and makes a new one (allocator_bad_alloc when its storage cannot
    // be had; the holder is then empty) attached to source without owning the stream.
    CInputStreamBuffer& attachNew(const krvInputStream* source);
    // Null before the first attachNew.
    CInputStreamBuffer* buffer() const { return buffer_.get(); }

private:
    IAllocator* allocator_;
    std::unique_ptr<CInputStreamBuffer> buffer_;
};

// Throws the file error for a seek outside a stream ("Invalid seek location p in file of size
// n"): DFileException on Windows.
[[noreturn]] void ThrowInvalidSeek(int64 position, int64 size);

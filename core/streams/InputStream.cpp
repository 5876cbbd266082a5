/*
 * Implements the reader over the engine's input-stream record and the windowed CReader built on
 * it. krvInputStreamReader keeps its own position, cuts reads at the stream size and forwards
 * seeks to whichever seek callback exists. CInputStreamBuffer fills CReader's data_ one window at
 * a time. seek reuses the current window when the target lies inside it, else drops the window and
 * calls readMore. readMore seeks the stream reader, reads up to one window and records where the
 * next window starts. After an empty read, endReached_ blocks refills until the next seek.
 */
#include "InputStream.h"

#include <cstring>

// ---- krvInputStreamReader ----

krvInputStreamReader::krvInputStreamReader()
{
    stream_.init();
}

krvInputStreamReader::krvInputStreamReader(const krvInputStream& source)
{
    stream_.init();
    attach(source);
}

krvInputStreamReader::~krvInputStreamReader() = default;

void krvInputStreamReader::attach(const krvInputStream& source)
{
    if (source.hasCallbacks())
        stream_.copyFrom(source, krvInputStream::kDefaultSize);
    else
        stream_.clear(krvInputStream::kDefaultSize);
    position_ = 0;
}

uint32 krvInputStreamReader::getInfo(krvDocumentInfo& info)
{
    CopyTextField(info.name, stream_.name, sizeof(info.name));
    // The display name falls back to the plain name when the record has none.
    CopyTextField(info.displayName, stream_.displayName ? stream_.displayName : stream_.name, sizeof(info.displayName));
    const int64 size = getSize();
    // A size that needs more than 31 bits reports 0 here; for 3 GiB size32 is 0 while size64 keeps
    // the full value.
    info.size32 = (size >= 0 && size <= 0x7FFFFFFF) ? static_cast<int32>(size) : 0;
    info.modified = stream_.modified;
    info.created = stream_.created;
    info.flag = 0;
    info.size64 = size;
    return static_cast<uint32>(info.size32);
}

int64 krvInputStreamReader::getSize() const
{
    // A size64 of zero or less means the record only carries a 32-bit size.
    return stream_.size64 > 0 ? stream_.size64 : stream_.size32;
}

int32 krvInputStreamReader::read(void* buffer, int32 n)
{
    const int64 size = getSize();
    if (n <= 0 || position_ >= size || !stream_.readCallback)
        return 0;
    // Cut at the end: size 100, position 90, n 20 asks the callback for 10 bytes.
    if (n > size - position_)
        n = static_cast<int32>(size - position_);
    return stream_.readCallback(stream_.userData, buffer, n);
}

void krvInputStreamReader::seek(int64 position)
{
    if (position < 0)
        return;
    position_ = position;
    // The 64-bit callback is preferred; the 32-bit one receives the position truncated to int32.
    if (stream_.seek64Callback)
        stream_.seek64Callback(stream_.userData, position);
    else if (stream_.seekCallback)
        stream_.seekCallback(stream_.userData, static_cast<int32>(position));
}

int64 krvInputStreamReader::getPermille(int32 scale)
{
    if (stream_.progressCallback)
        return stream_.progressCallback(stream_.userData, scale);
    const int64 size = getSize();
    // An empty or unknown size reports the whole scale, i.e. done.
    if (size <= 0)
        return scale;
    return Scale(position_, size, scale);
}

// ---- CInputStreamBuffer ----

CInputStreamBuffer::CInputStreamBuffer(int bufferSize)
    : CReader(bufferSize > 0 ? bufferSize : 0), windowCapacity_(bufferSize > 0 ? bufferSize : capacity_)
{
}

CInputStreamBuffer::CInputStreamBuffer(const krvInputStream* source, int bufferSize) : CInputStreamBuffer(bufferSize)
{
    attachStream(source, false);
}

CInputStreamBuffer::CInputStreamBuffer(IAllocator* allocator)
    : CReader(kDefaultWindow, allocator), windowCapacity_(kDefaultWindow)
{
}

CInputStreamBuffer::~CInputStreamBuffer()
{
    krvInputStream* stream = reader_.getStream();
    // The release callback runs only for a stream attached with takeOwnership.
    if (ownsStream_ && stream->releaseCallback)
        stream->releaseCallback(stream->userData);
}

void CInputStreamBuffer::attachStream(const krvInputStream* source, bool takeOwnership)
{
    ownsStream_ = takeOwnership;
    if (source) {
        reader_.attach(*source);
    } else {
        // A null source attaches a freshly initialised record in place of the previous one.
        krvInputStream empty;
        empty.init();
        reader_.attach(empty);
    }
    rewind();
}

void CInputStreamBuffer::rewind()
{
    // -1 marks that no window is loaded, so seek cannot reuse stale data and getPosition reports
    // 0.
    windowStart_ = -1;
    windowLength_ = -1;
    streamPermille_ = 0;
    seek(0);
}

int64 CInputStreamBuffer::getPosition()
{
    return windowStart_ >= 0 ? windowStart_ + position_ : 0;
}

bool CInputStreamBuffer::seek(int64 p)
{
    const int64 size = reader_.getSize();
    // p equal to the size is allowed and positions at the end.
    if (p < 0 || p > size) {
        if (throwOnBadSeek_)
            ThrowInvalidSeek(p, size);
        return false;
    }
    endReached_ = false;
    // Reuse the loaded window without a read: windowStart 2048, windowLength 2048 and p 3000 give
    // position_ 952.
    if (windowStart_ >= 0 && p >= windowStart_ && p < windowStart_ + windowLength_) {
        position_ = p - windowStart_;
        return true;
    }
    reset();
    nextOffset_ = p;
    readMore();
    return true;
}

bool CInputStreamBuffer::readMore()
{
    if (endReached_)
        return false;
    position_ = 0;
    size_ = 0;
    // The window starts at nextOffset even when nothing is read, so getPosition stays at the
    // requested offset.
    windowStart_ = nextOffset_;
    windowLength_ = 0;
    const int64 streamSize = reader_.getSize();
    if (nextOffset_ >= streamSize)
        return false;
    // The smallest of the window size, the buffer's capacity and the bytes left; capacity 2048,
    // size 5000 and nextOffset 4096 give 904.
    const int64 n = MinOf(MinOf(windowCapacity_, capacity_), streamSize - nextOffset_);
    if (n <= 0)
        return false;
    reader_.seek(nextOffset_);
    const int32 got = reader_.read(data_, static_cast<int32>(n));
    // A callback that claims more than it was asked for is not believed.
    size_ = got > 0 ? MinOf(static_cast<int64>(got), n) : 0;
    streamPermille_ = reader_.getPermille(1000);
    windowLength_ = size_;
    if (size_ <= 0) {
        endReached_ = true;
        return false;
    }
    // reader_.read leaves the reader's position unchanged, so the next window starts at that
    // position plus the bytes just read.
    nextOffset_ = reader_.getPosition() + size_;
    return true;
}

int64 CInputStreamBuffer::getPermille()
{
    // Progress of the next byte over the whole stream on a 0..1000 scale, independent of any
    // progress callback.
    return Scale(getPosition(), reader_.getSize(), 1000);
}

int64 CInputStreamBuffer::callExtra(int64 a, int64 b)
{
    krvInputStream* stream = reader_.getStream();
    // 0 when the stream has no extra callback.
    return stream->extraCallback ? stream->extraCallback(stream->userData, a, b) : 0;
}

CInputStreamBuffer& CInputStreamBufferHolder::attachNew(const krvInputStream* source)
{
    // The old buffer is deleted before the new one is made; if that allocation throws, the holder
    // stays empty.
    buffer_.reset();
    buffer_.reset(new CInputStreamBuffer(allocator_));
    buffer_->attachStream(source, false);
    return *buffer_;
}

#pragma once
// The library's abstract byte stream: a file (DFile) or a block of memory.

#include "Types.h"

class DStreamBase {
public:
    virtual ~DStreamBase();
    virtual int64 getLength() = 0;
    virtual int64 getPosition() = 0;
    // Bytes read or written, -1 on failure.
    virtual int64 read(void* data, int64 size) = 0;
    virtual int64 write(const void* data, int64 size) = 0;
    // 0, or -1 when the position cannot be set.
    virtual int32 seek(int64 position) = 0;
    virtual int32 setLength(int64 length) = 0;
    virtual bool canWrite() = 0;
    virtual bool canRead() = 0;
    virtual bool canSeek() = 0;
};

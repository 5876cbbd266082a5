/*
 * Feeds an in-memory byte string to code that reads through a krvInputStreamReader. Its stream
 * record's callbacks reach this object through userData, and each read counts the bytes it hands
 * over.
 */
#pragma once
// An engine input-stream record over bytes in memory, for reader tests.

#include "InputStream.h"

#include <algorithm>
#include <cstring>
#include <string>

class BytesSource : public krvInputStreamReader {
public:
    explicit BytesSource(std::string bytes) : bytes_(std::move(bytes))
    {
        stream_.userData = this;
        stream_.readCallback = [](void* user, void* buffer, int32 n) -> int32 {
            BytesSource* self = static_cast<BytesSource*>(user);
            const int64 size = static_cast<int64>(self->bytes_.size());
            // Clamped to the bytes left after position_, and to 0 past the end: with 10 bytes,
            // position_ 8 and n 4, 2 bytes are copied.
            const int64 k = std::max<int64>(0, std::min<int64>(n, size - self->position_));
            if (k > 0)
                std::memcpy(buffer, self->bytes_.data() + self->position_, static_cast<size_t>(k));
            self->bytesRead_ += k;
            return static_cast<int32>(k);
        };
        stream_.seekCallback = [](void* user, int32 p) { static_cast<BytesSource*>(user)->position_ = p; };
        stream_.seek64Callback = [](void* user, int64 p) { static_cast<BytesSource*>(user)->position_ = p; };
        stream_.setSize(static_cast<int64>(bytes_.size()));
    }

    // Bytes handed to the reader so far.
    int64 bytesRead() const { return bytesRead_; }

private:
    std::string bytes_;
    int64 bytesRead_ = 0;
};

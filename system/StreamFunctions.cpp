/*
 * Reads a stream from its start into a string under a size cap, zeroes memory when given a
 * non-null pointer and a non-zero size, and formats into a buffer with a character limit.
 */
#include "StreamFunctions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int32 ReadStreamToString(DStreamBase& stream, DString& out, int64 maxLength)
{
    int64 n = stream.getLength();
    if (maxLength >= 0 && maxLength < n)
        n = maxLength;
    // The cap is applied before the 1 GiB test, so maxLength 100 on a 2 GiB stream reads 100
    // bytes.
    if (n >= 0x40000000LL || n < 0 || !out.tryReserve(n))
        return -1;
    stream.seek(0);
    const int64 got = n > 0 ? stream.read(out.data(), n) : 0;
    if (got != n) {
        out.clear();
        return -1;
    }
    out.setLength(n);
    return 0;
}

void ClearBytes(void* data, size_t size)
{
    if (data && size > 0)
        std::memset(data, 0, size);
}

int32 SafeSprintf(char* buffer, size_t size, size_t count, const char* format, ...)
{
    if (!buffer || size == 0)
        return -1;
    // Example: count 10 and size 64 give room 11, so at most 10 characters and the NUL are
    // written.
    const size_t room = count + 1 < size ? count + 1 : size;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, room, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= room) {
        buffer[room - 1] = 0;
        return -1;
    }
    return n;
}

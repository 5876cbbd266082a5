/*
 * Portable versions: the seek error is thrown as std::runtime_error with the message, and an
 * address counts as callable only when it is non-null.
 */
#include "InputStream.h"

#include "DString.h"

#include <stdexcept>

void ThrowInvalidSeek(int64 position, int64 size)
{
    DString text("Invalid seek location ");
    text.append(static_cast<long long>(position));
    text.append(" in file of size ");
    text.append(static_cast<long long>(size));
    throw std::runtime_error(text.str());
}

bool IsCallableAddress(const void* address)
{
    return address != nullptr;
}

/*
 * Windows versions: the seek error is thrown as a DFileException carrying position, size and
 * message, and an address counts as callable only when it is non-null and IsBadCodePtr does not
 * reject it.
 */
#include "InputStream.h"

#include "DFile.h"
#include "DString.h"

#include <windows.h>

void ThrowInvalidSeek(int64 position, int64 size)
{
    DString text("Invalid seek location ");
    text.append(static_cast<long long>(position));
    text.append(" in file of size ");
    text.append(static_cast<long long>(size));
    DFileException e;
    e.position = position;
    e.length = size;
    e.setMessage(text.str());
    throw e;
}

bool IsCallableAddress(const void* address)
{
    return address != nullptr && !IsBadCodePtr(reinterpret_cast<FARPROC>(const_cast<void*>(address)));
}

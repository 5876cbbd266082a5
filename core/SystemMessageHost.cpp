/*
 * Reads errno as the last error and strerror's text as its message.
 */
#include "SystemMessage.h"

#include "DString.h"

#include <cerrno>
#include <cstring>

uint32 LastSystemError()
{
    return static_cast<uint32>(errno);
}

bool GetSystemMessage(uint32 code, DString& out)
{
    out.clear();
    out = std::strerror(static_cast<int>(code));
    return out.length() > 0;
}

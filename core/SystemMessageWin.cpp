/*
 * Asks Windows for the thread's last error and formats the system's UTF-16 message for a code into
 * UTF-8.
 */
#include "SystemMessage.h"

#include "DString.h"

#include <windows.h>

uint32 LastSystemError()
{
    return GetLastError();
}

bool GetSystemMessage(uint32 code, DString& out)
{
    out.clear();
    wchar_t text[1024];
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, 1024, nullptr);
    // FormatMessageW returns 0 when it finds or writes no text.
    if (n == 0)
        return false;
    out.assignWide(text, n);
    return true;
}

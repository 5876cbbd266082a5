#include "SetupNames.h"

#include "PathFunctions.h"
#include "TextCompare.h"

#include <cstddef>

namespace {

// A path component that the system takes for a device ("nul", "CON.txt", "com1 .log", "LPT\u00b9",
// "conin$"): its part before the first '.', without trailing blanks, names one.
bool IsDeviceComponent(const wchar_t* part, ptrdiff_t length)
{
    ptrdiff_t end = 0;
    while (end < length && part[end] != L'.')
        ++end;
    while (end > 0 && part[end - 1] == L' ')
        --end;
    if (end < 3 || end > 7)
        return false;
    char base[8] = {};
    for (ptrdiff_t i = 0; i < end; ++i) {
        const wchar_t c = part[i];
        // The system also reads the superscript digits one to three as port numbers.
        base[i] = c == 0xB9 ? '1' : c == 0xB2 ? '2' : c == 0xB3 ? '3' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    return IsReservedDeviceName(base) || CompareNoCase(base, "CONIN$") == 0 || CompareNoCase(base, "CONOUT$") == 0;
}

} // namespace

bool IsContainedName(const wchar_t* name)
{
    if (!name)
        return false;
    while (*name == L'/' || *name == L'\\')
        ++name; // a leading separator is only the join's separator
    if (!*name)
        return false;
    if (name[0] && name[1] == L':')
        return false;
    const wchar_t* part = name;
    for (const wchar_t* p = name;; ++p) {
        if (*p == L'/' || *p == L'\\' || *p == 0) {
            const ptrdiff_t length = p - part;
            if ((length == 2 && part[0] == L'.' && part[1] == L'.') || IsDeviceComponent(part, length))
                return false;
            if (*p == 0)
                break;
            part = p + 1;
        } else if (*p == L':' || *p == L'?' || *p == L'*') {
            return false; // streams, devices and wildcards
        }
    }
    return true;
}

#pragma once
// The registry calls whose sizes Windows decides. Each grows its buffers to the size Windows
// asks for (ERROR_MORE_DATA) and asks again, so no name or value is ever cut short.

#include "DWString.h"
#include "DWStringList.h"
#include "Types.h"

#include <vector>

#include <windows.h>

// A value as the registry holds it: its type and its bytes, nothing added.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<uint8> bytes;

    // The data read as text: the full UTF-16 units up to the first NUL, or all of them when the
    // data has no NUL; an odd last byte is not part of any unit and is dropped.
    void getText(DWString& text) const;
    // The data read as a multi-string: its items up to the first empty one, the last item
    // taken whole when the data lacks its closing NULs.
    void getItems(DWStringList& items) const;
    // The first 4 bytes as a number, missing bytes as 0.
    uint32 getDword() const;

private:
    // The full units of the data and two NUL units after them.
    std::vector<wchar_t> unitsWithNuls() const;
};

// RegQueryValueExW of the whole value; the call's result (value unchanged unless 0).
LONG QueryRegistryValue(HKEY key, const wchar_t* name, RegistryValue& value);
// RegEnumKeyExW of the subkey at index; the call's result (name unchanged unless 0).
LONG EnumRegistrySubkey(HKEY key, DWORD index, DWString& name);
// RegEnumValueW of the value at index; the call's result (name and value unchanged unless 0).
LONG EnumRegistryValue(HKEY key, DWORD index, DWString& name, RegistryValue& value);

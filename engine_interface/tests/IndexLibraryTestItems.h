#pragma once
// Items and text conversions shared by the index library tests.

#include "DString.h"
#include "DWString.h"
#include "IndexLibraryItem.h"

#include <string>

inline IndexLibraryItem Item(const wchar_t* name, const wchar_t* path)
{
    IndexLibraryItem item;
    item.IndexName.assign(name);
    item.IndexPath.assign(path);
    return item;
}

inline std::string Utf8(const DWString& text)
{
    return DString(text.str()).str();
}

inline DWString Wide(const std::string& text)
{
    return DWString(text.c_str());
}

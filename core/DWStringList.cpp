// DWStringList: construction, UTF-8 input, numbers and pairs.
#include "DWStringList.h"

#include "DString.h"
#include "TextCompare.h"
#include "TextEncodings.h"

// The start-block rule turns 1024 units into 2048: GrowCapacity(128, 1024) gives 1024, and the
// band rule raises that to 2048.
DWStringList::DWStringList() : MultiStringList<wchar_t>(1024, 32) {}

DWStringList::DWStringList(ptrdiff_t units) : MultiStringList<wchar_t>(units, 32) {}

DWStringList::DWStringList(const wchar_t* block) : DWStringList()
{
    assignMultiString(block, -1);
}

void DWStringList::append(const char* utf8)
{
    if (!utf8) {
        // In the base append, NormalizeItem turns a null pointer into a single blank item.
        append(static_cast<const wchar_t*>(nullptr), -1);
        return;
    }
    DWString wide;
    // A negative length makes assign read up to the NUL, and bytes above 0x7F are taken as UTF-8.
    wide.assign(utf8, -1);
    append(wide.str(), wide.length());
}

void DWStringList::appendPair(const wchar_t* name, const wchar_t* value)
{
    if (IsBlank(name) || IsBlank(value))
        return;
    append(name, -1);
    append(value, -1);
}

void DWStringList::appendPair(const char* name, const char* value)
{
    if (IsBlank(name) || IsBlank(value))
        return;
    append(name);
    append(value);
}

int32 DWStringList::itemAsInt(int index) const
{
    const wchar_t* text = item(index);
    if (IsBlank(text))
        return -1;
    // The buffer is 20 bytes, so at most 19 characters and the NUL reach DString's number parsing.
    char narrow[20];
    CopyWideToNarrow(narrow, text, sizeof narrow);
    return DString(narrow, -1, true, false).toInt();
}

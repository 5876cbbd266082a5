// DStringList: construction, numbers and pair access.
#include "DStringList.h"

#include "NumberFormat.h"
#include "TextCompare.h"

namespace {

// name without a leading "**".
const char* SkipPairMark(const char* name)
{
    // name[1] is read only after name[0] has been found to be '*', so a one-char name is never
    // read past its end.
    return name[0] == '*' && name[1] == '*' ? name + 2 : name;
}

} // namespace

DStringList::DStringList() : MultiStringList<char>(1024, 32) {}

DStringList::DStringList(const char* block) : DStringList()
{
    assignMultiString(block, -1);
}

DStringList::DStringList(ptrdiff_t blockSize, int slots) : MultiStringList<char>(blockSize, slots) {}

void DStringList::appendInt(int value)
{
    char digits[64];
    FormatInt(value, digits, sizeof digits, 10);
    // The integer is stored as decimal text.
    append(digits, -1);
}

void DStringList::appendPair(const char* name, const char* value)
{
    // A pair with a blank name or value is dropped as a whole, which keeps names at even indexes
    // and values at odd ones.
    if (IsBlank(name) || IsBlank(value))
        return;
    append(name, -1);
    append(value, -1);
}

int32 DStringList::itemAsInt(int index) const
{
    const char* text = item(index);
    // A blank item gives -1, the same as a missing one.
    if (IsBlank(text))
        return -1;
    // Read in place: the wrapper only looks at the caller's text.
    return DString(const_cast<char*>(text), -1, true, false).toInt();
}

int32 DStringList::findPairName(const char* name) const
{
    const char* wanted = SkipPairMark(name ? name : "");
    // Only even indexes, the names, are compared. Case is ignored and a leading "**" is skipped on
    // both sides, so "**Key" finds "key".
    for (int32 i = 0; i < count(); i += 2) {
        if (CompareNoCase(SkipPairMark(item(i)), wanted) == 0)
            return i;
    }
    return -1;
}

bool DStringList::getPairValue(const char* name, DString& value) const
{
    const int32 index = findPairName(name);
    // A name at the last index has no value after it, so it counts as not found.
    if (index < 0 || index + 1 >= count())
        return false;
    value = item(index + 1);
    return true;
}

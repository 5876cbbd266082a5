// DStringPairList: pairs kept as alternating items of a DStringList.
#include "DStringPairList.h"

#include "TextCompare.h"

DStringPairList::DStringPairList(const DStringPairList& other)
{
    // The pair count is recomputed from the copied items, not copied.
    items_ = other.items_;
    rebuild();
}

DStringPairList& DStringPairList::operator=(const DStringPairList& other)
{
    if (this != &other) {
        items_ = other.items_;
        rebuild();
    }
    return *this;
}

void DStringPairList::add(const char* name, const char* value, ptrdiff_t valueLength, bool rebuildPairs)
{
    // The name is always taken up to its NUL; only the value honours valueLength.
    items_.append(name, -1);
    items_.append(value, valueLength);
    // With rebuildPairs false, pairCount_ stays behind, and find, value and nameAt ignore the new
    // pairs until rebuild is called.
    if (rebuildPairs)
        rebuild();
}

void DStringPairList::rebuild()
{
    // Five items give two pairs; the fifth item is never read as a name.
    pairCount_ = items_.count() / 2;
}

void DStringPairList::load(const char* block, ptrdiff_t length)
{
    items_.assignMultiString(block, length);
    rebuild();
}

void DStringPairList::clear()
{
    items_.clear();
    pairCount_ = 0;
}

int32 DStringPairList::find(const char* name, int nth) const
{
    for (int32 j = 0; j < pairCount_; ++j) {
        // nth is counted down only on a match, so nth 1 returns the second pair of that name. A
        // negative nth never reaches 0 and gives -1.
        if (CompareNoCase(items_.item(2 * j), name) == 0 && nth-- == 0)
            return j;
    }
    return -1;
}

const char* DStringPairList::value(const char* name, int nth) const
{
    const int32 j = find(name, nth);
    return j < 0 ? nullptr : valueAt(j);
}

void DStringPairList::appendValues(const char* name, DString& out) const
{
    for (int32 j = 0; j < pairCount_; ++j) {
        if (CompareNoCase(items_.item(2 * j), name) == 0) {
            out.append(items_.item(2 * j + 1));
            // Every value, the last one included, is followed by the blank.
            out.append(' ');
        }
    }
}

void DStringPairList::collectValues(const char* name, DStringList& out) const
{
    for (int32 j = 0; j < pairCount_; ++j) {
        if (CompareNoCase(items_.item(2 * j), name) == 0)
            out.append(items_.item(2 * j + 1), -1);
    }
}

int32 DStringPairList::countName(const char* name) const
{
    int32 n = 0;
    for (int32 j = 0; j < pairCount_; ++j) {
        if (CompareNoCase(items_.item(2 * j), name) == 0)
            ++n;
    }
    return n;
}

void DStringPairList::remove(const char* name)
{
    const int32 j = find(name, 0);
    if (j < 0)
        return;
    // After the name is removed, the value moves into index 2*j, so the same index is removed
    // twice.
    items_.removeAt(2 * j);
    items_.removeAt(2 * j);
    rebuild();
}

void DStringPairList::set(const char* name, const char* value, ptrdiff_t valueLength)
{
    // Only the first pair of that name is replaced. Later pairs with the same name stay, and the
    // new pair goes to the end, not to the old position.
    remove(name);
    add(name, value, valueLength, true);
}

const char* DStringPairList::nameAt(int index) const
{
    return index >= 0 && index < pairCount_ ? items_.item(2 * index) : nullptr;
}

const char* DStringPairList::valueAt(int index) const
{
    return index >= 0 && index < pairCount_ ? items_.item(2 * index + 1) : nullptr;
}

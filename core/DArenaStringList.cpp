/*
 * Keeps arena copies of added strings and their pointers in a segmented list; clear empties the
 * list, then resets the arena.
 */
#include "DArenaStringList.h"

DArenaStringList::DArenaStringList() : arena_(nullptr, kArenaBlockSize)
{
    // Zero-filled, so cleared slots read as null.
    strings_.initZeroed();
}

DArenaStringList::~DArenaStringList() = default;

const char* DArenaStringList::add(const char* text)
{
    const char* copy = arena_.copyString(text, -1);
    strings_.reserve(static_cast<int64>(strings_.count()) + 1);
    strings_.append(copy);
    return copy;
}

void DArenaStringList::clear()
{
    strings_.clear();
    arena_.reset();
}

const char* DArenaStringList::get(int index)
{
    if (index < 0 || index >= strings_.count())
        return nullptr;
    return *strings_.itemOrDefault(index);
}

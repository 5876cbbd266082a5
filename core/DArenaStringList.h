#pragma once
// DArenaStringList: an ordered list of string copies kept in an arena; emptied at once by
// resetting the arena.

#include "CMemAllocator8.h"
#include "DSegmentedArray.h"

class DArenaStringList {
public:
    static const int64 kArenaBlockSize = 65488;

    DArenaStringList();
    ~DArenaStringList();
    DArenaStringList(const DArenaStringList&) = delete;
    DArenaStringList& operator=(const DArenaStringList&) = delete;

    // Appends a copy of text (null: the empty text) and returns it; on failure (the arena's or
    // the list's exceptions) the list is unchanged.
    const char* add(const char* text);
    // Empties the list; its arena blocks are reused.
    void clear();
    // The copy at index; null outside 0..count-1.
    const char* get(int index);

    int count() const { return strings_.count(); }
    const Arenas::CMemAllocator8& arena() const { return arena_; }

private:
    Arenas::CMemAllocator8 arena_;
    DSegmentedArray<const char*> strings_;
};

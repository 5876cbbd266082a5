#pragma once
// MultiStringList<Char>: the storage and item operations shared by DStringList (char, UTF-8) and
// DWStringList (wchar_t, UTF-16 units).
//
// All items lie in one multi-string block: each item closed by a NUL, one more NUL closing the
// list (the form of REG_MULTI_SZ values and environment blocks). An empty list is two NULs with
// textBlockLength() 1. An item pointer table indexes the block. An empty item would end the list,
// so an empty or null text is stored as a single blank.
//
// Item pointers stay valid until the next change of the list. The block grows by GrowCapacity
// (allocator_bad_alloc when it cannot), the table by the DPtrArray rule (std::bad_alloc).

#include "AllocatorClientForVector.h"
#include "BlockArithmetic.h"
#include "DPtrArray.h"
#include "Types.h"

#include <cstddef>

template <typename Char>
class MultiStringList {
public:
    // An empty list with a block of at least blockUnits units (never below 128; a request above
    // 128 is raised by the growth rule) and max(slots, 1) table slots.
    MultiStringList(int64 blockUnits, int64 slots);
    MultiStringList(const MultiStringList& other);
    MultiStringList& operator=(const MultiStringList& other);
    ~MultiStringList() = default;

    // ---- Filling and emptying ----
    // One item of length units (length < 0: up to the NUL; the caller guarantees no NUL among
    // them). Null or empty text gives a single blank. text may be an item of this list.
    void append(const Char* text, ptrdiff_t length = -1);
    // Room for items of units units in all, their NULs included, so that appending them does
    // not grow the block again.
    void reserve(int64 units) { growBlock(AddSaturating(used_, AddSaturating(units, 1))); }
    // Room for units units after the list's closing NUL, the block grown first when needed. A
    // caller may write texts there and append them from there (append takes texts that lie in
    // the block); the room holds as long as the appended items fit before the texts they come
    // from. Valid until the next change of the list.
    Char* spareRoom(int64 units);
    // The other's items in order; other may be this list.
    void append(const MultiStringList& other);
    // Replaces the items by those of a multi-string block, up to its first empty item. With
    // length > 0 only the first length units count (the last item may lack its NUL). Nothing
    // when block is this list's own block; a null block empties the list.
    void assignMultiString(const Char* block, ptrdiff_t length);
    void clear();
    // Room for blockUnits units in the block and slots items at least, the items kept; for a
    // caller that knows how much it will append.
    void reserve(int64 blockUnits, int64 slots);
    // Nothing for an index outside the list.
    void removeAt(int index);
    // text becomes item pos, the items from pos on follow it; RangeException unless
    // 0 <= pos <= count.
    void insertAt(ptrdiff_t pos, const Char* text);
    void prepend(const Char* text);

    // ---- Reading ----
    int32 count() const { return static_cast<int32>(items_.count()); }
    // The item's text; the empty text (never null) outside 0..count-1.
    const Char* item(int index) const;
    const Char* textBlock() const { return buffer_.data(); }
    // The units in use, the closing NUL included.
    int64 textBlockLength() const { return used_; }
    int64 blockCapacity() const { return buffer_.capacity(); }
    int64 slotCapacity() const { return items_.capacity(); }

    // ---- Lookups: the index of the first matching item, -1 when none ----
    int32 find(const Char* text) const;
    // Equal ignoring ASCII case.
    int32 findNoCase(const Char* text) const;
    // Starts with text (an empty or null text matches the first item).
    int32 findPrefix(const Char* text) const;
    int32 findPrefixNoCase(const Char* text) const;
    int32 findSuffixNoCase(const Char* text) const;
    // The last item that starts with text.
    int32 findLastWithPrefix(const Char* text) const;

    // Appends text unless an equal item (case-sensitive, or ignoring ASCII case) is listed;
    // true when appended.
    bool appendUnique(const Char* text)
    {
        if (find(text) >= 0)
            return false;
        append(text);
        return true;
    }
    bool appendUniqueNoCase(const Char* text)
    {
        if (findNoCase(text) >= 0)
            return false;
        append(text);
        return true;
    }

    // ---- Comparison and order ----
    // Equal counts and every item equal, case-sensitive.
    bool equals(const MultiStringList& other) const;
    bool operator==(const MultiStringList& other) const { return equals(other); }
    bool operator!=(const MultiStringList& other) const { return !equals(other); }
    // Sorts the item table by unsigned unit values (a prefix first). Only the table moves:
    // item() follows the sorted order, textBlock() keeps the insertion order until the next
    // change of the list puts the table back in block order.
    void sort();

private:
    // Makes room for units units (growing by the rule), keeping the block; rebuilds the table.
    void growBlock(int64 units);
    // Sets the table, count and used from the block's items, up to the first empty one.
    void rebuildIndex();
    // Inserts text as an item at unit offset in the block (an item start or used - 1).
    void insertAtOffset(int64 offset, const Char* text);
    // Room for one more item of length units and the NUL after the list (at least twice the
    // block when it must grow); true when the block moved.
    bool makeRoomFor(int64 length);
    // Room for one more table entry; the count stays within int32.
    void reserveOneSlot();

    AllocatorClientForVector<Char> buffer_;
    DPtrArray<const Char*> items_;
    int64 used_ = 1;
};

extern template class MultiStringList<char>;
extern template class MultiStringList<wchar_t>;

// Units of a multi-string block up to and including its closing NUL (1 for an empty block, 0
// for null).
int64 MultiStringSize(const char* block);
int64 MultiStringSize(const wchar_t* block);

// MultiStringList<Char>: block storage, growth, item table, lookups and order.
#include "MultiStringList.h"

#include "BlockArithmetic.h"
#include "GrowCapacity.h"
#include "MemoryExceptions.h"
#include "TextCompare.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// Every list starts from a block of this many units.
const int64 kStartUnits = 128;

// The block size for a request of units units: the start block, or the request raised by the
// growth rule from there.
int64 StartBlockUnits(int64 units)
{
    // Requests below 128 units get 128. Larger ones go through the growth rule from 128, so 300
    // stays 300 and 1024 becomes 2048.
    return units < kStartUnits ? kStartUnits : GrowCapacity(kStartUnits, units);
}

template <typename Char>
int64 UnitLength(const Char* text)
{
    return static_cast<int64>(std::char_traits<Char>::length(text));
}

template <typename Char>
const Char* EmptyText()
{
    static const Char empty[1] = {0};
    return empty;
}

template <typename Char>
const Char* BlankText()
{
    static const Char blank[2] = {' ', 0};
    return blank;
}

// An empty or null text is stored as a single blank; a negative length means up to the NUL.
template <typename Char>
void NormalizeItem(const Char*& text, int64& length)
{
    if (text && length < 0)
        length = UnitLength(text);
    // Because of this, no stored item is ever empty: "" or null becomes " " with length 1. This
    // keeps an empty item, which would mark the list's end, out of the block.
    if (!text || length == 0) {
        text = BlankText<Char>();
        length = 1;
    }
}

// Byte-wise (unit-wise) unsigned order; a text that is a prefix of the other sorts first.
template <typename Char>
int CompareItemTexts(const void* a, const void* b)
{
    // Units compare as unsigned, so 'B' sorts before 'a'. "ab" sorts before "abc" because its NUL
    // is the smaller unit.
    typedef typename std::make_unsigned<Char>::type Unit;
    const Char* x = *static_cast<const Char* const*>(a);
    const Char* y = *static_cast<const Char* const*>(b);
    for (;; ++x, ++y) {
        const Unit ux = static_cast<Unit>(*x), uy = static_cast<Unit>(*y);
        if (ux != uy)
            return ux < uy ? -1 : 1;
        if (ux == 0)
            return 0;
    }
}

template <typename Char>
bool StartsWith(const Char* text, const Char* prefix, int64 prefixLength, bool noCase)
{
    if (prefixLength == 0)
        return true;
    // The length check comes first, so the comparison never reads past the end of a shorter text.
    if (UnitLength(text) < prefixLength)
        return false;
    if (noCase)
        return EqualNoCase(text, prefix, static_cast<std::ptrdiff_t>(prefixLength));
    return std::char_traits<Char>::compare(text, prefix, static_cast<size_t>(prefixLength)) == 0;
}

template <typename Char>
bool EndsWithNoCaseUnits(const Char* text, const Char* suffix, int64 suffixLength)
{
    if (suffixLength == 0)
        return true;
    const int64 n = UnitLength(text);
    return n >= suffixLength &&
           EqualNoCase(text + n - suffixLength, suffix, static_cast<std::ptrdiff_t>(suffixLength));
}

template <typename Char>
bool EqualTexts(const Char* a, const Char* b, bool noCase)
{
    const int64 n = UnitLength(a);
    if (n != UnitLength(b))
        return false;
    return noCase ? EqualNoCase(a, b, static_cast<std::ptrdiff_t>(n))
                  : std::char_traits<Char>::compare(a, b, static_cast<size_t>(n)) == 0;
}

template <typename Char>
int64 MultiStringUnits(const Char* block)
{
    // Counts every unit up to and including the empty item that ends the block. "a\0bc\0\0" gives
    // 6, a block holding only its end gives 1, and null gives 0.
    if (!block)
        return 0;
    int64 pos = 0;
    while (block[pos] != 0)
        pos += UnitLength(block + pos) + 1;
    return pos + 1;
}

} // namespace

// ---- Construction ----

template <typename Char>
MultiStringList<Char>::MultiStringList(int64 blockUnits, int64 slots) : items_(slots > 1 ? slots : 1)
{
    buffer_.allocate(StartBlockUnits(blockUnits), false);
    clear();
}

template <typename Char>
MultiStringList<Char>::MultiStringList(const MultiStringList& other)
    : items_(other.count() > 32 ? other.count() : 32)
{
    // Leaves room for other's used units and two more before the items are appended.
    buffer_.allocate(StartBlockUnits(AddSaturating(other.used_, 2)), false);
    clear();
    append(other);
}

template <typename Char>
MultiStringList<Char>& MultiStringList<Char>::operator=(const MultiStringList& other)
{
    // Two lists sharing one block are treated like self-assignment, since clearing this one would
    // also clear the source.
    if (this == &other || buffer_.data() == other.buffer_.data())
        return *this;
    clear();
    growBlock(AddSaturating(other.used_, 2));
    append(other);
    return *this;
}

// ---- Growth and the item table ----

template <typename Char>
void MultiStringList<Char>::growBlock(int64 units)
{
    // Only a request of at least the capacity grows the block; a smaller request leaves it as it
    // is.
    if (units < buffer_.capacity())
        return;
    // A request that saturated the size arithmetic cannot be met.
    if (units >= std::numeric_limits<int64>::max())
        throw allocator_bad_alloc(std::numeric_limits<uint64>::max());
    const int64 request = units > 3 ? units : 3;
    // The used units and the NUL after them.
    if (!buffer_.tryResize(request, AddSaturating(used_, 1)))
        throw allocator_bad_alloc(static_cast<uint64>(request));
    // The item table points into the block, so after the resize it is rebuilt from the block's
    // units.
    rebuildIndex();
}

template <typename Char>
Char* MultiStringList<Char>::spareRoom(int64 units)
{
    // The used units, the NUL closing the list, the room and a NUL after it.
    growBlock(AddSaturating(AddSaturating(used_, 2), units < 0 ? 0 : units));
    return buffer_.data() + used_ + 1;
}

template <typename Char>
bool MultiStringList<Char>::makeRoomFor(int64 length)
{
    const int64 capacity = buffer_.capacity();
    // Returns false when the used units, the new item and one spare unit all fit below the
    // capacity, so nothing moves. Otherwise it grows to twice the capacity plus the item and its
    // NUL and returns true, and pointers into the old block are stale. Example: capacity 128,
    // used_ 120 and length 10 ask growBlock for 267 units.
    if (AddSaturating(AddSaturating(used_, length), 1) < capacity)
        return false;
    growBlock(AddSaturating(AddSaturating(capacity, capacity), AddSaturating(length, 1)));
    return true;
}

template <typename Char>
void MultiStringList<Char>::reserveOneSlot()
{
    // The item count stops at INT_MAX. The slot is reserved before any caller touches the block,
    // so a failed table growth leaves the list as it was.
    if (items_.count() >= INT_MAX)
        throw allocator_bad_alloc(static_cast<uint64>(items_.count()) + 1);
    items_.reserve(items_.count() + 1);
}

template <typename Char>
void MultiStringList<Char>::rebuildIndex()
{
    Char* block = buffer_.data();
    // The last unit is kept for the closing NUL, so no walk leaves the block.
    const int64 limit = buffer_.capacity() - 1;
    items_.clear();
    int64 pos = 0;
    // Walks item by item in block order, so a sorted table is replaced by block order. It stops at
    // the first empty item, which is the list's end.
    while (pos < limit && block[pos] != 0) {
        int64 end = pos;
        while (end < limit && block[end] != 0)
            ++end;
        if (end >= limit)
            break; // an unterminated tail is not an item
        items_.append(block + pos);
        pos = end + 1;
    }
    // Writes the closing NUL at pos; for an empty list it also writes the second NUL of the empty
    // shape. used_ then counts through that closing NUL.
    block[pos] = 0;
    if (pos == 0)
        block[1] = 0;
    used_ = pos + 1;
}

// ---- Filling and emptying ----

template <typename Char>
void MultiStringList<Char>::append(const Char* text, ptrdiff_t length)
{
    int64 n = length;
    NormalizeItem(text, n);
    reserveOneSlot();
    // Records where text lies in the current block, or a negative value when it lies outside. A
    // growth that moves the block can then re-base text onto the new block.
    const int64 offset = OffsetInBlock(text, buffer_.data(), buffer_.capacity());
    if (makeRoomFor(n) && offset >= 0)
        text = buffer_.data() + offset;
    // The new item overwrites the list's closing NUL. In an empty list, appending "ab" writes a,
    // b, NUL, NUL, and used_ goes from 1 to 4. memmove is used because text may lie in the block.
    Char* at = buffer_.data() + used_ - 1;
    std::memmove(at, text, static_cast<size_t>(n) * sizeof(Char));
    at[n] = 0;
    at[n + 1] = 0;
    items_.append(at);
    used_ += n + 1;
}

template <typename Char>
void MultiStringList<Char>::append(const MultiStringList& other)
{
    // Items are appended by index, so a list may append itself: each source is re-based.
    const int32 n = other.count();
    for (int32 i = 0; i < n; ++i)
        append(other.item(i), -1);
}

template <typename Char>
void MultiStringList<Char>::assignMultiString(const Char* block, ptrdiff_t length)
{
    // Assigning a list's own block to it changes nothing.
    if (block && block == buffer_.data())
        return;
    if (OffsetInBlock(block, buffer_.data(), buffer_.capacity()) >= 0) {
        // A tail of the own block: clearing would overwrite it.
        MultiStringList copy(kStartUnits, 32);
        copy.assignMultiString(block, length);
        *this = copy;
        return;
    }
    clear();
    if (!block)
        return;
    // A length of zero or less reads up to the empty item. The block is grown once for the whole
    // multi-string before the items are appended.
    if (length <= 0) {
        growBlock(AddSaturating(MultiStringUnits(block), 1));
        for (const Char* p = block; *p != 0;) {
            const int64 n = UnitLength(p);
            append(p, static_cast<ptrdiff_t>(n));
            p += n + 1;
        }
        return;
    }
    // Only length units count; a last item without its NUL ends at the limit.
    growBlock(AddSaturating(length, 2));
    int64 pos = 0;
    // Reading stops at length or at an empty item, so "a\0b" with length 3 gives "a" and "b".
    // Neither path appends an empty item.
    while (pos < length && block[pos] != 0) {
        int64 end = pos;
        while (end < length && block[end] != 0)
            ++end;
        append(block + pos, static_cast<ptrdiff_t>(end - pos));
        pos = end + 1;
    }
}

template <typename Char>
void MultiStringList<Char>::reserve(int64 blockUnits, int64 slots)
{
    growBlock(blockUnits);
    if (slots > INT_MAX)
        slots = INT_MAX;
    items_.reserve(slots);
}

template <typename Char>
void MultiStringList<Char>::clear()
{
    items_.clear();
    // An empty list is two NULs, and used_ is 1 for the closing NUL. Every block starts at 128
    // units or more, so both NULs fit.
    used_ = 1;
    buffer_.data()[0] = 0;
    buffer_.data()[1] = 0;
}

template <typename Char>
void MultiStringList<Char>::removeAt(int index)
{
    if (!items_.isValidIndex(index))
        return;
    if (count() == 1) {
        clear();
        return;
    }
    // The item may lie anywhere in the block when the table is sorted: close the gap.
    Char* block = buffer_.data();
    // Moves everything after the item, the closing NUL included, down over it. For "ab\0c\0\0"
    // with used_ 6, removing item 0 moves 3 units from offset 3 to 0, and the rebuild sets used_
    // to 3.
    const int64 offset = items_[index] - block;
    const int64 tail = offset + UnitLength(block + offset) + 1;
    std::memmove(block + offset, block + tail, static_cast<size_t>(used_ - tail) * sizeof(Char));
    rebuildIndex();
}

template <typename Char>
void MultiStringList<Char>::insertAt(ptrdiff_t pos, const Char* text)
{
    // pos may equal count(), which inserts before the closing NUL; anything outside 0 to count()
    // throws a RangeException.
    if (pos < 0 || pos > count())
        ThrowRangeException("insertAt", pos, count());
    // Before the block position of item pos (the table may be sorted), or at the end.
    insertAtOffset(pos == count() ? used_ - 1 : items_[pos] - buffer_.data(), text);
}

template <typename Char>
void MultiStringList<Char>::prepend(const Char* text)
{
    insertAtOffset(0, text);
}

template <typename Char>
void MultiStringList<Char>::insertAtOffset(int64 offset, const Char* text)
{
    int64 length = -1;
    NormalizeItem(text, length);
    if (OffsetInBlock(text, static_cast<const Char*>(buffer_.data()), buffer_.capacity()) >= 0) {
        // Moving the block's tail would move the text too.
        const std::basic_string<Char> copy(text, static_cast<size_t>(length));
        insertAtOffset(offset, copy.c_str());
        return;
    }
    reserveOneSlot();
    // offset is relative to the block, so it stays valid when makeRoomFor moves the block.
    makeRoomFor(length);
    Char* block = buffer_.data();
    const size_t tailBytes = static_cast<size_t>(used_ - offset) * sizeof(Char);
    // Shifts the tail, the closing NUL included, up by the item and its NUL, then copies the text
    // into the gap.
    std::memmove(block + offset + length + 1, block + offset, tailBytes);
    std::memcpy(block + offset, text, static_cast<size_t>(length) * sizeof(Char));
    block[offset + length] = 0;
    used_ += length + 1;
    // Every item pointer after offset has moved, so the table is rebuilt in block order.
    rebuildIndex();
}

// ---- Reading and lookups ----

template <typename Char>
const Char* MultiStringList<Char>::item(int index) const
{
    return items_.isValidIndex(index) ? items_[index] : EmptyText<Char>();
}

template <typename Char>
int32 MultiStringList<Char>::find(const Char* text) const
{
    // Stored items are never empty, so a null or empty text finds nothing.
    if (!text)
        text = EmptyText<Char>();
    for (int32 i = 0; i < count(); ++i) {
        if (EqualTexts(items_[i], text, false))
            return i;
    }
    return -1;
}

template <typename Char>
int32 MultiStringList<Char>::findNoCase(const Char* text) const
{
    if (!text)
        text = EmptyText<Char>();
    for (int32 i = 0; i < count(); ++i) {
        if (EqualTexts(items_[i], text, true))
            return i;
    }
    return -1;
}

template <typename Char>
int32 MultiStringList<Char>::findPrefix(const Char* text) const
{
    const int64 n = text ? UnitLength(text) : 0;
    for (int32 i = 0; i < count(); ++i) {
        // An empty or null prefix matches every item, so the result is 0 for a non-empty list.
        if (StartsWith(items_[i], text, n, false))
            return i;
    }
    return -1;
}

template <typename Char>
int32 MultiStringList<Char>::findPrefixNoCase(const Char* text) const
{
    const int64 n = text ? UnitLength(text) : 0;
    for (int32 i = 0; i < count(); ++i) {
        if (StartsWith(items_[i], text, n, true))
            return i;
    }
    return -1;
}

template <typename Char>
int32 MultiStringList<Char>::findSuffixNoCase(const Char* text) const
{
    const int64 n = text ? UnitLength(text) : 0;
    for (int32 i = 0; i < count(); ++i) {
        if (EndsWithNoCaseUnits(items_[i], text, n))
            return i;
    }
    return -1;
}

template <typename Char>
int32 MultiStringList<Char>::findLastWithPrefix(const Char* text) const
{
    const int64 n = text ? UnitLength(text) : 0;
    // Scans from the last item, so of several matches the highest index wins.
    for (int32 i = count() - 1; i >= 0; --i) {
        if (StartsWith(items_[i], text, n, false))
            return i;
    }
    return -1;
}

// ---- Comparison and order ----

template <typename Char>
bool MultiStringList<Char>::equals(const MultiStringList& other) const
{
    if (count() != other.count())
        return false;
    // Compares in table order and with case, so the same items in a different order are unequal.
    for (int32 i = 0; i < count(); ++i) {
        if (!EqualTexts(items_[i], other.items_[i], false))
            return false;
    }
    return true;
}

template <typename Char>
void MultiStringList<Char>::sort()
{
    // Sorts the pointer table only; the block keeps its order. The next rebuild, after a removal,
    // insertion or growth, returns the table to block order.
    if (count() > 1)
        std::qsort(items_.data(), static_cast<size_t>(count()), sizeof(const Char*), CompareItemTexts<Char>);
}

// The member definitions are in this file, so only these two instantiations exist for other files
// to use.
template class MultiStringList<char>;
template class MultiStringList<wchar_t>;

int64 MultiStringSize(const char* block)
{
    return MultiStringUnits(block);
}

int64 MultiStringSize(const wchar_t* block)
{
    return MultiStringUnits(block);
}

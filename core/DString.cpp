/*
 * Implements the growable NUL-terminated string on a block held by buffer_, which is either owned
 * (obtained through the buffer) or a caller's buffer used in place. length_ counts the text bytes,
 * and each editing path ends by writing the NUL at length_ through syncWithBuffer, so the capacity
 * must stay at least length_ + 1. Growth goes through tryReserve, which tries to regrow large
 * blocks in place and otherwise copies the text and its NUL into a new block. Appends that do not
 * fit go through tryAppend, which rebases a source that lay inside the old block. Moves take over
 * an owned block when the allocators allow it and otherwise copy.
 */
#include "DString.h"

#include "BlockArithmetic.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// The smallest owned block: 127 text bytes and the NUL.
const int64 kOrdinaryBlock = 128;
const int64 kMaxInt64 = std::numeric_limits<int64>::max();
const int64 kRegrowInPlaceFrom = 4096;

// Block size for a copy of a text of n bytes.
int64 CopyBlockSize(int64 n)
{
    // n + 1 must not overflow. A 10-byte text gets the ordinary 128-byte block; longer texts get a
    // size chosen by GrowCapacity from 128 and n + 1.
    if (n >= kMaxInt64)
        throw allocator_bad_alloc(static_cast<uint64>(n));
    return n + 1 < kOrdinaryBlock ? kOrdinaryBlock : GrowCapacity(kOrdinaryBlock, n + 1);
}

} // namespace

DString::DString() : DString(kOrdinaryBlock - 1) {}

DString::DString(int64 reserve)
{
    if (reserve >= kMaxInt64)
        throw allocator_bad_alloc(static_cast<uint64>(reserve));
    initOwnBlock(reserve + 1 < kOrdinaryBlock ? kOrdinaryBlock : reserve + 1);
}

DString::DString(const DString& other)
{
    initOwnBlock(CopyBlockSize(other.length_));
    append(other.str(), other.length_);
}

DString::DString(DString&& other)
{
    // Only an owned block without an allocator is taken over, and other is left with length 0. A
    // caller's buffer or a block from an allocator is copied instead.
    if (other.buffer_.owns() && !other.buffer_.allocator()) {
        const int64 capacity = other.buffer_.capacity();
        buffer_.replaceWithOwned(other.buffer_.detach(), capacity);
        length_ = other.length_;
        other.length_ = 0;
        return;
    }
    initOwnBlock(CopyBlockSize(other.length_));
    append(other.str(), other.length_);
}

DString::DString(const char* text)
{
    const int64 n = text ? static_cast<int64>(std::strlen(text)) : 0;
    initOwnBlock(CopyBlockSize(n));
    append(text, n);
}

DString::DString(char* buffer, int64 size)
{
    initCallerBlock(buffer, size);
}

DString::DString(char* buffer, int64 size, bool holdsText, bool exactFill)
{
    // Any of these falls back to an empty string, as DString(buffer, size) does: holdsText false,
    // a null buffer, or size 0 without exactFill, which leaves no room for a byte and a NUL.
    if (!holdsText || !buffer || (size >= 0 && size < 1 && !exactFill)) {
        initCallerBlock(buffer, size);
        return;
    }
    if (size < 0) {
        const int64 n = static_cast<int64>(std::strlen(buffer));
        // The block is exactly the text plus its NUL, so any non-empty append has to grow into an
        // owned block.
        buffer_.useCallerBlock(buffer, n + 1);
        length_ = n;
        return;
    }
    if (exactFill) {
        // exactFill claims one byte past size for the NUL, which syncWithBuffer then writes at
        // buffer[size].
        buffer_.useCallerBlock(buffer, size + 1);
        length_ = size;
        syncWithBuffer();
        return;
    }
    buffer_.useCallerBlock(buffer, size);
    // syncLength scans at most size - 1 bytes. A buffer with no NUL in that range is cut there,
    // and its last byte is overwritten by the NUL.
    syncLength();
    syncWithBuffer();
}

DString::DString(IAllocator* allocator, char* buffer, int64 size)
{
    buffer_.setAllocator(allocator);
    initCallerBlock(buffer, size);
}

DString::~DString() = default;

void DString::initOwnBlock(int64 capacity)
{
    char* block = buffer_.obtain(capacity);
    if (!block)
        throw allocator_bad_alloc(static_cast<uint64>(capacity));
    buffer_.replaceWithOwned(block, capacity);
    length_ = 0;
    block[0] = 0;
}

void DString::initCallerBlock(char* buffer, int64 size)
{
    // A buffer below 2 bytes cannot hold one byte and a NUL. The own block is then sized by
    // GrowCapacity from size and max(size, 512) + 1; size 0, for example, asks for 513.
    if (buffer && size >= 2) {
        buffer_.useCallerBlock(buffer, size);
        length_ = 0;
        buffer[0] = 0;
        return;
    }
    const int64 request = (size > 512 ? size : 512) + 1;
    initOwnBlock(GrowCapacity(size, request));
}

DString& DString::operator=(const DString& other)
{
    assign(other);
    return *this;
}

DString& DString::operator=(DString&& other)
{
    if (this == &other)
        return *this;
    // Taking over needs an owned block from the same allocator as this string; otherwise the text
    // is copied.
    if (other.buffer_.owns() && other.buffer_.allocator() == buffer_.allocator()) {
        const int64 capacity = other.buffer_.capacity();
        buffer_.replaceWithOwned(other.buffer_.detach(), capacity);
        length_ = other.length_;
        other.length_ = 0;
        return *this;
    }
    assign(other);
    return *this;
}

DString& DString::operator=(const char* text)
{
    if (text && text == buffer_.data())
        return *this;
    // A non-negative offset means text points into this string's own block, so clear() and
    // append() could not read it safely.
    const int64 offset = OffsetInBlock(text, buffer_.data(), buffer_.capacity());
    if (offset >= 0) {
        // A tail of the own text: move it to the front.
        const int64 n = static_cast<int64>(std::strlen(text));
        std::memmove(buffer_.data(), text, static_cast<size_t>(n));
        setLength(n);
        return *this;
    }
    clear();
    append(text);
    return *this;
}

void DString::assign(const DString& other)
{
    // Two strings on one block, such as two wrappers of the same caller buffer, already hold the
    // same text.
    if (&other == this || (other.buffer_.data() && other.buffer_.data() == buffer_.data()))
        return;
    clear();
    if (other.length_ >= 1) {
        reserve(other.length_ + 1);
        append(other.str(), other.length_);
    }
}

const char* DString::assignText(const char* text, int64 length)
{
    if (text && text == buffer_.data()) {
        if (length >= 0 && length <= length_)
            setLength(length);
        return str();
    }
    // A text further inside the own block survives clear(), which only writes the first byte.
    clear();
    if (length < 0)
        append(text);
    else
        append(text, length);
    return str();
}

bool DString::tryReserve(int64 n)
{
    // Room for n bytes and the NUL exists when capacity >= n + 1. Capacity 128 takes n = 127
    // without growing; n = 128 calls GrowCapacity(128, 129).
    if (n < buffer_.capacity())
        return true;
    if (n >= kMaxInt64)
        return false;
    const int64 want = n + 1;
    const int64 newCapacity = GrowCapacity(buffer_.capacity(), want);
    // Large heap blocks grow in place where they can (the heap's realloc); small ones are cheaper
    // to copy into a new block.
    if (buffer_.capacity() >= kRegrowInPlaceFrom && buffer_.tryRegrowHeapBlock(newCapacity)) {
        syncWithBuffer();
        return true;
    }
    char* block = buffer_.obtain(newCapacity);
    if (!block)
        return false;
    if (buffer_.data()) {
        // The text and its NUL are copied, and the bound keeps the copy inside the new block.
        const int64 keep = MinOf(newCapacity, length_ + 1);
        std::memcpy(block, buffer_.data(), static_cast<size_t>(keep));
    } else {
        // With no old block there is no text to keep.
        length_ = 0;
    }
    buffer_.replaceWithOwned(block, newCapacity);
    syncWithBuffer();
    return true;
}

void DString::reserve(int64 n)
{
    if (!tryReserve(n))
        throw std::bad_alloc();
}

void DString::freeStorage()
{
    buffer_.freeBuffer();
    length_ = 0;
}

void DString::syncWithBuffer()
{
    // Every path keeps length_ <= maxLength(), so this write stays inside the block.
    if (buffer_.data())
        buffer_.data()[length_] = 0;
}

void DString::clear()
{
    length_ = 0;
    syncWithBuffer();
}

const char* DString::setLength(int64 n)
{
    if (n < 0)
        n = 0;
    // Clamping keeps the NUL written at n inside the block.
    if (n > maxLength())
        n = maxLength();
    length_ = n;
    syncWithBuffer();
    return str();
}

int64 DString::syncLength()
{
    const char* block = buffer_.data();
    const int64 limit = maxLength();
    int64 n = 0;
    if (block) {
        // The scan stops at maxLength, so a block without a NUL still gets a length whose NUL
        // fits.
        while (n < limit && block[n])
            ++n;
    }
    length_ = n;
    return n;
}

void DString::terminate()
{
    syncWithBuffer();
}

bool DString::tryAppend(const char* data, int64 n)
{
    if (!data || n <= 0)
        return true;
    // Keeps length_ + n + 1 from overflowing.
    if (n > kMaxInt64 - 1 - length_)
        return false;
    if (length_ + n >= buffer_.capacity()) {
        // The source may lie inside this string's own block, which growth replaces.
        const int64 offset = OffsetInBlock(data, buffer_.data(), buffer_.capacity());
        // First asks for about double (maxLength + length + n, saturating), then for the exact
        // need. Capacity 128, length 120 and n 20 try 267, then 141.
        if (!tryReserve(AddSaturating(AddSaturating(maxLength(), length_), n)) &&
            !tryReserve(length_ + n + 1))
            return false;
        if (offset >= 0)
            data = buffer_.data() + offset;
    }
    // memmove, since the source may overlap the block.
    std::memmove(buffer_.data() + length_, data, static_cast<size_t>(n));
    length_ += n;
    syncWithBuffer();
    return true;
}

void DString::appendGrowing(const char* data, int64 n)
{
    if (!tryAppend(data, n))
        throw std::bad_alloc();
}

void DString::appendCharGrowing(char c)
{
    if (length_ + 1 >= buffer_.capacity()) {
        // Grows to about double: capacity 128 asks for 127 + 128 = 255. No NUL is written, so
        // appendNoTerminate can skip it and append(char) adds it.
        const int64 doubled = AddSaturating(maxLength(), maxLength() + 1);
        if (!tryReserve(doubled > length_ + 1 ? doubled : length_ + 1))
            throw std::bad_alloc();
    }
    buffer_.data()[length_++] = c;
}

void DString::insert(const char* text, int64 pos)
{
    if (!text || !*text)
        return;
    if (pos < 0)
        pos = 0;
    // A position at or past the end simply appends.
    if (pos >= length_) {
        append(text);
        return;
    }
    // Copy first: the text may be part of this string.
    const DString copy(text);
    const int64 k = copy.length();
    if (k > kMaxInt64 - 1 - length_ || !tryReserve(length_ + k + 1))
        throw std::bad_alloc();
    char* block = buffer_.data();
    // Shifts the length_ - pos tail bytes right by k, without the NUL; syncWithBuffer writes it
    // again afterwards.
    std::memmove(block + pos + k, block + pos, static_cast<size_t>(length_ - pos));
    std::memcpy(block + pos, copy.str(), static_cast<size_t>(k));
    length_ += k;
    syncWithBuffer();
}

void DString::remove(int64 pos, int64 count)
{
    if (pos < 0 || pos >= length_ || count <= 0)
        return;
    // Removing to or past the end just cuts at pos. Otherwise, length 10, pos 3 and count 4 move
    // the 3 bytes at index 7 to index 3, giving length 6.
    if (count >= length_ - pos) {
        length_ = pos;
    } else {
        char* block = buffer_.data();
        std::memmove(block + pos, block + pos + count, static_cast<size_t>(length_ - pos - count));
        length_ -= count;
    }
    syncWithBuffer();
}

void DString::truncate(int64 n)
{
    if (n >= 0) {
        if (n < length_) {
            length_ = n;
            syncWithBuffer();
        }
        return;
    }
    // -n without overflow for the most negative value.
    length_ = (n == std::numeric_limits<int64>::min() || -n >= length_) ? 0 : length_ + n;
    syncWithBuffer();
}

void DString::truncateAt(char c)
{
    // The NUL never cuts the text, and the search covers only length_ bytes.
    if (c == 0 || length_ == 0)
        return;
    const void* found = std::memchr(buffer_.data(), c, static_cast<size_t>(length_));
    if (found) {
        length_ = static_cast<const char*>(found) - buffer_.data();
        syncWithBuffer();
    }
}

const char* DString::truncateAt(const char* pattern)
{
    if (!pattern)
        return nullptr;
    // A string without a block reads as empty, which matches only the empty pattern.
    if (!buffer_.data())
        return *pattern ? nullptr : str();
    // strstr stops at the first NUL, so a NUL inside the text hides any later match.
    const char* found = std::strstr(buffer_.data(), pattern);
    if (!found)
        return nullptr;
    length_ = found - buffer_.data();
    syncWithBuffer();
    return str();
}

// DWString: fields, growth, construction, assignment, appending and in-place edits.
#include "DWString.h"

#include "BlockArithmetic.h"
#include "NumberFormat.h"
#include "TextCompare.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <vector>

namespace {

const int64 kMaxInt64 = std::numeric_limits<int64>::max();
// Every constructor starts from a client of 128 units.
const int64 kStartUnits = 128;

// a + b for non-negative counts; allocator_bad_alloc when the sum does not fit.
int64 AddUnits(int64 a, int64 b)
{
    // The check comes before the addition, so the sum never wraps.
    if (a > kMaxInt64 - b)
        throw allocator_bad_alloc(std::numeric_limits<uint64>::max());
    return a + b;
}


// The first occurrence of pattern (plen > 0 units) in text[from, length); -1 when none.
int64 FindUnits(const wchar_t* text, int64 length, int64 from, const wchar_t* pattern, int64 plen)
{
    const wchar_t first = pattern[0];
    // Stops while plen units still fit, so the comparison never reads past length. A from beyond
    // length - plen gives -1.
    for (int64 i = from; i + plen <= length; ++i) {
        if (text[i] == first &&
            std::memcmp(text + i, pattern, static_cast<size_t>(plen) * sizeof(wchar_t)) == 0)
            return i;
    }
    return -1;
}

} // namespace

ptrdiff_t WideTextLength(const wchar_t* text)
{
    return text ? static_cast<ptrdiff_t>(std::wcslen(text)) : 0;
}

void CopyUnits(wchar_t* dest, const wchar_t* src, ptrdiff_t count)
{
    // memmove handles overlap. A null pointer, a count of 0 or less, or identical pointers copy
    // nothing.
    if (dest && src && count > 0 && dest != src)
        std::memmove(dest, src, static_cast<size_t>(count) * sizeof(wchar_t));
}

// ---- Construction ----

DWString::DWString()
{
    // 127 units plus the NUL match the 128-unit start.
    clearAndReserve(kStartUnits - 1);
}

DWString::DWString(ptrdiff_t capacity)
{
    // At least 2 units. clearAndReserve keeps the start capacity of 128 when it is larger, so
    // DWString(2) gets 128 units.
    clearAndReserve(capacity > 2 ? capacity : 2);
}

DWString::DWString(const DWString& other)
{
    // The length is measured up to the first NUL, so units after an inner NUL are not copied. An
    // empty source gets room for 1024 units.
    const int64 n = WideTextLength(other.text_);
    if (n > 0) {
        clearAndReserve(0);
        append(other.text_, n);
    } else {
        clearAndReserve(1024);
    }
}

DWString::DWString(const wchar_t* text)
{
    const int64 n = WideTextLength(text);
    if (n > 0) {
        clearAndReserve(0);
        append(text, n);
    } else {
        clearAndReserve(1024);
    }
}

DWString::~DWString()
{
    buffer_.freeBuffer();
    text_ = nullptr;
    length_ = 0;
    maxLength_ = 0;
}

DWString DWString::fromUtf8(const char* text)
{
    DWString s;
    s.assign(text, -1);
    return s;
}

DWString DWString::fromAnsi(const char* text)
{
    DWString s;
    s.assignAnsi(text);
    return s;
}

// ---- Capacity ----

void DWString::syncAfterGrowth()
{
    text_ = buffer_.data();
    // One unit stays free for the NUL. If the block shrank, the length is clamped to it and the
    // NUL is written again.
    maxLength_ = buffer_.capacity() - 1;
    if (length_ > maxLength_)
        length_ = maxLength_;
    text_[length_] = 0;
}

void DWString::clearAndReserve(ptrdiff_t n)
{
    // A constructor's client starts with 128 units; its first block is sized from there.
    const int64 capacity = buffer_.data() ? buffer_.capacity() : kStartUnits;
    // Rejecting n at the int64 maximum keeps n + 1 from overflowing.
    if (n >= kMaxInt64)
        throw allocator_bad_alloc(static_cast<uint64>(n));
    const int64 request = static_cast<int64>(n) + 1;
    if (!buffer_.data() || capacity <= request) {
        const int64 newCapacity = capacity > request ? capacity : GrowCapacity(capacity, request);
        // The new block first: on failure the string keeps its old one.
        wchar_t* block = buffer_.obtain(newCapacity);
        if (!block)
            throw allocator_bad_alloc(static_cast<uint64>(request));
        buffer_.replaceWithOwned(block, newCapacity);
    }
    length_ = 0;
    syncAfterGrowth();
}

void DWString::growKeeping(int64 units)
{
    // The client copies the length units; the NUL is written afterwards.
    buffer_.resize(units, length_);
    syncAfterGrowth();
}

void DWString::reserve(ptrdiff_t n)
{
    // Asks for exactly n + 1 units. The doubling comes from the callers, for example append
    // (wchar_t).
    if (n < maxLength_)
        return;
    if (n >= kMaxInt64)
        throw allocator_bad_alloc(static_cast<uint64>(n));
    growKeeping(static_cast<int64>(n) + 1);
}

bool DWString::tryReserve(ptrdiff_t n)
{
    if (maxLength_ >= n)
        return true;
    if (n >= kMaxInt64)
        return false;
    // The resize keeps length_ + 1 units, the text and its NUL. On false the block and text are
    // unchanged.
    if (!buffer_.tryResize(static_cast<int64>(n) + 1, length_ + 1))
        return false;
    syncAfterGrowth();
    return true;
}

// ---- Assignment ----

void DWString::clear()
{
    length_ = 0;
    // The capacity is kept. Writing the NUL needs a block, which each constructor provides.
    text_[0] = 0;
}

void DWString::setLength(ptrdiff_t n)
{
    // With maxLength 127, setLength(200) gives 127 and setLength(-3) gives 0.
    int64 m = n;
    if (m < 0)
        m = 0;
    if (m > maxLength_)
        m = maxLength_;
    length_ = m;
    text_[length_] = 0;
}

void DWString::assign(const wchar_t* text)
{
    if (!text) {
        clear();
        return;
    }
    if (text == text_)
        return;
    assign(text, -1);
}

void DWString::assign(const wchar_t* text, ptrdiff_t length)
{
    if (text && text == text_)
        return;
    if (length < 0)
        length = WideTextLength(text);
    // A text inside the own block would be destroyed by clear, so it is moved to the front
    // instead.
    if (text && OffsetInBlock(text, text_, buffer_.capacity()) >= 0) {
        // A part of the own text: move it to the front.
        CopyUnits(text_, text, length);
        setLength(length);
        return;
    }
    clear();
    append(text, length);
}

void DWString::assign(const DWString& other)
{
    // Also does nothing when both strings share one text pointer.
    if (&other == this || other.text_ == text_)
        return;
    clear();
    append(other.text_, other.length_);
}

DWString& DWString::operator=(const wchar_t* text)
{
    assign(text);
    return *this;
}

DWString& DWString::operator=(const DWString& other)
{
    assign(other);
    return *this;
}

void DWString::assignUnits(const wchar_t* units, ptrdiff_t count)
{
    // The recursive call reads from the vector, outside the block, so it takes the plain path.
    if (units && count > 0 && OffsetInBlock(units, text_, buffer_.capacity()) >= 0) {
        // Units of the own block, which emptying and growth overwrite: through a copy.
        std::vector<wchar_t> copy(units, units + count);
        assignUnits(copy.data(), count);
        return;
    }
    clear();
    if (!units || count <= 0)
        return;
    // Each unit goes through append (wchar_t), so NUL units are stored and counted in the length.
    for (ptrdiff_t i = 0; i < count; ++i)
        append(units[i]);
}

// ---- Appending ----

void DWString::append(wchar_t unit)
{
    if (length_ >= maxLength_)
        reserve(static_cast<ptrdiff_t>(AddSaturating(maxLength_, maxLength_ + 1)));
    text_[length_++] = unit;
    text_[length_] = 0;
}

void DWString::append(char ch)
{
    // The byte's value 0..255, never sign-extended.
    append(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
}

DWString& DWString::appendAscii(const char* text)
{
    if (!text)
        return *this;
    const int64 n = static_cast<int64>(std::strlen(text));
    const int64 newLength = AddUnits(length_, n);
    // The growth of n single appends: doubling whenever the buffer is full.
    while (maxLength_ < newLength)
        reserve(static_cast<ptrdiff_t>(AddSaturating(maxLength_, maxLength_ + 1)));
    for (int64 i = 0; i < n; ++i)
        text_[length_ + i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    length_ = newLength;
    text_[length_] = 0;
    return *this;
}

void DWString::append(const wchar_t* text, ptrdiff_t n)
{
    if (!text)
        return;
    if (n < 0)
        n = WideTextLength(text);
    if (n == 0)
        return;
    const int64 newLength = AddUnits(length_, n);
    if (maxLength_ < newLength) {
        // The text may lie inside the block that growth replaces.
        const int64 offset = OffsetInBlock(text, text_, buffer_.capacity());
        // Reserves maxLength + newLength, so maxLength 127 and newLength 200 reserve 327 units.
        reserve(static_cast<ptrdiff_t>(AddSaturating(maxLength_, newLength)));
        if (offset >= 0)
            text = text_ + offset;
    }
    CopyUnits(text_ + length_, text, n);
    length_ = newLength;
    text_[length_] = 0;
}

void DWString::append(const wchar_t* text)
{
    if (text && *text)
        append(text, WideTextLength(text));
}

DWString& DWString::operator<<(const wchar_t* text)
{
    append(text);
    return *this;
}

void DWString::append(int value)
{
    char digits[16];
    // 16 bytes hold the sign, the decimal digits of a 32-bit int and the NUL.
    FormatInt(value, digits, sizeof digits, 10);
    appendAscii(digits);
}

DWString& DWString::operator<<(int value)
{
    append(value);
    return *this;
}

// ---- Editing in place ----

void DWString::insert(const wchar_t* text, ptrdiff_t pos)
{
    if (!text || !*text)
        return;
    if (pos < 0)
        pos = 0; // a caller error; taken as the start
    // Any position at or past the end appends.
    if (pos >= length_) {
        append(text);
        return;
    }
    // Copy first: the text may be part of this string.
    const DWString copy(text);
    // Copying "XY" into "abcd" at 1 first shifts "bcd" to index 3, then writes "XY", giving
    // "aXYbcd".
    const int64 k = copy.length_;
    reserve(static_cast<ptrdiff_t>(AddUnits(AddUnits(k, length_), 1)));
    CopyUnits(text_ + pos + k, text_ + pos, static_cast<ptrdiff_t>(length_ - pos));
    CopyUnits(text_ + pos, copy.text_, static_cast<ptrdiff_t>(k));
    length_ += k;
    text_[length_] = 0;
}

void DWString::remove(ptrdiff_t pos, ptrdiff_t count)
{
    // A position outside the text or a count of 0 or less changes nothing.
    if (pos < 0 || pos >= length_ || count <= 0)
        return;
    // "abcdef" with remove(2, 2) gives "abef". remove(2, 10) cuts the text at 2, giving "ab".
    if (count < length_ - pos) {
        CopyUnits(text_ + pos, text_ + pos + count, static_cast<ptrdiff_t>(length_ - pos - count));
        length_ -= count;
    } else {
        length_ = pos;
    }
    text_[length_] = 0;
}

void DWString::truncate(ptrdiff_t n)
{
    if (n >= 0) {
        if (n < length_) {
            length_ = n;
            text_[length_] = 0;
        }
        return;
    }
    // The check for the minimum avoids overflow when negating. With length 5, truncate(-2) gives 3
    // and truncate(-9) gives 0.
    length_ = (n == std::numeric_limits<ptrdiff_t>::min() || -static_cast<int64>(n) >= length_)
                  ? 0
                  : length_ + n;
    text_[length_] = 0;
}

namespace {

// Replaces occurrences of from by to in s (every one, or the first); false when none.
bool ReplaceOccurrences(DWString& s, const wchar_t* from, const wchar_t* to, bool all)
{
    const int64 flen = WideTextLength(from);
    // An empty or null from changes nothing and returns false.
    if (flen == 0)
        return false;
    const int64 length = s.length();
    int64 found = FindUnits(s.str(), length, 0, from, flen);
    if (found < 0)
        return false;
    const int64 tlen = WideTextLength(to);
    // Built into a new text: the search goes on after each inserted text, and from or to may
    // be part of s.
    DWString result(static_cast<ptrdiff_t>(length));
    int64 pos = 0;
    while (found >= 0) {
        result.append(s.str() + pos, static_cast<ptrdiff_t>(found - pos));
        if (tlen > 0)
            result.append(to, static_cast<ptrdiff_t>(tlen));
        pos = found + flen;
        // With all false the loop ends after the first occurrence.
        found = all ? FindUnits(s.str(), length, pos, from, flen) : -1;
    }
    result.append(s.str() + pos, static_cast<ptrdiff_t>(length - pos));
    s.assign(result);
    return true;
}

} // namespace

void DWString::replaceAll(const wchar_t* from, const wchar_t* to)
{
    ReplaceOccurrences(*this, from, to, true);
}

void DWString::replaceFirst(const wchar_t* from, const wchar_t* to)
{
    ReplaceOccurrences(*this, from, to, false);
}

void DWString::replaceChar(wchar_t from, wchar_t to)
{
    // Compacts the text in place, removing every from: "a-b-c" becomes "abc".
    if (to == 0 && from != 0) {
        int64 n = 0;
        for (int64 i = 0; i < length_; ++i) {
            if (text_[i] != from)
                text_[n++] = text_[i];
        }
        length_ = n;
        text_[length_] = 0;
        return;
    }
    changeChar(from, to);
}

bool DWString::changeChar(wchar_t from, wchar_t to)
{
    bool changed = false;
    for (int64 i = 0; i < length_; ++i) {
        if (text_[i] == from) {
            text_[i] = to;
            changed = true;
        }
    }
    // True when at least one unit changed.
    return changed;
}

void DWString::translateChars(const wchar_t* from, const wchar_t* to)
{
    if (!from || !*from)
        return;
    if (to && *to) {
        // Pairs are applied in turn up to the shorter list, so a later pair can re-map an earlier
        // result. From "ab" to "bc" turns "a" into "c".
        for (int64 k = 0; from[k] && to[k]; ++k)
            changeChar(from[k], to[k]);
        return;
    }
    int64 n = 0;
    for (int64 i = 0; i < length_; ++i) {
        // wcschr also matches the terminating NUL, so the explicit test keeps NUL units. The
        // length recomputed afterwards then ends the text at the first kept NUL.
        if (!std::wcschr(from, text_[i]) || text_[i] == 0)
            text_[n++] = text_[i];
    }
    length_ = n;
    text_[length_] = 0;
    length_ = WideTextLength(text_);
}

void DWString::trimLeft()
{
    // The length is first measured up to the first NUL.
    length_ = WideTextLength(text_);
    int64 start = 0;
    while (start < length_ && IsWhiteSpace(text_[start]))
        ++start;
    if (start > 0)
        remove(0, static_cast<ptrdiff_t>(start));
}

ptrdiff_t DWString::trimRight()
{
    length_ = WideTextLength(text_);
    while (length_ > 0 && IsWhiteSpace(text_[length_ - 1]))
        --length_;
    text_[length_] = 0;
    return static_cast<ptrdiff_t>(length_);
}

void DWString::trim()
{
    trimLeft();
    trimRight();
}

ptrdiff_t DWString::collapseWhiteSpace()
{
    int64 n = 0;
    bool inRun = false;
    for (int64 i = 0; i < length_; ++i) {
        const wchar_t u = text_[i];
        if (IsWhiteSpace(u)) {
            // Each run of white space becomes one space. Leading white space is dropped, and a
            // trailing run leaves one space: "  a \t b  " gives "a b ".
            if (n > 0 && !inRun)
                text_[n++] = L' ';
            inRun = true;
        } else {
            text_[n++] = u;
            inRun = false;
        }
    }
    length_ = n;
    text_[length_] = 0;
    return static_cast<ptrdiff_t>(length_);
}

void DWString::padTo(ptrdiff_t n, wchar_t fill)
{
    // A target at or below the current length changes nothing.
    while (length_ < n)
        append(fill);
}

void DWString::toLower()
{
    for (int64 i = 0; i < length_; ++i) {
        // Only ASCII letters change.
        if (text_[i] >= L'A' && text_[i] <= L'Z')
            text_[i] = static_cast<wchar_t>(text_[i] - L'A' + L'a');
    }
}

void DWString::toUpper()
{
    for (int64 i = 0; i < length_; ++i) {
        if (text_[i] >= L'a' && text_[i] <= L'z')
            text_[i] = static_cast<wchar_t>(text_[i] - L'a' + L'A');
    }
}

void DWString::makeUpper()
{
    for (int64 i = 0; i < length_; ++i) {
        const std::wint_t upper = std::towupper(static_cast<std::wint_t>(text_[i]));
        // An upper-case result above 0xFFFF does not fit one unit, so the unit is kept.
        if (upper <= 0xFFFF)
            text_[i] = static_cast<wchar_t>(upper);
    }
}

void DWString::swapByteOrder()
{
    for (int64 i = 0; i < length_; ++i) {
        // 0x1234 becomes 0x3412. Bits above 16 are dropped first.
        const uint32 u = static_cast<uint32>(text_[i]) & 0xFFFF;
        text_[i] = static_cast<wchar_t>(((u & 0xFF) << 8) | (u >> 8));
    }
}

// ---- Access ----

void DWString::copyTo(wchar_t* out, ptrdiff_t size) const
{
    if (!out || size <= 0)
        return;
    // Length 3 with size 5 gives the 3 units and 2 zeros. Length 8 with size 5 gives 5 units and
    // no NUL.
    const int64 n = length_ < size ? length_ : size;
    CopyUnits(out, text_, static_cast<ptrdiff_t>(n));
    for (int64 i = n; i < size; ++i)
        out[i] = 0;
}

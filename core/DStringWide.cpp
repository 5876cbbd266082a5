// DString's UTF-16, ANSI and code-point members.
#include "DString.h"

#include "AnsiCodePage.h"
#include "DWString.h"
#include "TextEncodings.h"

#include <cwchar>
#include <limits>
#include <new>

namespace {

const int64 kMaxInt64 = std::numeric_limits<int64>::max();
const int64 kOrdinaryBlock = 128;

// A null text counts as length 0.
int64 WideLength(const wchar_t* text)
{
    return text ? static_cast<int64>(std::wcslen(text)) : 0;
}

// Any unit from 0x80 up sends the text through UTF-8 encoding. Otherwise each unit is copied as
// one byte.
bool HasNonAscii(const wchar_t* text, int64 length)
{
    for (int64 i = 0; i < length; ++i) {
        if (static_cast<uint32>(text[i]) >= 0x80)
            return true;
    }
    return false;
}

// a + b for non-negative sizes; std::bad_alloc when the sum does not fit.
int64 AddSize(int64 a, int64 b)
{
    // The check comes before the addition, so the sum never overflows.
    if (a > kMaxInt64 - b)
        throw std::bad_alloc();
    return a + b;
}

} // namespace

DString::DString(const wchar_t* text)
{
    // The guard keeps 5 x units + 13 within int64. With 10 units the estimate is 62, and 63 is
    // below 128, so the block is 128 bytes. With 100 units, 513 goes to GrowCapacity.
    const int64 units = WideLength(text);
    // The estimate 5 x units + 12 bytes, sized as for the copy constructor.
    if (units > (kMaxInt64 - 13) / 5)
        throw allocator_bad_alloc(static_cast<uint64>(units));
    const int64 estimate = 5 * units + 12;
    initOwnBlock(estimate + 1 < kOrdinaryBlock ? kOrdinaryBlock
                                               : GrowCapacity(kOrdinaryBlock, estimate + 1));
    assignWide(text, units);
}

// A null text or length 0 gives the empty text. A negative length means up to the NUL. Returns the
// resulting text.
const char* DString::assignWide(const wchar_t* text, int64 length)
{
    if (!text || length == 0) {
        clear();
        return str();
    }
    if (length < 0)
        length = WideLength(text);
    if (HasNonAscii(text, length))
        return assignWideAsUtf8(text, length);
    // The old text is dropped before growing.
    length_ = 0;
    reserve(AddSize(length, 1));
    char* block = buffer_.data();
    for (int64 i = 0; i < length; ++i)
        block[i] = static_cast<char>(text[i]);
    length_ = length;
    syncWithBuffer();
    return str();
}

void DString::assignWideText(const wchar_t* text)
{
    clear();
    if (text && *text)
        assignWide(text, -1);
}

// Two passes: the first converts into the current block and reports the bytes needed. If they
// exceed the room, the block grows and the conversion is repeated.
const char* DString::assignWideAsUtf8(const wchar_t* text, int64 length)
{
    length_ = 0;
    int64 needed = 0;
    // The room counts the NUL byte. With no block the room is 0, so the first pass only measures.
    const int64 room = buffer_.data() ? maxLength() + 1 : 0;
    int64 written = ConvertUtf16ToUtf8(buffer_.data(), room, text, length, &needed);
    if (needed > room) {
        if (!tryReserve(needed))
            throw std::bad_alloc();
        written = ConvertUtf16ToUtf8(buffer_.data(), maxLength() + 1, text, length, &needed);
    }
    return setLength(written);
}

DString& DString::operator=(const wchar_t* text)
{
    clear();
    assignWide(text, -1);
    return *this;
}

void DString::appendWide(const wchar_t* text, int64 length)
{
    if (!text || length == 0)
        return;
    if (length < 0)
        length = WideLength(text);
    if (length == 0)
        return;
    // An empty string takes the assign path, which picks the encoding the same way.
    if (length_ == 0) {
        assignWide(text, length);
        return;
    }
    if (HasNonAscii(text, length)) {
        appendWideAsUtf8(text, length);
        return;
    }
    // Both additions are checked, so an overflowing size throws bad_alloc and never wraps.
    if (!tryReserve(AddSize(AddSize(length_, length), 1)))
        throw std::bad_alloc();
    char* block = buffer_.data() + length_;
    for (int64 i = 0; i < length; ++i)
        block[i] = static_cast<char>(text[i]);
    length_ += length;
    syncWithBuffer();
}

void DString::appendWideAsUtf8(const wchar_t* text, int64 length)
{
    int64 needed = 0;
    // The room starts at the end of the current text and includes the NUL.
    int64 room = buffer_.data() ? maxLength() - length_ + 1 : 0;
    char* out = buffer_.data() ? buffer_.data() + length_ : nullptr;
    int64 written = ConvertUtf16ToUtf8(out, room, text, length, &needed);
    if (needed > room) {
        if (!tryReserve(AddSize(length_, needed)))
            throw std::bad_alloc();
        room = maxLength() - length_ + 1;
        written = ConvertUtf16ToUtf8(buffer_.data() + length_, room, text, length, &needed);
    }
    setLength(length_ + written);
}

DString& DString::operator<<(const wchar_t* text)
{
    if (text)
        appendWide(text, -1);
    return *this;
}

void DString::assignWideAsAnsi(const wchar_t* text, int64 length)
{
    if (!text || text[0] == 0) {
        clear();
        return;
    }
    if (length < 0)
        length = WideLength(text);
    // The ANSI length is measured first. The block grows, with 4 bytes spare, only when it is too
    // small.
    const int64 n = WideToAnsiLength(text, length);
    if (maxLength() < n && !tryReserve(AddSize(n, 4)))
        throw std::bad_alloc();
    const int64 written = WideToAnsi(text, length, buffer_.data(), maxLength());
    setLength(written);
}

#ifdef _WIN32
wchar_t* DString::toBSTR() const
{
    DWString wide;
    wide.assign(str(), length_);
    return AllocateBstr(wide.str(), wide.length());
}
#endif

void DString::appendCodePoints(const int* codePoints, ptrdiff_t count)
{
    if (!codePoints || count <= 0)
        return;
    // Encoded in chunks and appended a chunk at a time.
    char chunk[256];
    int used = 0;
    for (ptrdiff_t i = 0; i < count; ++i) {
        // Flushes once more than 252 bytes are used, so a 4-byte UTF-8 sequence always fits in the
        // 256-byte chunk.
        if (used > static_cast<int>(sizeof chunk) - 4) {
            append(chunk, used);
            used = 0;
        }
        used += EncodeUtf8(static_cast<uint32>(codePoints[i]), chunk + used);
    }
    if (used > 0)
        append(chunk, used);
}

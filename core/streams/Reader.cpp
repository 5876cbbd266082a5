/*
 * Implements the buffer storage, the reading cursor over it and the growable write buffer.
 * CCharBufferBase owns the storage and keeps data_ and capacity_ as cached copies of it, refreshed
 * after every change. CReader reads from data_ between position_ and size_, and every reading loop
 * asks hasData(), which calls readMore() when the buffer is used up, so a derived reader can
 * refill it between pieces. CCharWriteBuffer writes at its own writePosition_, raising size_ as it
 * goes and setting the read position back to 0, so written bytes can then be read from the start.
 */
#include "Reader.h"

#include "DNarrowText.h"
#include "DStreamBase.h"
#include "StreamLog.h"
#include "TextCompare.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The ceiling enforced by CheckReadSize; skipPast also caps its window with it.
const int64 kLargestRead = 0x70000000;
// First heap block for a non-zero size; reserve then grows it when size is larger.
const int64 kStartBytes = 128;
// Piece size for copyTo and copyCountTo: 5000 bytes go as 4096, then 904.
const int64 kCopyPiece = 4096;
// grow doubles while the write position is at most 1 MiB, then adds a quarter.
const int64 kDoublingLimit = 0x100000;

// The first '\n' or '\r' in [p, end), or null. Eight bytes at a time: a word without a byte
// below 0x0E holds neither.
const char* FindLineEnd(const char* p, const char* end)
{
    const uint64 ones = 0x0101010101010101ULL;
    const uint64 highs = 0x8080808080808080ULL;
    for (; end - p >= 8; p += 8) {
        uint64 word;
        std::memcpy(&word, p, sizeof(word));
        // The expression is non-zero exactly when some byte of the word is below 0x0E; '\n' (0x0A)
        // and '\r' (0x0D) both are, so a zero result lets the whole word be skipped. A hit may be
        // another low byte, which the byte loop below sorts out.
        if (((word - ones * 0x0E) & ~word & highs) == 0)
            continue;
        for (int i = 0; i < 8; ++i) {
            if (p[i] == '\n' || p[i] == '\r')
                return p + i;
        }
    }
    // The last 0 to 7 bytes, too few for a whole word.
    for (; p < end; ++p) {
        if (*p == '\n' || *p == '\r')
            return p;
    }
    return nullptr;
}

int32 LittleEndian32(const unsigned char* b)
{
    // The top byte is widened to uint32 before the shift by 24, so it never shifts into the sign
    // bit of an int.
    return static_cast<int32>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32>(b[3]) << 24));
}

} // namespace

void CheckReadSize(int64& n)
{
    if (n > kLargestRead)
        throw std::bad_alloc();
    if (n < 0)
        n = 0;
}

int64 Scale(int64 a, int64 b, int32 c)
{
    // The zero test keeps b from being a divisor of 0.
    if (a == 0 || b == 0 || c == 0)
        return 0;
    // long double keeps a * c from overflowing int64; the cast truncates. Example: a = 250, b =
    // 1000, c = 1000 gives 250.
    return static_cast<int64>(static_cast<long double>(a) * c / b);
}

int32 Scale(int32 a, int32 b, int32 c)
{
    return static_cast<int32>(Scale(static_cast<int64>(a), static_cast<int64>(b), c));
}

// ---- CCharBufferBase ----

CCharBufferBase::CCharBufferBase(int64 size)
{
    // No heap block at all: the 4 bytes inside the object serve until the first reserve or growth.
    if (size <= 0) {
        storage_.useCallerBlock(inlineBytes_, sizeof(inlineBytes_));
        followStorage();
        return;
    }
    storage_.allocate(kStartBytes, false);
    followStorage();
    if (!reserve(size))
        throw std::bad_alloc();
}

CCharBufferBase::CCharBufferBase(int64 size, IAllocator* allocator)
{
    storage_.setAllocator(allocator);
    storage_.allocate((size > 0 ? size : 0) + 2, false);
    followStorage();
    // The whole new block starts zeroed, the 2 extra bytes included.
    std::memset(data_, 0, static_cast<size_t>(capacity_));
}

CCharBufferBase::~CCharBufferBase() = default;

void CCharBufferBase::followStorage()
{
    // Must follow every storage change; without it data_ would still point at a released block.
    data_ = storage_.data();
    capacity_ = storage_.capacity();
}

bool CCharBufferBase::reserve(int64 n)
{
    if (capacity_ >= n)
        return true;
    if (!storage_.tryResize(n + 2, 0))
        throw std::bad_alloc();
    followStorage();
    // Only the first n bytes are zeroed; the old bytes are not kept when the storage grows.
    std::memset(data_, 0, static_cast<size_t>(n));
    return true;
}

void CCharBufferBase::growKeeping(int64 request)
{
    if (!storage_.tryResize(request, capacity_))
        throw std::bad_alloc();
    followStorage();
}

// ---- CReader: the bytes ----

CReader::CReader(int64 capacity) : CCharBufferBase(capacity) {}

CReader::CReader(int64 capacity, IAllocator* allocator) : CCharBufferBase(capacity, allocator) {}

CReader::CReader(const void* data, int64 size) : CCharBufferBase(size > 0 ? size : 0)
{
    // The base constructor has already reserved size bytes, so setData does not grow here.
    setData(data, size);
}

CReader& CReader::operator=(const CReader& other)
{
    // copyFrom returns at once for self-assignment.
    copyFrom(other);
    return *this;
}

int64 CReader::setData(const void* data, int64 n)
{
    CheckReadSize(n);
    // Null data or an empty count empties the reader, size and position both 0.
    if (!data || n <= 0) {
        reset();
        return 0;
    }
    reserve(n);
    std::memmove(data_, data, static_cast<size_t>(n));
    size_ = n;
    return n;
}

bool CReader::copyFrom(const CReader& other)
{
    if (&other == this)
        return true;
    int64 n = other.size_;
    CheckReadSize(n);
    setData(other.data_, n);
    // Unlike setData, a copy also rewinds the reading position.
    position_ = 0;
    return true;
}

void CReader::appendData(const void* p, int64 n)
{
    if (!p || n <= 0)
        return;
    // The test is >=, so after growth at least one byte stays free past the data. Example: size
    // 100, capacity 110, n 10 grows with a request of 142.
    if (size_ + n >= capacity_)
        growKeeping(size_ + n + 32);
    std::memcpy(data_ + size_, p, static_cast<size_t>(n));
    size_ += n;
}

void CReader::copyAt(int64 offset, const void* p, int64 n)
{
    if (!p || n <= 0 || offset < 0)
        return;
    // An offset beyond size_ leaves a gap of unchanged bytes; size_ stays as it was.
    if (offset + n >= capacity_)
        growKeeping(offset + n + 21);
    std::memcpy(data_ + offset, p, static_cast<size_t>(n));
}

void CReader::terminate()
{
    // Grows when data_[size_] would not lie inside the capacity.
    if (size_ + 1 >= capacity_)
        growKeeping(size_ + 17);
    data_[size_] = 0;
}

void CReader::clearSlack()
{
    // Zeroes every byte between the valid size and the capacity.
    if (capacity_ > size_)
        std::memset(data_ + size_, 0, static_cast<size_t>(capacity_ - size_));
}

int64 CReader::loadFrom(CReader& source, int64 n)
{
    CheckReadSize(n);
    // reserve drops the old bytes, which is fine because the read overwrites the buffer from its
    // start; the position is not reset.
    reserve(n + 1);
    const int64 got = source.read(data_, n);
    // A failed read counts as 0 bytes.
    size_ = got > 0 ? got : 0;
    return got;
}

int64 CReader::setBytes(const void* p, int64 n)
{
    CheckReadSize(n);
    reserve(n + 1);
    n = MinOf(n, capacity_);
    if (p && n > 0)
        std::memmove(data_, p, static_cast<size_t>(n));
    else
        n = 0;
    position_ = 0;
    size_ = n;
    return n;
}

void CReader::remove(int64 start, int64 count)
{
    if (start < 0 || start > size_ || count <= 0)
        return;
    // Example: size 10, start 3, count 4 moves bytes 7..9 down to 3..5, size 6; start 8, count 5
    // cuts the size to 8.
    if (start + count < size_) {
        std::memmove(data_ + start, data_ + start + count, static_cast<size_t>(size_ - start - count));
        size_ -= count;
    } else {
        size_ = start;
    }
    // Goes through the virtual seek, so a derived reader's override runs.
    seek(0);
}

bool CReader::seek(int64 p)
{
    // p == size_ is allowed: the position just past the last byte.
    if (p < 0 || p > size_)
        return false;
    position_ = p;
    return true;
}

int64 CReader::getPermille()
{
    // Example: position 250 of 1000 gives 250.
    if (size_ == 0)
        return 1000;
    if (position_ == 0)
        return 0;
    return Scale(position_, size_, 1000);
}

// ---- CReader: reading ----

int CReader::readByte()
{
    // A 0 result is ambiguous: the end of data or a real zero byte.
    if (!hasData())
        return 0;
    return static_cast<unsigned char>(data_[position_++]);
}

int64 CReader::read(void* out, int64 n)
{
    CheckReadSize(n);
    char* target = static_cast<char*>(out);
    int64 copied = 0;
    // A loop because hasData may refill the buffer; each pass copies what the buffer holds, up to
    // the rest of n.
    while (copied < n && hasData()) {
        const int64 k = MinOf(size_ - position_, n - copied);
        std::memcpy(target + copied, data_ + position_, static_cast<size_t>(k));
        position_ += k;
        copied += k;
    }
    return copied;
}

int64 CReader::stepBack()
{
    if (position_ == 0)
        return -1;
    --position_;
    // Example: size 10, position 4 gives position 3 and returns 7.
    return size_ - position_;
}

bool CReader::isAtEnd()
{
    return !hasData();
}

void CReader::skip(int64 n)
{
    while (n > 0 && hasData()) {
        const int64 k = MinOf(size_ - position_, n);
        position_ += k;
        n -= k;
    }
}

void CReader::skipChars(const char* set)
{
    if (!set)
        return;
    while (hasData()) {
        const char c = data_[position_++];
        // c == 0 is tested apart because strchr finds the terminator for 0; the non-member byte is
        // stepped back so it stays unread.
        if (c == 0 || !std::strchr(set, c)) {
            stepBack();
            return;
        }
    }
}

bool CReader::startsWith(const char* text)
{
    if (!text)
        return true;
    const int64 start = getPosition();
    const int64 n = static_cast<int64>(std::strlen(text));
    // One byte more than needed, so the vector is never empty, even for an empty text.
    std::vector<char> bytes(static_cast<size_t>(n) + 1);
    const int64 got = read(bytes.data(), n);
    const bool equal = got == n && std::memcmp(bytes.data(), text, static_cast<size_t>(n)) == 0;
    // Puts the position back whether or not the text matched.
    seek(start);
    return equal;
}

int32 CReader::readInt32()
{
    unsigned char b[4];
    // On a short read the bytes that were there stay consumed.
    if (read(b, 4) < 4)
        return 0;
    return LittleEndian32(b);
}

uint32 CReader::readUInt32()
{
    uint32 value = 0;
    // Missing bytes read as 0: with only 0x34 0x12 left the result is 0x1234.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32>(readByte()) << (8 * i);
    return value;
}

uint16 CReader::readUInt16()
{
    const uint32 low = static_cast<uint32>(readByte());
    return static_cast<uint16>(low | (static_cast<uint32>(readByte()) << 8));
}

int64 CReader::readInt64()
{
    unsigned char b[8];
    if (read(b, 8) < 8)
        return 0;
    uint64 value = 0;
    // b[7] goes in first and ends highest: little-endian.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | b[i];
    return static_cast<int64>(value);
}

bool CReader::readDouble(double& out)
{
    unsigned char b[8];
    if (read(b, 8) < 8)
        return false;
    // A value in [1, 2) stored in the opposite byte order.
    const int bigEndianExponent = ((b[0] & 0x7F) << 4) | (b[1] >> 4);
    // The 8 bytes stay consumed even when the value is refused.
    if (bigEndianExponent == 0x3FF)
        return false;
    uint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    std::memcpy(&out, &bits, sizeof(out));
    return true;
}

bool ExtendedToDouble(const unsigned char bytes[10], double& out)
{
    uint64 mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int exponent = signAndExponent & 0x7FFF;
    out = 0;
    // Exponent 0 gives a signed zero; subnormal extended values are not converted.
    if (exponent == 0) {
        out = negative ? -0.0 : 0.0;
        return true;
    }
    // The largest double has the unbiased exponent 1023, which is 0x43FE here.
    if (exponent > 0x43FE)
        return false;
    // The integer bit sits at mantissa bit 63 and the bias is 16383. Example: 1.0 has exponent
    // 0x3FFF and mantissa 2^63, so ldexp(2^63, -63) gives 1.
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    // Rounding near the top of the range can still overflow to infinity.
    if (std::isinf(value))
        return false;
    out = negative ? -value : value;
    return true;
}

// A count from the data is not trusted: values are read while data lasts.
void CReader::readInt32Array(DPtrArray<int32>& out)
{
    // The count comes first as 4 little-endian bytes, the layout writeInt32Array writes.
    const uint32 count = readUInt32();
    for (uint32 i = 0; i < count; ++i) {
        unsigned char b[4];
        if (read(b, 4) < 4)
            return;
        out.append(LittleEndian32(b));
    }
}

void CReader::readInt32Array(DArray<int>& out)
{
    const uint32 count = readUInt32();
    // A last element cut short is padded with zeros: 01 00 alone appends 1.
    for (uint32 i = 0; i < count && hasData(); ++i) {
        unsigned char b[4] = {};
        read(b, 4);
        out.append(LittleEndian32(b));
    }
}

int64 CReader::readCString(DString& out)
{
    out.clear();
    while (hasData()) {
        // The NUL is consumed but not stored; data ending without one gives what was read.
        const char c = data_[position_++];
        if (c == 0)
            break;
        out.append(c);
    }
    return out.length();
}

int64 CReader::readWideCStringMax(DWString& out, int64 max)
{
    out.clear();
    // max < 0 means no limit; max counts 16-bit units, not bytes.
    while (max < 0 || static_cast<int64>(out.length()) < max) {
        if (!hasData())
            break;
        const uint32 low = static_cast<uint32>(readByte());
        // At the end readByte gives 0, so an odd last byte becomes a unit with a zero high byte.
        const uint32 unit = low | (static_cast<uint32>(readByte()) << 8);
        if (unit == 0)
            break;
        out.append(static_cast<wchar_t>(unit));
    }
    return out.length();
}

int64 CReader::readWideCString(DWString& out)
{
    return readWideCStringMax(out, -1);
}

int64 CReader::readWideChars(DWString& out, int64 n)
{
    CheckReadSize(n);
    out.clear();
    out.reserve(static_cast<ptrdiff_t>(n));
    // out always gets n units; once data ends they are zeros, since readByte then returns 0.
    for (int64 i = 0; i < n; ++i) {
        const uint32 low = static_cast<uint32>(readByte());
        out.append(static_cast<wchar_t>(low | (static_cast<uint32>(readByte()) << 8)));
    }
    return out.length();
}

int64 CReader::readString(DString& out, int64 n)
{
    CheckReadSize(n);
    out.reserve(n);
    // Reads straight into out's storage, then sets the length to the bytes actually read.
    const int64 got = read(out.data(), n);
    out.setLength(got);
    return got;
}

int64 CReader::readFixedString(DString& out, int64 n)
{
    const int64 got = readString(out, n);
    // Only one trailing NUL is dropped: "ab" followed by two NULs keeps one of them.
    if (got > 0 && out[got - 1] == 0) {
        out.setLength(got - 1);
        return got - 1;
    }
    return got;
}

int64 CReader::readLine(DString& out, int64 max)
{
    out.clear();
    // Stopping at max leaves the line end unread for the next call.
    while (out.length() < max && hasData()) {
        const char c = data_[position_++];
        if (c == '\n' || c == '\r') {
            if (hasData()) {
                const char d = data_[position_++];
                // The second byte is kept only when it is the other line-end byte: "\r\n" goes
                // whole, while "\n\n" leaves the second '\n' as an empty line.
                if (!((d == '\n' || d == '\r') && d != c))
                    stepBack();
            }
            break;
        }
        out.append(c);
    }
    return out.length();
}

bool CReader::appendLine(DString& out)
{
    while (hasData()) {
        const char* start = data_ + position_;
        const size_t available = static_cast<size_t>(size_ - position_);
        // Searches only what is buffered now.
        const char* end = FindLineEnd(start, start + available);
        if (!end) {
            out.append(start, static_cast<int64>(available));
            // No line end in the window: take all of it and loop, so hasData can refill and the
            // search goes on.
            position_ = size_;
            continue;
        }
        out.append(start, end - start);
        position_ += end - start + 1;
        const char c = *end;
        if (position_ < size_) {
            const char d = data_[position_];
            if ((d == 0 || d == '\n' || d == '\r') && d != c)
                ++position_;
        } else if (hasData()) {
            const char d = data_[position_];
            if ((d == 0 || d == '\n' || d == '\r') && d != c)
                ++position_;
        }
        return true;
    }
    return false;
}

int64 CReader::readToken(DString& out, const char* delimiters, bool skipLeading, bool skipTrailing)
{
    out.clear();
    if (!delimiters)
        delimiters = "";
    if (skipLeading)
        skipChars(delimiters);
    while (hasData()) {
        const char c = data_[position_++];
        // The c != 0 test keeps strchr from matching its own terminator.
        if (c != 0 && std::strchr(delimiters, c)) {
            if (skipTrailing)
                skipChars(delimiters);
            else
                stepBack();
            break;
        }
        out.append(c);
    }
    return out.length();
}

int64 CReader::readWord(DString& out)
{
    // Leading white space is skipped; the ending delimiter stays unread.
    return readToken(out, " \t\n\r\f", true, false);
}

int CReader::readUntilChar(char c, DString* out)
{
    const int64 start = getPosition();
    // Remembered so a failed search can cut out back to what it held before.
    const int64 outStart = out ? out->length() : 0;
    while (hasData()) {
        const char b = data_[position_++];
        if (b == c)
            return 0;
        if (out)
            out->append(b);
    }
    seek(start);
    if (out)
        out->setLength(outStart);
    return -1;
}

int CReader::skipToChar(char c)
{
    // Unlike readUntilChar, a failed search leaves the position at the end.
    while (hasData()) {
        if (data_[position_++] == c)
            return 0;
    }
    return -1;
}

template <typename Text>
int CReader::readThroughCharInto(char c, int64 max, Text& out)
{
    // max <= 0 reads nothing and returns -1. Example: "ab;c" with ';' and max 10 puts "ab;" in out
    // and returns 0.
    for (int64 n = 0; n < max && hasData(); ++n) {
        const char b = data_[position_++];
        out.append(b);
        if (b == c)
            return 0;
    }
    return -1;
}

int CReader::readThroughChar(char c, int64 max, DString& out)
{
    return readThroughCharInto(c, max, out);
}

int CReader::readThroughChar(char c, int64 max, DNarrowText& out)
{
    return readThroughCharInto(c, max, out);
}

template <typename Text>
int CReader::readUntilMarker(const char* marker, int64 length, Text& out, int64 max, MarkerCompare compare)
{
    if (!marker || length <= 0)
        return -1;
    const char last = marker[length - 1];
    for (int64 n = 0; (max <= 0 || n < max) && hasData(); ++n) {
        const char b = data_[position_++];
        out.append(b);
        // The cheap test on the last marker byte comes first; only then is the whole tail
        // compared.
        const bool lastMatches = compare == MarkerCompare::NoCase ? ToLowerAscii(b) == ToLowerAscii(last) : b == last;
        if (!lastMatches || out.length() < length)
            continue;
        // The tail of out is compared, so text out held before the call can be part of a match.
        const char* tail = out.str() + out.length() - length;
        const bool found = compare == MarkerCompare::NoCase ? EqualNoCase(tail, marker, static_cast<ptrdiff_t>(length))
                                                             : std::memcmp(tail, marker, static_cast<size_t>(length)) == 0;
        if (found)
            return 0;
    }
    return -1;
}

int CReader::readUntil(const char* marker, DString& out, int64 max)
{
    return readUntilMarker(marker, marker ? static_cast<int64>(std::strlen(marker)) : 0, out, max, MarkerCompare::Exact);
}

int CReader::readUntil(const char* marker, DNarrowText& out, int64 max)
{
    return readUntilMarker(marker, marker ? static_cast<int64>(std::strlen(marker)) : 0, out, max, MarkerCompare::Exact);
}

int CReader::readUntilNoCase(const char* marker, DString& out, int64 max)
{
    return readUntilMarker(marker, marker ? static_cast<int64>(std::strlen(marker)) : 0, out, max, MarkerCompare::NoCase);
}

int CReader::readUntilBytes(const void* bytes, int count, DString& out, int64 max)
{
    // Maps max < 0 to 0, which readUntilMarker takes as no limit; max 0 is also no limit.
    return readUntilMarker(static_cast<const char*>(bytes), count, out, max < 0 ? 0 : max, MarkerCompare::Exact);
}

int CReader::skipPast(const char* marker, int64 length)
{
    if (!marker)
        return -1;
    if (length < 0)
        length = static_cast<int64>(std::strlen(marker));
    if (length == 0)
        return 0;
    // At least 1000 bytes, or twice the marker: length 10 gives 1000, length 800 gives 1600.
    const int64 window = MinOf(static_cast<int64>(1000) > 2 * length ? static_cast<int64>(1000) : 2 * length, kLargestRead);
    DString seen;
    while (hasData()) {
        seen.append(data_[position_++]);
        if (seen.length() >= length && std::memcmp(seen.str() + seen.length() - length, marker, static_cast<size_t>(length)) == 0)
            return 0;
        if (seen.length() > window)
            seen.remove(0, seen.length() - (length + 1));
    }
    return -1;
}

bool CReader::copyTo(DStreamBase& target, int64 from)
{
    // Fails when from lies beyond the valid size.
    if (!seek(from))
        return false;
    std::vector<char> piece(kCopyPiece);
    while (hasData()) {
        const int64 got = read(piece.data(), kCopyPiece);
        // A short write by the target stops the copy with false.
        if (got <= 0 || target.write(piece.data(), got) < got)
            return false;
    }
    return true;
}

bool CReader::copyCountTo(DStreamBase& target, int64 n)
{
    std::vector<char> piece(kCopyPiece);
    while (n > 0) {
        const int64 want = MinOf(n, kCopyPiece);
        const int64 got = read(piece.data(), want);
        // Fewer bytes than wanted stop the copy before writing that piece; earlier pieces are
        // already in the target.
        if (got < want || target.write(piece.data(), got) < got)
            return false;
        n -= got;
    }
    return true;
}

bool CReader::copyPrefixTo(DStreamBase& target, int64 n)
{
    // Copies n bytes from the start; false when fewer exist.
    return seek(0) && copyCountTo(target, n);
}

// ---- CCharWriteBuffer ----

CCharWriteBuffer::CCharWriteBuffer(int64 size) : CReader(size) {}

void CCharWriteBuffer::remove(int64 start, int64 count)
{
    CReader::remove(start, count);
    // After the removal, writing goes on at the new end.
    writePosition_ = size_;
}

void CCharWriteBuffer::setLength(int64 n)
{
    // The write position is clamped to 0..capacity and reading rewinds; size_ is only cut to the
    // capacity, so getSize can still report the larger old size.
    writePosition_ = n < 0 ? 0 : MinOf(n, capacity_);
    position_ = 0;
    if (size_ > capacity_)
        size_ = capacity_;
}

void CCharWriteBuffer::grow(int64 extra)
{
    int64 target;
    if (writePosition_ <= kDoublingLimit) {
        target = 2 * writePosition_;
        // Example: write position 1000, extra 10 gives target 2000 and a request of 2016; above 1
        // MiB, position 0x200000 with extra 100 gives 0x280064.
        if (target < writePosition_ + extra + 2)
            target = writePosition_ + extra + 2;
    } else {
        target = writePosition_ + writePosition_ / 4 + extra;
    }
    // Enough room already: no growth.
    if (target < capacity_)
        return;
    growKeeping(target + 16);
}

bool CCharWriteBuffer::write(const void* p, int64 n)
{
    if (n < 1)
        return true;
    if (!p)
        return false;
    const char* source = static_cast<const char*>(p);
    for (;;) {
        // Keeps capacity_ - writePosition_ from going negative.
        if (writePosition_ > capacity_)
            writePosition_ = capacity_;
        const int64 k = MinOf(capacity_ - writePosition_, n);
        if (k > 0) {
            std::memcpy(data_ + writePosition_, source, static_cast<size_t>(k));
            // Any write rewinds the reading position.
            position_ = 0;
            writePosition_ += k;
            if (size_ < writePosition_)
                size_ = writePosition_;
            source += k;
            n -= k;
        }
        if (n == 0)
            return true;
        grow(n);
        // grow made no room; the bytes copied so far stay written.
        if (writePosition_ >= capacity_) {
            StreamLogValue("CCharWriteBuffer64 -- write failed, size = ", n);
            return false;
        }
    }
}

void CCharWriteBuffer::writeByte(char c)
{
    // grow(1) doubles the buffer, so byte-by-byte writing stays cheap.
    if (writePosition_ >= capacity_)
        grow(1);
    data_[writePosition_++] = c;
    if (size_ < writePosition_)
        size_ = writePosition_;
}

void CCharWriteBuffer::writeInt16(int16 value)
{
    // Low byte first: writeInt32 of 0x12345678 gives 78 56 34 12.
    writeByte(static_cast<char>(value & 0xFF));
    writeByte(static_cast<char>((value >> 8) & 0xFF));
}

void CCharWriteBuffer::writeInt32(int32 value)
{
    writeInt16(static_cast<int16>(value & 0xFFFF));
    writeInt16(static_cast<int16>((static_cast<uint32>(value) >> 16) & 0xFFFF));
}

void CCharWriteBuffer::writeInt64(int64 value)
{
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>((static_cast<uint64>(value) >> (8 * i)) & 0xFF);
    write(b, 8);
}

void CCharWriteBuffer::writeCString(const char* text)
{
    if (!text)
        text = "";
    // The + 1 writes the NUL too; a null text writes a single NUL.
    write(text, static_cast<int64>(std::strlen(text)) + 1);
}

void CCharWriteBuffer::writeWideCString(const wchar_t* text, int64 count)
{
    if (text) {
        // count < 0 writes up to the first zero unit; otherwise exactly count units, zeros
        // included. Each wchar_t is cut to 16 bits.
        for (int64 i = 0; count < 0 ? text[i] != 0 : i < count; ++i)
            writeInt16(static_cast<int16>(text[i] & 0xFFFF));
    }
    // Always ends with a zero unit, also for null text, which readWideCString reads back.
    writeInt16(0);
}

void CCharWriteBuffer::writeRepeated(char c, int count)
{
    // A count of 0 or below writes nothing.
    for (int i = 0; i < count; ++i)
        writeByte(c);
}

void CCharWriteBuffer::writeInt32Array(const DPtrArray<int32>& values)
{
    // The count first, then each value, all little-endian: the layout readInt32Array reads.
    writeInt32(static_cast<int32>(values.count()));
    for (int64 i = 0; i < values.count(); ++i)
        writeInt32(values[i]);
}

void CCharWriteBuffer::writeInt32Array(const DArray<int>& values)
{
    writeInt32(values.count());
    for (int i = 0; i < values.count(); ++i)
        writeInt32(values[i]);
}

void CCharWriteBuffer::clear()
{
    // Size and both positions to 0; the storage and its capacity are kept.
    reset();
    writePosition_ = 0;
}

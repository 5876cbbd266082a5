/*
 * Stores a growable, 0-terminated run of 32-bit code points in one owned buffer. text_ and
 * maxLength_ mirror that buffer; every method that replaces or resizes the buffer calls
 * resetToBuffer afterwards so that text_ points into the new block, maxLength_ is the capacity
 * minus the terminator, and the terminator is written again. append grows through reserve.
 * appendUtf8 decodes UTF-8 into code points, and toUtf8 encodes them back in chunks into a
 * DString.
 */
#include "DString32.h"

#include "DString.h"
#include "GrowCapacity.h"
#include "TextEncodings.h"

#include <cstring>
#include <limits>

namespace {
const int64 kMaxInt64 = std::numeric_limits<int64>::max();
// The first buffer, then the work capacity it grows to at once (2048 units by the string rule).
const int64 kFirstUnits = 128;
const int64 kStartCapacity = 1024;
} // namespace

DString32::DString32(IAllocator* allocator) : buffer_(allocator)
{
    // The first block is replaced straight away by resetCapacity, which discards the text and asks
    // for the larger work buffer.
    buffer_.allocate(kFirstUnits, false);
    resetCapacity(kStartCapacity);
}

DString32::~DString32()
{
    buffer_.freeBuffer();
    text_ = nullptr;
    length_ = 0;
    maxLength_ = 0;
}

void DString32::reserve(int64 n)
{
    // When n equals maxLength_, the call goes on, but the capacity test fails and only
    // resetToBuffer runs.
    if (n < maxLength_)
        return;
    if (n >= kMaxInt64)
        throw allocator_bad_alloc(static_cast<uint64>(n));
    // One unit more than n holds the terminator; for example, reserve(4095) asks for 4096 units.
    const int64 want = n + 1;
    if (buffer_.capacity() < want) {
        const int64 newCapacity = GrowCapacity(buffer_.capacity(), want);
        char32_t* block = buffer_.obtain(newCapacity);
        if (!block)
            throw allocator_bad_alloc(static_cast<uint64>(newCapacity));
        if (buffer_.data())
            std::memcpy(block, buffer_.data(), static_cast<size_t>(length_ + 1) * sizeof(char32_t));
        buffer_.replaceWithOwned(block, newCapacity);
    }
    resetToBuffer();
}

void DString32::resetCapacity(int64 n)
{
    // A negative request is treated as 0, so the buffer still gets one unit for the terminator.
    if (n < 0)
        n = 0;
    if (n >= kMaxInt64)
        throw allocator_bad_alloc(static_cast<uint64>(n));
    // The fields are cleared before the buffer changes, so resetToBuffer starts from an empty
    // text.
    length_ = 0;
    text_ = nullptr;
    maxLength_ = 0;
    buffer_.allocate(n + 1, n >= 64);
    resetToBuffer();
}

void DString32::append(char32_t codePoint)
{
    if (length_ >= maxLength_)
        reserve(maxLength_ > (kMaxInt64 - 1) / 2 ? kMaxInt64 : 2 * maxLength_ + 1);
    text_[length_++] = codePoint;
    text_[length_] = 0;
}

void DString32::clear()
{
    length_ = 0;
    terminate();
}

void DString32::terminate()
{
    if (text_)
        text_[length_] = 0;
}

void DString32::resetToBuffer()
{
    text_ = buffer_.data();
    // A zero capacity yields maxLength_ 0; a length longer than the new room is cut down to fit.
    maxLength_ = buffer_.capacity() > 0 ? buffer_.capacity() - 1 : 0;
    if (length_ > maxLength_)
        length_ = maxLength_;
    terminate();
}

char32_t DString32::at(int64 index) const
{
    return (index >= 0 && index < length_) ? text_[index] : 0;
}

void DString32::blankAt(int64 index)
{
    if (index >= 0 && index < length_)
        text_[index] = 0x20;
}

void DString32::toUtf8(DString& out) const
{
    out.clear();
    char chunk[256];
    int used = 0;
    for (int64 i = 0; i < length_; ++i) {
        // The chunk is flushed once fewer than four bytes remain, so there is always room for the
        // longest UTF-8 sequence. A 256-byte chunk is flushed when used reaches 253.
        if (used > static_cast<int>(sizeof chunk) - 4) {
            out.append(chunk, used);
            used = 0;
        }
        used += EncodeUtf8(static_cast<uint32>(text_[i]), chunk + used);
    }
    if (used > 0)
        out.append(chunk, used);
}

bool DString32::appendUtf8(const char* text, ptrdiff_t length, uint32 replacement)
{
    if (!text)
        return true;
    const int64 n = length < 0 ? static_cast<int64>(std::strlen(text)) : static_cast<int64>(length);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = p + n;
    bool clean = true;
    auto replace = [&]() {
        if (replacement != 0)
            append(static_cast<char32_t>(replacement));
        clean = false;
    };
    while (p < end) {
        // ASCII bytes are appended directly, without calling the decoder.
        if (*p < 0x80) {
            append(static_cast<char32_t>(*p++));
            continue;
        }
        uint32 c;
        int consumed;
        const Utf8Status status = DecodeUtf8(p, end, &c, &consumed);
        if (status == Utf8Status::Truncated) {
            replace();
            // A cut-off sequence can only be at the end, so one replacement ends decoding.
            break;
        }
        if (status == Utf8Status::Invalid) {
            replace();
            // Only the first byte is skipped, so a valid sequence that follows is still decoded.
            ++p;
            continue;
        }
        p += consumed;
        if (IsHighSurrogate(c)) {
            uint32 low;
            int lowConsumed;
            // The next sequence is taken only if it decodes as a low surrogate; otherwise p stays
            // where it is and the next pass decodes that sequence by itself.
            if (p < end && DecodeUtf8(p, end, &low, &lowConsumed) == Utf8Status::Ok &&
                IsLowSurrogate(low)) {
                append(static_cast<char32_t>(CombineSurrogates(c, low)));
                p += lowConsumed;
            } else {
                replace(); // unpaired; what follows is decoded on its own
            }
            continue;
        }
        if (IsLowSurrogate(c)) {
            replace();
            continue;
        }
        append(static_cast<char32_t>(c));
    }
    return clean;
}

// The checked UTF converters: UTF-8 is decoded by its lead byte's count of trailing bytes and
// checked byte by byte before a value is built from it.
#include "CheckedUtfConversions.h"

namespace {

const uint32 kReplacement = 0xFFFD;
const uint32 kMaxBmp = 0xFFFF;
const uint32 kMaxLegal = 0x10FFFF;
const uint32 kHighFirst = 0xD800;
const uint32 kHighLast = 0xDBFF;
const uint32 kLowFirst = 0xDC00;
const uint32 kLowLast = 0xDFFF;
const int kHalfShift = 10;
const uint32 kHalfBase = 0x10000;
const uint32 kHalfMask = 0x3FF;

bool IsSurrogateValue(uint32 value)
{
    return value >= kHighFirst && value <= kLowLast;
}

// Trailing bytes after a lead byte: 0 for 00..BF, 1 for C0..DF, 2 for E0..EF, 3 for F0..F7,
// 4 for F8..FB, 5 for FC..FF.
int TrailingBytes(uint8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What the accumulated bytes of a sequence exceed its value by, per count of trailing bytes.
const uint32 kSequenceOffsets[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                    0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// First-byte marks of UTF-8 sequences of 1 to 4 bytes.
const uint8 kFirstByteMarks[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

// The length bytes at source, all present, form a legal sequence.
bool IsLegalSequence(const uint8* source, int length)
{
    if (length < 1 || length > 4)
        return false;
    for (int i = length - 1; i >= 1; --i) {
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    }
    const uint8 lead = source[0];
    if (length > 1) {
        const uint8 second = source[1];
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return false;
    }
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    return lead <= 0xF4;
}

// Decodes one UTF-8 sequence. UtfConversionComplete with *value set and *source advanced, or the
// reason it cannot, with *source unchanged.
int DecodeUtf8(const uint8** source, const uint8* sourceEnd, uint32* value)
{
    const uint8* p = *source;
    const int trailing = TrailingBytes(*p);
    if (trailing >= sourceEnd - p)
        return UtfSourceExhausted;
    if (!IsLegalSequence(p, trailing + 1))
        return UtfSourceIllegal;
    uint32 ch = 0;
    for (int i = 0; i <= trailing; ++i) {
        ch += *p++;
        if (i < trailing)
            ch <<= 6;
    }
    *value = ch - kSequenceOffsets[trailing];
    *source = p;
    return UtfConversionComplete;
}

// Reads one value from UTF-16: a pair gives its combined value; an unpaired surrogate is
// UtfSourceIllegal in strict mode and itself in lenient mode; a high surrogate that ends the
// source is UtfSourceExhausted. *source advances only on success.
int DecodeUtf16(const uint16** source, const uint16* sourceEnd, uint32* value, int mode)
{
    const uint16* p = *source;
    uint32 ch = *p++;
    if (ch >= kHighFirst && ch <= kHighLast) {
        if (p >= sourceEnd)
            return UtfSourceExhausted;
        const uint32 low = *p;
        if (low >= kLowFirst && low <= kLowLast) {
            ch = ((ch - kHighFirst) << kHalfShift) + (low - kLowFirst) + kHalfBase;
            ++p;
        } else if (mode == UtfStrict) {
            return UtfSourceIllegal;
        }
    } else if (mode == UtfStrict && ch >= kLowFirst && ch <= kLowLast) {
        return UtfSourceIllegal;
    }
    *value = ch;
    *source = p;
    return UtfConversionComplete;
}

// A value read from UTF-8 or UTF-32: surrogates and values above U+10FFFF are illegal in strict
// mode and U+FFFD in lenient mode.
int CheckScalar(uint32* value, int mode)
{
    if (!IsSurrogateValue(*value) && *value <= kMaxLegal)
        return UtfConversionComplete;
    if (mode == UtfStrict)
        return UtfSourceIllegal;
    *value = kReplacement;
    return UtfConversionComplete;
}

// Writes value (at most U+10FFFF) as one or two UTF-16 units; false when they do not fit.
bool EncodeUtf16(uint32 value, uint16** target, uint16* targetEnd)
{
    uint16* t = *target;
    if (value <= kMaxBmp) {
        if (targetEnd - t < 1)
            return false;
        *t++ = static_cast<uint16>(value);
    } else {
        if (targetEnd - t < 2)
            return false;
        value -= kHalfBase;
        *t++ = static_cast<uint16>((value >> kHalfShift) + kHighFirst);
        *t++ = static_cast<uint16>((value & kHalfMask) + kLowFirst);
    }
    *target = t;
    return true;
}

// Writes value as 1 to 4 UTF-8 bytes (a value above U+10FFFF as U+FFFD); false when they do
// not fit.
bool EncodeUtf8(uint32 value, uint8** target, uint8* targetEnd)
{
    int length;
    if (value < 0x80)
        length = 1;
    else if (value < 0x800)
        length = 2;
    else if (value < 0x10000)
        length = 3;
    else if (value <= kMaxLegal)
        length = 4;
    else {
        value = kReplacement;
        length = 3;
    }
    uint8* t = *target;
    if (targetEnd - t < length)
        return false;
    for (int i = length - 1; i >= 1; --i) {
        t[i] = static_cast<uint8>((value | 0x80) & 0xBF);
        value >>= 6;
    }
    t[0] = static_cast<uint8>(value | kFirstByteMarks[length]);
    *target = t + length;
    return true;
}

} // namespace

bool IsLegalUTF8Sequence(const uint8* start, const uint8* end)
{
    if (!start || !end || start >= end)
        return false;
    const int length = TrailingBytes(*start) + 1;
    if (length > end - start)
        return false;
    return IsLegalSequence(start, length);
}

int ConvertUTF8toUTF16(const uint8** sourceStart, const uint8* sourceEnd, uint16** targetStart,
                       uint16* targetEnd, int mode)
{
    int result = UtfConversionComplete;
    const uint8* source = *sourceStart;
    uint16* target = *targetStart;
    while (source < sourceEnd) {
        const uint8* sequence = source;
        uint32 value = 0;
        result = DecodeUtf8(&source, sourceEnd, &value);
        if (result == UtfConversionComplete)
            result = CheckScalar(&value, mode);
        if (result == UtfConversionComplete && !EncodeUtf16(value, &target, targetEnd))
            result = UtfTargetExhausted;
        if (result != UtfConversionComplete) {
            source = sequence;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF8toUTF32(const uint8** sourceStart, const uint8* sourceEnd, uint32** targetStart,
                       uint32* targetEnd, int mode)
{
    int result = UtfConversionComplete;
    const uint8* source = *sourceStart;
    uint32* target = *targetStart;
    while (source < sourceEnd) {
        const uint8* sequence = source;
        uint32 value = 0;
        result = DecodeUtf8(&source, sourceEnd, &value);
        if (result == UtfConversionComplete)
            result = CheckScalar(&value, mode);
        if (result == UtfConversionComplete && target >= targetEnd)
            result = UtfTargetExhausted;
        if (result != UtfConversionComplete) {
            source = sequence;
            break;
        }
        *target++ = value;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF16toUTF8(const uint16** sourceStart, const uint16* sourceEnd, uint8** targetStart,
                       uint8* targetEnd, int mode)
{
    int result = UtfConversionComplete;
    const uint16* source = *sourceStart;
    uint8* target = *targetStart;
    while (source < sourceEnd) {
        const uint16* sequence = source;
        uint32 value = 0;
        result = DecodeUtf16(&source, sourceEnd, &value, mode);
        if (result == UtfConversionComplete && !EncodeUtf8(value, &target, targetEnd))
            result = UtfTargetExhausted;
        if (result != UtfConversionComplete) {
            source = sequence;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF16toUTF32(const uint16** sourceStart, const uint16* sourceEnd, uint32** targetStart,
                        uint32* targetEnd, int mode)
{
    int result = UtfConversionComplete;
    const uint16* source = *sourceStart;
    uint32* target = *targetStart;
    while (source < sourceEnd) {
        const uint16* sequence = source;
        uint32 value = 0;
        result = DecodeUtf16(&source, sourceEnd, &value, mode);
        if (result == UtfConversionComplete && target >= targetEnd)
            result = UtfTargetExhausted;
        if (result != UtfConversionComplete) {
            source = sequence;
            break;
        }
        *target++ = value;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF32toUTF16(const uint32** sourceStart, const uint32* sourceEnd, uint16** targetStart,
                        uint16* targetEnd, int mode)
{
    int result = UtfConversionComplete;
    const uint32* source = *sourceStart;
    uint16* target = *targetStart;
    while (source < sourceEnd) {
        uint32 value = *source;
        result = CheckScalar(&value, mode);
        if (result == UtfConversionComplete && !EncodeUtf16(value, &target, targetEnd))
            result = UtfTargetExhausted;
        if (result != UtfConversionComplete)
            break;
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int ConvertUTF32toUTF8(const uint32** sourceStart, const uint32* sourceEnd, uint8** targetStart,
                       uint8* targetEnd, int mode)
{
    int result = UtfConversionComplete;
    const uint32* source = *sourceStart;
    uint8* target = *targetStart;
    while (source < sourceEnd) {
        uint32 value = *source;
        result = CheckScalar(&value, mode);
        if (result == UtfConversionComplete && !EncodeUtf8(value, &target, targetEnd))
            result = UtfTargetExhausted;
        if (result != UtfConversionComplete)
            break;
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

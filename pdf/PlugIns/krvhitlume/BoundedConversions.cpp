// Bounded conversions: the core's converters, with a cut output trimmed to whole characters.
#include "BoundedConversions.h"

#include "TextEncodings.h"

namespace {

// The length of the longest prefix of out[0, written) that ends on a whole UTF-8 sequence and
// not on the first half of a surrogate pair (the core writes each unit of a pair as its own
// 3-byte sequence, a high surrogate as ED A0..AF xx).
int64 WholeUtf8Prefix(const char* out, int64 written)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(out);
    int64 lead = written;
    while (lead > 0 && (bytes[lead - 1] & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return written;
    --lead;
    if (written - lead < 1 + Utf8TrailingCount(bytes[lead])) {
        written = lead; // the last sequence is cut: drop it, then look at the one before
        if (written < 3)
            return written;
        lead = written - 3;
    }
    const bool highSurrogate = written - lead == 3 && bytes[lead] == 0xED &&
                               bytes[lead + 1] >= 0xA0 && bytes[lead + 1] <= 0xAF;
    return highSurrogate ? lead : written;
}

template <typename T>
BoundedConversion Finish(T* out, int64 size, int64 stored, int64 whole, int64 need,
                         int* written, int64* needed)
{
    if (whole < stored)
        out[whole] = 0;
    if (written)
        *written = static_cast<int>(whole);
    if (needed)
        *needed = need;
    return need <= size ? BoundedConversion::Complete : BoundedConversion::Truncated;
}

} // namespace

BoundedConversion Utf8ToUtf16Bounded(wchar_t* out, int outSize, const char* text, int length,
                                     int* written, int64* needed)
{
    const int64 size = out && outSize > 0 ? outSize : 0;
    int64 need = -1; // set by the converter only when the result does not fit
    const int64 stored = ConvertUtf8ToUtf16(size > 0 ? out : nullptr, size, text, length, &need);
    if (need < 0)
        need = stored + 1;
    int64 whole = stored;
    // A cut result must not end in the first half of a surrogate pair.
    if (need > stored + 1 && whole > 0 && IsHighSurrogate(static_cast<uint32>(out[whole - 1])))
        --whole;
    return Finish(out, size, stored, whole, need, written, needed);
}

BoundedConversion Utf16ToUtf8Bounded(char* out, int outSize, const wchar_t* text, int length,
                                     int* written, int64* needed)
{
    const int64 size = out && outSize > 0 ? outSize : 0;
    int64 need = 0;
    const int64 stored = ConvertUtf16ToUtf8(size > 0 ? out : nullptr, size, text, length, &need);
    const int64 whole = need > stored + 1 ? WholeUtf8Prefix(out, stored) : stored;
    return Finish(out, size, stored, whole, need, written, needed);
}

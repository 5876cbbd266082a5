#include "TextEncodings.h"

#include "DWString.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const uint32 kMaxCodePoint = 0x10FFFF;

// The strict decoder behind every UTF-8 reader of the library; p < end.
inline Utf8Status DecodeStrict(const unsigned char* p, const unsigned char* end, uint32* codePoint,
                               int* consumed)
{
    const uint32 lead = p[0];
    if (lead < 0x80) {
        *codePoint = lead;
        *consumed = 1;
        return Utf8Status::Ok;
    }
    // Allowed range of the first continuation byte; later ones are always 80-BF.
    uint32 low = 0x80;
    uint32 high = 0xBF;
    int trailing;
    uint32 value;
    if (lead < 0xC2) {
        return Utf8Status::Invalid; // 80-BF stray continuation, C0 C1 always overlong
    } else if (lead < 0xE0) {
        trailing = 1;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        trailing = 2;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // below: overlong. ED A0-BF (surrogates) stays allowed.
    } else if (lead < 0xF5) {
        trailing = 3;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // below: overlong
        else if (lead == 0xF4)
            high = 0x8F; // above: beyond 10FFFF
    } else {
        return Utf8Status::Invalid; // F5-F7 beyond 10FFFF, F8-FF 5- and 6-byte forms
    }
    const ptrdiff_t available = end - p - 1;
    for (int i = 1; i <= trailing; ++i) {
        if (i > available)
            return Utf8Status::Truncated;
        const uint32 b = p[i];
        if (b < low || b > high)
            return Utf8Status::Invalid;
        value = (value << 6) | (b & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    *codePoint = value;
    *consumed = trailing + 1;
    return Utf8Status::Ok;
}

int64 NarrowLength(const char* text)
{
    return text ? static_cast<int64>(std::strlen(text)) : 0;
}

} // namespace

// ---- Code points and sequences ----

bool SplitToSurrogates(int codePoint, wchar_t* high, wchar_t* low)
{
    wchar_t h;
    wchar_t l = 0;
    bool pair = false;
    if (codePoint < 0 || static_cast<uint32>(codePoint) > kMaxCodePoint) {
        h = static_cast<wchar_t>(kReplacementCharacter); // no UTF-16 form
    } else if (codePoint >= 0x10000) {
        const uint32 v = static_cast<uint32>(codePoint) - 0x10000;
        h = static_cast<wchar_t>(0xD800 | (v >> 10));
        l = static_cast<wchar_t>(0xDC00 | (codePoint & 0x3FF));
        pair = true;
    } else {
        h = static_cast<wchar_t>(codePoint);
    }
    if (high)
        *high = h;
    if (low)
        *low = l;
    return pair;
}

int Utf8LeadInfo(unsigned char lead, int* offset)
{
    static const int kOffsets[6] = {0, 0x3080, 0xE2080, 0x3C82080, static_cast<int>(0xFA082080u),
                                    static_cast<int>(0x82082080u)};
    const int count = Utf8TrailingCount(lead);
    if (offset)
        *offset = kOffsets[count];
    return count;
}

int Utf8TrailingCount(unsigned char lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFD)
        return 4;
    return 5;
}

Utf8Status DecodeUtf8(const unsigned char* p, const unsigned char* end, uint32* codePoint,
                      int* consumed)
{
    uint32 c = 0;
    int n = 0;
    const Utf8Status status =
        (p && p < end) ? DecodeStrict(p, end, &c, &n) : Utf8Status::Truncated;
    if (codePoint)
        *codePoint = status == Utf8Status::Ok ? c : kReplacementCharacter;
    if (consumed)
        *consumed = n;
    return status;
}

bool DecodeUtf8Sequence(const unsigned char* p, ptrdiff_t available, uint32* codePoint,
                        int* length)
{
    if (!p || available <= 0) {
        if (length)
            *length = 0;
        return false;
    }
    const int announced = p[0] < 0xC0 ? 1 : Utf8TrailingCount(p[0]) + 1;
    if (length)
        *length = announced;
    if (announced > available)
        return false;
    uint32 c;
    int n;
    if (DecodeStrict(p, p + available, &c, &n) != Utf8Status::Ok)
        return false;
    if (codePoint)
        *codePoint = c;
    return true;
}

bool IsValidUtf8(const char* text, int64 length, bool allowTruncatedEnd)
{
    if (!text)
        return false;
    if (length < 0)
        length = NarrowLength(text);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (length > 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return true;
    const unsigned char* end = p + length;
    while (p < end) {
        if (*p == 0)
            return false;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        uint32 c;
        int n;
        switch (DecodeStrict(p, end, &c, &n)) {
        case Utf8Status::Ok:
            p += n;
            break;
        case Utf8Status::Invalid:
            return false;
        case Utf8Status::Truncated:
            return allowTruncatedEnd;
        }
    }
    return true;
}

int EncodeUtf8(uint32 c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    if (c <= kMaxCodePoint) {
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
        return 4;
    }
    return 0;
}

// ---- The sink's conversions ----

namespace {

// One UTF-16 unit as UTF-8; put stores one byte.
template <typename Put>
inline void EncodeUnit(uint32 u, Put put)
{
    if (u < 0x80) {
        put(u);
    } else if (u < 0x800) {
        put(0xC0 | (u >> 6));
        put(0x80 | (u & 0x3F));
    } else {
        put(0xE0 | (u >> 12));
        put(0x80 | ((u >> 6) & 0x3F));
        put(0x80 | (u & 0x3F));
    }
}

// One wchar_t as UTF-8: a unit, or in the host build a value above 0xFFFF as the pair that
// stands for it, unit by unit.
template <typename Put>
inline void EncodeWideChar(uint32 u, Put put)
{
#if WCHAR_MAX > 0xFFFF
    if (u > 0xFFFF) {
        wchar_t high;
        wchar_t low;
        if (SplitToSurrogates(static_cast<int>(u <= kMaxCodePoint ? u : kReplacementCharacter), &high, &low)) {
            EncodeUnit(static_cast<uint32>(high), put);
            EncodeUnit(static_cast<uint32>(low), put);
        } else {
            EncodeUnit(kReplacementCharacter, put);
        }
        return;
    }
#endif
    EncodeUnit(u, put);
}

// Sixteen units or bytes of ASCII at a time, where the platform has the instructions for it.
#if defined(__SSE2__) && WCHAR_MAX == 0xFFFF
const int kAsciiBlock = 16;

// True, with the 16 units from text copied as bytes to out, when all of them are below 0x80.
inline bool CopyAsciiUnitBlock(const wchar_t* text, char* out)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    return true;
}

// True, with the 16 bytes from p copied as units to out, when all of them are below 0x80.
inline bool CopyAsciiByteBlock(const unsigned char* p, wchar_t* out)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(bytes) != 0)
        return false;
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    return true;
}
#else
const int kAsciiBlock = 0; // no block copies: every unit on its own

inline bool CopyAsciiUnitBlock(const wchar_t*, char*) { return false; }
inline bool CopyAsciiByteBlock(const unsigned char*, wchar_t*) { return false; }
#endif

// Decodes the sequence at p (p < end), puts its units and returns where decoding goes on.
template <typename Put>
inline const unsigned char* DecodeSequence(const unsigned char* p, const unsigned char* const end, Put put)
{
    uint32 c;
    int n;
    switch (DecodeStrict(p, end, &c, &n)) {
    case Utf8Status::Ok:
        if (c >= 0x10000) {
            const uint32 v = c - 0x10000;
            put(0xD800 | (v >> 10));
            put(0xDC00 | (v & 0x3FF));
        } else {
            put(c); // surrogate forms become their own unit
        }
        return p + n;
    case Utf8Status::Invalid:
        put(kReplacementCharacter);
        return p + 1; // go on at the byte after the bad lead
    case Utf8Status::Truncated:
        put(kReplacementCharacter);
        return end;
    }
    return end;
}

// The UTF-8 -> UTF-16 loop over [p, end); put stores one unit.
template <typename Put>
void DecodeBytes(const unsigned char* p, const unsigned char* const end, Put put)
{
    while (p < end) {
        if (*p < 0x80)
            put(*p++);
        else
            p = DecodeSequence(p, end, put);
    }
}

} // namespace

template <>
void BoundedTextSink<char>::putUtf16(const wchar_t* text, int64 count)
{
    if (!text)
        return;
    if (count < 0)
        count = static_cast<int64>(std::wcslen(text));
    // Work on locals: stores through char* may alias the members.
    char* const out = out_;
    const int64 limit = size_ - 1; // bytes are stored while written < limit
    int64 written = written_;
    int64 overflow = overflow_;
    if (count <= (limit - written) / 3) {
        // At most 3 bytes per unit (a host value above 0xFFFF: 2 units of 3 bytes for 1 unit
        // of input, counted below), so everything fits: no bound checks.
#if WCHAR_MAX > 0xFFFF
        if (count <= (limit - written) / 6)
#endif
        {
            // Blocks of ASCII are copied at once. The units of a block that is not all ASCII go
            // one by one in a loop of their own before the next block is tried, so that mixed
            // text pays one try per block.
            char* o = out + written;
            const auto store = [&](uint32 byte) { *o++ = static_cast<char>(byte); };
            const wchar_t* p = text;
            const wchar_t* const end = text + count;
            while (kAsciiBlock > 0 && end - p >= kAsciiBlock) {
                if (CopyAsciiUnitBlock(p, o)) {
                    p += kAsciiBlock;
                    o += kAsciiBlock;
                    continue;
                }
                const wchar_t* const blockEnd = p + kAsciiBlock;
                do
                    EncodeWideChar(static_cast<uint32>(*p++), store);
                while (p < blockEnd);
            }
            while (p < end)
                EncodeWideChar(static_cast<uint32>(*p++), store);
            written_ = o - out;
            return;
        }
    }
    // Room for fewer than 3 bytes a unit: blocks of ASCII while they fit, every byte checked.
    const auto storeChecked = [&](uint32 byte) {
        if (written < limit)
            out[written++] = static_cast<char>(byte);
        else
            ++overflow;
    };
    int64 blocksFrom = 0;
    for (int64 i = 0; i < count;) {
        if (kAsciiBlock > 0 && i >= blocksFrom && count - i >= kAsciiBlock && limit - written >= kAsciiBlock) {
            if (CopyAsciiUnitBlock(text + i, out + written)) {
                i += kAsciiBlock;
                written += kAsciiBlock;
                continue;
            }
            blocksFrom = i + kAsciiBlock;
        }
        EncodeWideChar(static_cast<uint32>(text[i++]), storeChecked);
    }
    written_ = written;
    overflow_ = overflow;
}

template <>
void BoundedTextSink<wchar_t>::putUtf8(const char* text, int64 count)
{
    if (!text)
        return;
    if (count < 0)
        count = NarrowLength(text);
    wchar_t* const out = out_;
    const int64 limit = size_ - 1;
    int64 written = written_;
    int64 overflow = overflow_;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (count <= limit - written) {
        // Never more units than bytes: everything fits, no bound checks. Blocks of ASCII are
        // copied at once, tried as in the other direction.
        const unsigned char* const end = p + count;
        const auto store = [&](uint32 unit) { out[written++] = static_cast<wchar_t>(unit); };
        const unsigned char* blocksFrom = p;
        while (p < end) {
            if (kAsciiBlock > 0 && p >= blocksFrom && end - p >= kAsciiBlock) {
                if (CopyAsciiByteBlock(p, out + written)) {
                    p += kAsciiBlock;
                    written += kAsciiBlock;
                    continue;
                }
                blocksFrom = p + kAsciiBlock;
            }
            if (*p < 0x80)
                store(*p++);
            else
                p = DecodeSequence(p, end, store);
        }
        written_ = written;
        return;
    }
    DecodeBytes(p, p + count, [&](uint32 unit) {
        if (written < limit)
            out[written++] = static_cast<wchar_t>(unit);
        else
            ++overflow;
    });
    written_ = written;
    overflow_ = overflow;
}

// ---- Converters ----

int64 ConvertUtf16ToUtf8(char* out, int64 outSize, const wchar_t* text, int64 length,
                         int64* needed)
{
    BoundedTextSink<char> sink(out, outSize);
    sink.putUtf16(text, length);
    if (needed)
        *needed = sink.needed();
    sink.terminate();
    return sink.written();
}

int64 ConvertUtf8ToUtf16(wchar_t* out, int64 outSize, const char* text, int64 length,
                         int64* needed)
{
    BoundedTextSink<wchar_t> sink(out, outSize);
    sink.putUtf8(text, length);
    if (needed && sink.overflowed())
        *needed = sink.needed();
    sink.terminate();
    return sink.written();
}

// ---- Bounded copies ----

namespace {

int64 CopyLimit(int64 size)
{
    const int64 limit = size - 1;
    return limit > INT_MAX ? INT_MAX : limit;
}

} // namespace

int CopyNarrowToWide(wchar_t* out, const char* text, int64 size)
{
    if (!out || size <= 0)
        return 0;
    const int64 limit = CopyLimit(size);
    int64 n = 0;
    if (text) {
        while (n < limit && text[n]) {
            out[n] = static_cast<wchar_t>(static_cast<unsigned char>(text[n]));
            ++n;
        }
    }
    out[n] = 0;
    return static_cast<int>(n);
}

int CopyWideToNarrow(char* out, const wchar_t* text, int64 size)
{
    if (!out || size <= 0)
        return 0;
    const int64 limit = CopyLimit(size);
    int64 n = 0;
    if (text) {
        while (n < limit && text[n]) {
            const uint32 u = static_cast<uint32>(text[n]);
            out[n] = u < 0x80 ? static_cast<char>(u) : '?';
            ++n;
        }
    }
    out[n] = 0;
    return static_cast<int>(n);
}

// ---- DUtf8StringFromUiString ----

DUtf8StringFromUiString::DUtf8StringFromUiString(const wchar_t* text) : DString(127)
{
    assignWide(text, text ? static_cast<int64>(std::wcslen(text)) : 0);
}

DUtf8StringFromUiString::DUtf8StringFromUiString(const char* ansiText) : DString(127)
{
    DWString wide;
    wide.assignAnsi(ansiText);
    assignWide(wide.str(), wide.length());
}

DUtf8StringFromUiString::~DUtf8StringFromUiString() = default;

// ---- DWideTextBuffer ----

DWideTextBuffer::DWideTextBuffer() : data_(new wchar_t[kUnits]()) {}

DWideTextBuffer::~DWideTextBuffer()
{
    delete[] data_;
    data_ = nullptr;
}

#pragma once
// Text encodings and the UTF-8 helpers: the bounded
// UTF-8 <-> UTF-16 converters and their sink, UTF-8 validation and decoding of single
// sequences, code-point helpers, DUtf8StringFromUiString, DWideTextBuffer and the bounded
// copies between 8-bit and 16-bit text.
//
// UTF-16 text is held in wchar_t units. On Windows a wchar_t is one UTF-16 unit; in the host
// build (32-bit wchar_t) each wchar_t still carries one UTF-16 unit, and a value above 0xFFFF
// found there is treated as the surrogate pair that stands for it.
//
// UTF-8 decoding is strict in every decoder of the library. A bad lead byte (a stray
// continuation byte 80-BF, or F8-FF), a lead not followed by enough continuation bytes 80-BF,
// an overlong form, a 5- or 6-byte form and a value above 10FFFF each decode to U+FFFD, and
// decoding resumes at the byte after the bad lead (C3 41 gives FFFD 0041). A valid prefix cut
// off by the end of the input gives one U+FFFD. The 3-byte surrogate forms ED A0 80 .. ED BF BF,
// which the UTF-16 -> UTF-8 direction writes for each unit of a surrogate pair, are decoded to
// their own units, so UTF-16 -> UTF-8 -> UTF-16 is lossless.

#include "DString.h"
#include "Types.h"

#include <cstddef>

// ---- Code points and UTF-8 sequences ----

const uint32 kReplacementCharacter = 0xFFFD;

inline bool IsSurrogate(uint32 c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}
inline bool IsHighSurrogate(uint32 c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(uint32 c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
// The code point of a high and a low surrogate.
inline uint32 CombineSurrogates(uint32 high, uint32 low)
{
    return (((high & 0x3FF) + 0x40) << 10) | (low & 0x3FF);
}

// For codePoint >= 0x10000: the surrogate pair and true. Otherwise high = codePoint, low = 0,
// false.
bool SplitToSurrogates(int codePoint, wchar_t* high, wchar_t* low);

// The number of bytes that follow lead in its sequence by the lead alone (0 for 00-BF, 1 for
// C0-DF, 2 for E0-EF, 3 for F0-F7, 4 for F8-FC, 5 for FD-FF), and in offset (when not null) the
// classic offset of that length (0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080, 0x82082080). Only
// the first four lengths ever decode: the strict decoder refuses 5- and 6-byte forms.
int Utf8LeadInfo(unsigned char lead, int* offset);
// The same count without the offset.
int Utf8TrailingCount(unsigned char lead);

enum class Utf8Status {
    Ok,        // a complete, valid sequence
    Invalid,   // a bad lead, a missing continuation byte, overlong, 5/6 bytes, above 10FFFF
    Truncated, // a valid prefix cut off by end
};

// Decodes the sequence at p (p < end) strictly. Ok: *codePoint and *consumed (1-4) are set.
// Invalid: the caller puts U+FFFD and goes on at p + 1. Truncated: the caller puts one U+FFFD
// and stops; end is reached. Surrogate values (ED A0 80 .. ED BF BF) are returned as decoded.
Utf8Status DecodeUtf8(const unsigned char* p, const unsigned char* end, uint32* codePoint,
                      int* consumed);

// Decodes the UTF-8 sequence at p with available bytes. *length receives the
// sequence length the lead announces (1 for a byte below 0x80 and for a stray continuation
// byte, 2-6 by the lead) in every case. False when fewer than length bytes are available or
// the sequence is invalid (see DecodeUtf8); true with *codePoint otherwise. On false callers go
// on at the next byte (p + 1), never at p + length. Surrogate values are returned as decoded;
// the caller pairs them. Null out-pointers are allowed.
bool DecodeUtf8Sequence(const unsigned char* p, ptrdiff_t available, uint32* codePoint,
                        int* length);

// True when length bytes of text (length < 0: up to the NUL) are UTF-8 as DecodeUtf8 accepts
// it (so the decoders put no U+FFFD into it), with no 0 byte inside the length. False for a
// null text; true for an empty one, and at once for a text of more than 3 bytes that starts
// with the byte-order mark EF BB BF (the rest is not checked). A valid prefix cut off by the end
// passes only with allowTruncatedEnd.
bool IsValidUtf8(const char* text, int64 length, bool allowTruncatedEnd);

// The UTF-8 form of codePoint in out (up to 4 bytes); the byte count, 0 above 0x10FFFF.
// Surrogate values are encoded like any other value (3 bytes).
int EncodeUtf8(uint32 codePoint, char* out);

// ---- Bounded output ----

// A bounded output buffer for one conversion; T is char (UTF-8 output) or wchar_t (UTF-16).
// A unit is stored only while written + 1 < size, so one place always stays for the NUL;
// needed() = written + overflow + 1 is the size the complete result needs.
template <typename T>
class BoundedTextSink {
public:
    // A null out counts as a buffer of size 0; a negative size as 0.
    BoundedTextSink(T* out, int64 size) : out_(out), size_(out && size > 0 ? size : 0)
    {
        if (size_ > 0)
            out_[0] = 0;
    }

    void put(T unit)
    {
        if (written_ + 1 < size_)
            out_[written_++] = unit;
        else
            ++overflow_;
    }
    // Writes the NUL at out[written] when written < size; returns out.
    T* terminate()
    {
        if (written_ < size_)
            out_[written_] = 0;
        return out_;
    }
    int64 written() const { return written_; }
    int64 needed() const { return overflow_ + written_ + 1; }
    bool overflowed() const { return overflow_ > 0; }
    int64 size() const { return size_; }
    void reset()
    {
        if (size_ > 0)
            out_[0] = 0;
        written_ = 0;
        overflow_ = 0;
    }

    // UTF-16 units as UTF-8, each unit on its own (a surrogate pair gives two 3-byte
    // sequences). count < 0: up to the NUL; a null text puts nothing. (char sink only)
    void putUtf16(const wchar_t* text, int64 count);
    void putUtf16(const wchar_t* text) { putUtf16(text, -1); }
    // UTF-8 bytes as UTF-16 units, decoded strictly (see the top of this file). count < 0: up
    // to the NUL; a null text puts nothing. (wchar_t sink only)
    void putUtf8(const char* text, int64 count);

private:
    T* out_;
    int64 overflow_ = 0;
    int64 written_ = 0;
    int64 size_;
};

template <>
void BoundedTextSink<char>::putUtf16(const wchar_t* text, int64 count);
template <>
void BoundedTextSink<wchar_t>::putUtf8(const char* text, int64 count);

// ---- Converters ----

// length UTF-16 units of text (length < 0: up to the NUL; null: empty) as UTF-8 into out,
// at most outSize - 1 bytes and a NUL when outSize > 0 (a sequence may be stored in part when
// out is short). Returns the bytes written; *needed (when not null) always receives the bytes
// the whole result needs, the NUL included.
int64 ConvertUtf16ToUtf8(char* out, int64 outSize, const wchar_t* text, int64 length,
                         int64* needed);
// length UTF-8 bytes of text (length < 0: up to the NUL; null: empty) as UTF-16 into out.
// Returns the units written. *needed receives the units the whole result needs (NUL included)
// only when some units did not fit; otherwise it is left as the caller set it.
int64 ConvertUtf8ToUtf16(wchar_t* out, int64 outSize, const char* text, int64 length,
                         int64* needed);

// ---- Bounded copies ----

// Each byte becomes the unit of the same value (0 to 255), no decoding. At most size - 1 units
// (and at most INT_MAX), NUL written when size > 0; returns the units copied. A null text copies
// nothing; a null out does nothing.
int CopyNarrowToWide(wchar_t* out, const char* text, int64 size);
// Units below 0x80 are copied, every other unit becomes '?'. Bounds as CopyNarrowToWide.
int CopyWideToNarrow(char* out, const wchar_t* text, int64 size);

// ---- Strings ----

// The UTF-8 form of a user-interface string given in UTF-16 or in the ANSI code page.
class DUtf8StringFromUiString : public DString {
public:
    explicit DUtf8StringFromUiString(const wchar_t* text);
    explicit DUtf8StringFromUiString(const char* ansiText);
    ~DUtf8StringFromUiString() override;
};

// A fixed UTF-16 work buffer that system calls write into: 4096 units, zero-filled, of which
// 4094 are offered (capacity()), so a call that fills them all still leaves zero units after
// them. std::bad_alloc when the block cannot be had.
class DWideTextBuffer {
public:
    static const int kUnits = 4096;

    DWideTextBuffer();
    ~DWideTextBuffer();
    DWideTextBuffer(const DWideTextBuffer&) = delete;
    DWideTextBuffer& operator=(const DWideTextBuffer&) = delete;

    wchar_t* data() { return data_; }
    const wchar_t* data() const { return data_; }
    int capacity() const { return kUnits - 2; }

private:
    wchar_t* data_;
};

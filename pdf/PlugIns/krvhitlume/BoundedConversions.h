#pragma once
// Bounded UTF-8 <-> UTF-16 conversions into caller buffers, over the core's converters
// (TextEncodings.h): invalid UTF-8 becomes U+FFFD and decoding goes on at the next byte.
//
// The output is always NUL-terminated when outSize > 0. A result that does not fit is cut at
// the last whole character (never inside a UTF-8 sequence or a surrogate pair) and reported as
// Truncated, with the size the complete result needs.

#include "Types.h"

enum class BoundedConversion {
    Complete,  // the whole result and its NUL are in out
    Truncated, // out holds a NUL-terminated prefix; *needed tells the size required
};

// length bytes of UTF-8 text (length < 0: up to the NUL; null: empty) as UTF-16 into out, which
// has room for outSize units (a null out or outSize <= 0: no room). *written (when not null)
// receives the units stored before the NUL; *needed (when not null) the units the complete
// result needs, the NUL included.
BoundedConversion Utf8ToUtf16Bounded(wchar_t* out, int outSize, const char* text, int length,
                                     int* written, int64* needed);

// length units of UTF-16 text (length < 0: up to the NUL; null: empty) as UTF-8 into out, with
// room for outSize bytes. *written and *needed as for Utf8ToUtf16Bounded, in bytes.
BoundedConversion Utf16ToUtf8Bounded(char* out, int outSize, const wchar_t* text, int length,
                                     int* written, int64* needed);

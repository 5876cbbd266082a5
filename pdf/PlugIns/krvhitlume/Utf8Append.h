#pragma once
// Appending UTF-8 text to a UTF-16 string through the core's converter.

#include "DWString.h"
#include "Types.h"

// Appends the UTF-16 form of length bytes of UTF-8 text (length < 0: up to the NUL; null:
// nothing): converts into the room the string has left; when more is needed, grows the string
// to that size and converts again. Invalid UTF-8 becomes U+FFFD as in the core's decoders.
// allocator_bad_alloc when the string cannot grow.
void AppendUtf8(DWString& text, const char* utf8, int64 length);

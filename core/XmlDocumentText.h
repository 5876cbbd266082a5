#pragma once
// The bytes of an XML document as the UTF-8 text the reader scans: byte-order marks, UTF-16 and
// the declared encoding.

#include "DString.h"
#include "Types.h"

// The UTF-8 text of length bytes of a document in *text and *textLength: the bytes themselves
// (after a UTF-8 byte-order mark) when they need no conversion, else the converted text kept in
// converted. UTF-16 with its byte-order mark (little or big endian) is converted. Without a
// UTF-16 mark the bytes are taken as the declaration says: UTF-8 or US-ASCII as they are,
// ISO-8859-1 converted. Null on success; otherwise the reason, with *offset the byte offset it
// refers to:
// - NUL bytes without a UTF-16 mark (UTF-16 or UTF-32 without a mark is not guessed at),
// - UTF-32, UTF-16 cut off, with an unpaired surrogate or with a NUL character,
// - a declared encoding that is none of those above (or UTF-16 without its mark).
const char* DecodeXmlDocumentBytes(const char* bytes, int64 length, DString& converted,
                                   const char** text, int64* textLength, int64* offset);

// The first byte of the UTF-8 text that is not part of a character XML allows: null, or the
// problem with *offset its byte. Invalid or cut-off UTF-8, surrogates, control characters other
// than tab, LF and CR, U+FFFE and U+FFFF are refused.
const char* FindNonXmlCharacter(const char* text, int64 length, int64* offset);

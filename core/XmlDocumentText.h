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

#pragma once
// A self-test of the UTF-8 codec: round trips of every UTF-16 unit from 32 to U+FFFD outside
// the surrogate range, whole and appended.

#include "DString.h"
#include "DWString.h"

// The four conversions the self-test checks.
struct Utf8Codec {
    void (*assignUtf8)(DString& out, const DWString& text);    // UTF-16 to UTF-8, replacing
    void (*appendUtf8)(DString& out, const DWString& text);    // UTF-16 appended as UTF-8
    void (*assignUtf16)(DWString& out, const DString& text);   // UTF-8 to UTF-16, replacing
    void (*appendUtf16)(DWString& out, const DString& text);   // UTF-8 appended as UTF-16
};

// The library's codec: DString::assignWide and appendWide, DWString::assignUtf8 and AppendUtf8.
const Utf8Codec& LibraryUtf8Codec();

// Runs the round-trip check, then the append to UTF-8, then the append to UTF-16 on codec (the
// library's when not given); returns -1 at the first failure, after appending its message to
// report, and 0 when all pass.
int TestUtf8Codec(DString& report);
int TestUtf8Codec(DString& report, const Utf8Codec& codec);

#pragma once
// Checked conversions between UTF-8, UTF-16 and UTF-32 code units, each reporting why it stopped.
// They are separate from the core's converters (TextEncodings.h), which never stop and write
// U+FFFD for what they cannot decode.
//
// Every converter takes the source range [*sourceStart, sourceEnd) and the target range
// [*targetStart, targetEnd), advances both start pointers past what it converted and, when it
// stops early, leaves *sourceStart at the first unit of the sequence it could not convert. It
// never reads before *sourceStart or at or after sourceEnd, and never writes at or after
// targetEnd.

#include "Types.h"

enum UtfConversionResult : int {
    UtfConversionComplete = 0, // the whole source was converted
    UtfSourceExhausted = 1,    // the source ends inside a sequence
    UtfTargetExhausted = 2,    // the next whole sequence does not fit in the target
    UtfSourceIllegal = 3,      // an illegal sequence or value (see the modes)
};

// Strict: a surrogate value, an unpaired UTF-16 surrogate or a value above U+10FFFF stops with
// UtfSourceIllegal. Lenient: such a value read as UTF-8 or UTF-32 is written as U+FFFD, and an
// unpaired UTF-16 surrogate passes through as it is. Illegal UTF-8 bytes (overlong forms, encoded
// surrogates, values above U+10FFFF, stray trailing bytes, lead bytes C0, C1 and F5 to FF) stop
// with UtfSourceIllegal in both modes.
enum UtfConversionMode : int {
    UtfStrict = 0,
    UtfLenient = 1,
};

int ConvertUTF8toUTF16(const uint8** sourceStart, const uint8* sourceEnd, uint16** targetStart,
                       uint16* targetEnd, int mode);
int ConvertUTF16toUTF8(const uint16** sourceStart, const uint16* sourceEnd, uint8** targetStart,
                       uint8* targetEnd, int mode);
int ConvertUTF16toUTF32(const uint16** sourceStart, const uint16* sourceEnd, uint32** targetStart,
                        uint32* targetEnd, int mode);
int ConvertUTF32toUTF16(const uint32** sourceStart, const uint32* sourceEnd, uint16** targetStart,
                        uint16* targetEnd, int mode);
int ConvertUTF8toUTF32(const uint8** sourceStart, const uint8* sourceEnd, uint32** targetStart,
                       uint32* targetEnd, int mode);
int ConvertUTF32toUTF8(const uint32** sourceStart, const uint32* sourceEnd, uint8** targetStart,
                       uint8* targetEnd, int mode);

// Whether the UTF-8 sequence at start (its length taken from its lead byte) lies wholly before
// end and is legal. False for an empty range.
bool IsLegalUTF8Sequence(const uint8* start, const uint8* end);

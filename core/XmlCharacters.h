#pragma once
// Character and field rules shared by the XML reader, the XML writer and the table readers.

#include "Types.h"

// A code point the XML writer keeps: 9, 10, 13, 0x20-0x7E, 0x85, 0xA0-0xD7FF, 0xE000-0xFFFD
// and 0x10000-0x10FFFE. Every other code point is written as a blank.
bool IsXmlChar(uint32 codePoint);
// The same rule without the code points above 0xFFFF.
bool IsXmlCharBmp(uint32 codePoint);
// Every byte below 0x80 and none is ESC (0x1B); a null text counts as empty (true).
bool IsPlain7BitText(const char* text);
// After a leading "0x" the rest in hexadecimal (strtol), else the atoi value; null reads 0.
int ParseIntField(const char* text);

// A range of reader entries {first, last}, both inclusive; empty when last < first.
struct ElementRange {
    int first = 0;
    int last = -1;

    bool isEmpty() const { return last < first; }
    // The form the reader's lookups take.
    const int* asArray() const { return &first; }
};

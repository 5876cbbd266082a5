#pragma once
// Small ASCII helpers of the plug-in setup: case changes without a locale and a two-digit
// hexadecimal number.

#include "DString.h"

char AsciiToLower(char c);
char AsciiToUpper(char c);
// In place over a NUL-terminated text; nothing for a null text.
void AsciiLowerInPlace(char* text);
void AsciiUpperInPlace(char* text);
// Replaces out by value in lower-case hexadecimal, at least two digits (a leading '0').
void FormatHex2(DString& out, unsigned int value);

/*
 * Forwards single characters and whole NUL-terminated texts to the ASCII case helpers of
 * TextCompare, and replaces a string's contents with a zero-padded hexadecimal number.
 */
#include "SetupText.h"

#include "TextCompare.h"

char AsciiToLower(char c)
{
    return ToLowerAscii(c);
}

char AsciiToUpper(char c)
{
    return ToUpperAscii(c);
}

void AsciiLowerInPlace(char* text)
{
    for (; text && *text; ++text)
        *text = ToLowerAscii(*text);
}

void AsciiUpperInPlace(char* text)
{
    for (; text && *text; ++text)
        *text = ToUpperAscii(*text);
}

void FormatHex2(DString& out, unsigned int value)
{
    out.clear();
    out.appendHex(value);
    out.padLeft(2, '0');
}

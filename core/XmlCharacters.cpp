/*
 * Classifies code points for the XML writer, checks for plain 7-bit text and reads integer fields.
 * IsXmlChar hands everything up to 0xFFFF to IsXmlCharBmp and accepts 0x10000-0x10FFFE itself.
 */
#include "XmlCharacters.h"

#include <cstdlib>

bool IsXmlChar(uint32 c)
{
    if (c > 0xFFFF)
        return c < 0x10FFFF;
    return IsXmlCharBmp(c);
}

bool IsXmlCharBmp(uint32 c)
{
    if (c < 0x7F)
        return c >= 0x20 || c == 9 || c == 10 || c == 13;
    // Of 0x7F-0x9F, only 0x85 is kept.
    if (c < 0xA0)
        return c == 0x85;
    if (c <= 0xFFFF)
        return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
    return false;
}

bool IsPlain7BitText(const char* text)
{
    if (!text)
        return true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 0x80 || *p == 0x1B)
            return false;
    }
    return true;
}

int ParseIntField(const char* text)
{
    if (!text)
        return 0;
    // Only a lower-case "0x" selects hexadecimal: "0X1F" goes to atoi and reads 0.
    if (text[0] == '0' && text[1] == 'x')
        return static_cast<int>(std::strtol(text + 2, nullptr, 16));
    return std::atoi(text);
}

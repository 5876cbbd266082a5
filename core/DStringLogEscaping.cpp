// Text made safe for one log line.
#include "DString.h"

#include "NumberFormat.h"

#include <cstring>

namespace {

const char kUpperHex[] = "0123456789ABCDEF";

// Writes '%' and two uppercase hex digits of the low byte; 0x0A becomes "%0A".
void AppendPercentByte(DString& out, unsigned value)
{
    const char escaped[3] = {'%', kUpperHex[(value >> 4) & 15], kUpperHex[value & 15]};
    out.append(escaped, 3);
}

} // namespace

// A negative length means the text runs up to its NUL. Bytes 0x20..0x7F pass unchanged, 0x7F
// included. Every other byte is written as a %XX escape; CR and LF are escaped only when
// escapeLineBreaks is set.
void DString::appendLogEscaped(const char* text, int64 length, bool escapeLineBreaks)
{
    if (!text)
        return;
    if (length < 0)
        length = static_cast<int64>(std::strlen(text));
    for (int64 i = 0; i < length; ++i) {
        const unsigned c = static_cast<unsigned char>(text[i]);
        if ((c == '\r' || c == '\n') && !escapeLineBreaks) {
            append(static_cast<char>(c));
        } else if (c >= 0x20 && c <= 0x7F) {
            append(static_cast<char>(c));
            // A '%' followed by a hex digit is doubled, so "%41" in the text is logged as "%%41"
            // and cannot be read as an escape.
            if (c == '%' && i + 1 < length && HexDigitValue(static_cast<unsigned char>(text[i + 1])) >= 0)
                append('%');
        } else {
            AppendPercentByte(*this, c);
        }
    }
}

void DString::appendLogEscapedWide(const wchar_t* text, int64 length, bool escapeLineBreaks)
{
    if (!text)
        return;
    if (length < 0) {
        length = 0;
        while (text[length])
            ++length;
    }
    for (int64 i = 0; i < length; ++i) {
        // Only the low 16 bits of each unit are examined, whatever the width of wchar_t.
        const uint32 u = static_cast<uint32>(text[i]) & 0xFFFF;
        if ((u == '\r' || u == '\n') && !escapeLineBreaks) {
            append(static_cast<char>(u));
        } else if (u >= 0x20 && u <= 0xD7FF && !(u >= 0x200C && u <= 0x200F)) {
            const wchar_t unit = static_cast<wchar_t>(u);
            appendWide(&unit, 1);
            if (u == '%' && i + 1 < length && HexDigitValue(static_cast<uint32>(text[i + 1]) & 0xFFFF) >= 0)
                append('%');
        } else if (u >= 256) {
            append("U+", 2);
            for (int shift = 12; shift >= 0; shift -= 4)
                append(kUpperHex[(u >> shift) & 15]);
        } else {
            AppendPercentByte(*this, u);
        }
    }
}

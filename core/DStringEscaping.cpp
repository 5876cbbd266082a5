// Escaping members of DString: HTML references, the two URL encoders and the URL decoder.
#include "DString.h"

#include "DWString.h"
#include "NumberFormat.h"
#include "TextCompare.h"
#include "TextEncodings.h"

#include <cstring>

namespace {

// Lowercase digits, so escapes come out as "%2f" and not "%2F".
const char kHexDigits[] = "0123456789abcdef";

// A byte of 0x80 or above, or ESC (27), among the first n bytes.
bool HasHighByteOrEscape(const char* text, int64 n)
{
    for (int64 i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || c == 27)
            return true;
    }
    return false;
}

bool IsAsciiLetterOrDigit(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void AppendEscapedByte(DString& out, unsigned char c)
{
    // The high nibble comes first: byte 0x2F gives '%', '2', 'f'.
    const char escape[3] = {'%', kHexDigits[c >> 4], kHexDigits[c & 15]};
    out.append(escape, 3);
}

} // namespace

void DString::appendHtmlEscaped(const char* text, bool newlineAsBreak)
{
    if (!text)
        return;
    for (; *text; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        switch (c) {
        case '\n':
            if (newlineAsBreak)
                append("<BR>");
            else
                append('\n');
            break;
        // Carriage returns are dropped, so CRLF is handled like LF.
        case '\r':
            break;
        case '"':
            append("&quot;");
            break;
        case '&':
            append("&amp;");
            break;
        case '\'':
            append("&#39;");
            break;
        case '<':
            append("&lt;");
            break;
        case '>':
            append("&gt;");
            break;
        default:
            // Other control bytes become decimal references: a tab (9) becomes "&#9;". Bytes of
            // 0x80 and above are copied unchanged.
            if (c < 32) {
                append("&#");
                append(static_cast<int>(c));
                append(';');
            } else {
                append(static_cast<char>(c));
            }
        }
    }
}

void DString::htmlEscape()
{
    // appendHtmlEscaped reads from a copy, because this string's own text is cleared and grows
    // while it is written.
    const DString copy(*this);
    clear();
    appendHtmlEscaped(copy.str(), true);
}

void DString::appendAttribute(const char* name, const char* value)
{
    append(' ');
    append(name);
    append("=\"");
    // Writes name="value"; a newline in the value stays a newline instead of "<BR>".
    appendHtmlEscaped(value, false);
    append('"');
}

void DString::appendAttribute(const char* name, int64 value)
{
    append(' ');
    append(name);
    append("=\"");
    append(value);
    append('"');
}

void DString::appendPercentEncoded(const char* text)
{
    if (!text)
        return;
    for (; *text; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        // Only ASCII letters and digits stay as they are: a blank becomes "%20", and every byte of
        // 0x80 or above is escaped too.
        if (IsAsciiLetterOrDigit(c))
            append(static_cast<char>(c));
        else
            AppendEscapedByte(*this, c);
    }
}

void DString::percentEncode()
{
    const DString copy(*this);
    clear();
    appendPercentEncoded(copy.str());
}

void DString::appendUrlEncoded(const char* text)
{
    if (!text)
        return;
    for (; *text; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        // Unlike percent encoding, bytes of 0x80 and above are copied raw.
        if (c >= 0x80 || IsAsciiLetterOrDigit(c) || IsUrlCharacter(c))
            append(static_cast<char>(c));
        else
            AppendEscapedByte(*this, c);
    }
}

void DString::urlEncode()
{
    const DString copy(*this);
    clear();
    appendUrlEncoded(copy.str());
}

void DString::assignUrlDecoded(const char* text, int64 length)
{
    if (!text) {
        clear();
        return;
    }
    const int64 n = length < 0 ? static_cast<int64>(std::strlen(text)) : length;
    const char* block = data();
    // The text lies inside this string's block, which clear would change before it is read, so a
    // copy is decoded instead.
    if (block && text >= block && text < block + capacity()) {
        // Decoding the own text: decode a copy.
        DString copy;
        copy.append(text, n);
        assignUrlDecoded(copy.str(), copy.length());
        return;
    }
    clear();
    // Decoding never makes the text longer, since each input byte gives at most one output byte.
    // After reserve(n), appendNoTerminate can skip per-byte terminators, and the terminator is
    // written once at the end.
    reserve(n);
    for (int64 i = 0; i < n; ++i) {
        const char c = text[i];
        // Both hex digits must lie inside the length.
        if (c == '%' && i + 2 < n) {
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            const int value = high * 16 + low;
            // A "%" that is not followed by two hex digits, and "%00", stay a literal '%' and
            // decoding goes on at the next byte, so no NUL is put into the text.
            if (high >= 0 && low >= 0 && value != 0) {
                appendNoTerminate(static_cast<char>(value));
                i += 2;
                continue;
            }
            appendNoTerminate('%');
        } else if (c == '+') {
            appendNoTerminate(' ');
        } else {
            appendNoTerminate(c);
        }
    }
    terminate();
}

void DString::urlDecode()
{
    // The decoder is run only when the text holds '%' or '+'.
    if (find('%') >= 0 || find('+') >= 0)
        assignUrlDecoded(str(), length_);
}

void DString::decodeUrlText()
{
    const bool wasPlain = !HasHighByteOrEscape(str(), length_);
    urlDecode();
    // The text is converted only when it was free of high bytes and ESC before decoding, gained
    // some by decoding, and is not valid UTF-8.
    if (!wasPlain || !HasHighByteOrEscape(str(), length_) || IsValidUtf8(str(), length_, false))
        return;
    // The escapes gave bytes that are not UTF-8: they stand for ANSI code-page characters.
    DWString wide;
    wide.assignAnsi(str());
    assignWide(wide.str(), wide.length());
}

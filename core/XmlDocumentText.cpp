/*
 * Turns the raw bytes of an XML document into UTF-8 text for the reader, and finds the first
 * character that text may not hold. DecodeXmlDocumentBytes picks the encoding from a byte-order
 * mark, or else from the encoding pseudo-attribute of the declaration. It converts UTF-16 and
 * ISO-8859-1 into the caller's converted string and passes UTF-8 and ASCII through unchanged.
 * Every problem comes back as a message ending in "at offset ", with *offset set to the byte it
 * names.
 */
#include "XmlDocumentText.h"

#include "TextCompare.h"
#include "TextEncodings.h"
#include "XmlReader.h"

#include <cstring>
#include <initializer_list>

namespace {

enum class Utf16Order { Little, Big };

// Appends the UTF-8 form of UTF-16 units; null, or the problem at an unpaired surrogate or a NUL
// character, which the NUL-terminated values would cut short (*offset its byte).
const char* AppendUtf16AsUtf8(const unsigned char* p, int64 units, Utf16Order order, DString& out,
                              int64* offset)
{
    // Builds one unit from its two bytes: little-endian 41 00 and big-endian 00 41 both give
    // 0x0041.
    auto unitAt = [&](int64 i) -> uint32 {
        const unsigned char a = p[2 * i];
        const unsigned char b = p[2 * i + 1];
        return order == Utf16Order::Little ? (a | (b << 8)) : ((a << 8) | b);
    };
    // Each unit takes at most 3 UTF-8 bytes and a pair (two units) takes 4, so units * 3 covers
    // the whole result.
    out.reserve(units * 3);
    char utf8[4];
    for (int64 i = 0; i < units; ++i) {
        uint32 c = unitAt(i);
        // A valid pair becomes one 4-byte sequence, and lone surrogates fail, so the output never
        // holds surrogate forms.
        if (IsHighSurrogate(c) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            c = CombineSurrogates(c, unitAt(i + 1));
            ++i;
        } else if (IsSurrogate(c)) {
            *offset = 2 * i;
            return "Unpaired surrogate in UTF-16 text at offset ";
        } else if (c == 0) {
            *offset = 2 * i;
            return "NUL character in UTF-16 text at offset ";
        }
        out.append(utf8, EncodeUtf8(c, utf8));
    }
    return nullptr;
}

// The value of the encoding pseudo-attribute of a leading "<?xml ...?>" declaration into
// encoding; false when there is none.
bool FindDeclaredEncoding(const char* text, int64 length, DString& encoding)
{
    const char* end = text + length;
    // Only a declaration at the very start counts, and "<?xml" must be followed by white space.
    if (length < 6 || std::memcmp(text, "<?xml", 5) != 0 || !IsWhiteSpace(text[5]))
        return false;
    const char* close = text + 5;
    while (close + 1 < end && !(close[0] == '?' && close[1] == '>'))
        ++close;
    if (close + 1 >= end)
        return false;
    static const char kName[] = "encoding";
    const int64 nameLength = static_cast<int64>(sizeof kName) - 1;
    for (const char* p = text + 5; p + nameLength < close; ++p) {
        // Requiring white space before the name skips names such as "xencoding"; a match with no
        // '=' after it is searched past.
        if (!IsWhiteSpace(p[-1]) || std::memcmp(p, kName, nameLength) != 0)
            continue;
        const char* q = p + nameLength;
        while (q < close && IsWhiteSpace(*q))
            ++q;
        if (q >= close || *q != '=')
            continue;
        ++q;
        while (q < close && IsWhiteSpace(*q))
            ++q;
        if (q >= close || (*q != '"' && *q != '\''))
            return false;
        const char quote = *q++;
        const char* valueEnd = q;
        // A value with no closing quote runs up to "?>".
        while (valueEnd < close && *valueEnd != quote)
            ++valueEnd;
        encoding.clear();
        encoding.append(q, valueEnd - q);
        return true;
    }
    return false;
}

bool IsOneOfNoCase(const DString& value, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (CompareNoCase(value.str(), name) == 0)
            return true;
    }
    return false;
}

void Latin1ToUtf8(const char* p, int64 length, DString& converted)
{
    converted.clear();
    converted.reserve(length * 2);
    for (int64 i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            converted.append(static_cast<char>(b));
        } else {
            converted.append(static_cast<char>(0xC0 | (b >> 6)));
            converted.append(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
}

} // namespace

const char* DecodeXmlDocumentBytes(const char* bytes, int64 length, DString& converted,
                                   const char** text, int64* textLength, int64* offset)
{
    *offset = 0;
    *text = "";
    *textLength = 0;
    converted.clear();
    if (!bytes || length <= 0)
        return nullptr;
    const auto* u = reinterpret_cast<const unsigned char*>(bytes);
    // This check comes before UTF-16 because the little-endian UTF-32 mark FF FE 00 00 begins with
    // the UTF-16 mark FF FE.
    if (length >= 4 && ((u[0] == 0xFF && u[1] == 0xFE && u[2] == 0 && u[3] == 0) ||
                        (u[0] == 0 && u[1] == 0 && u[2] == 0xFE && u[3] == 0xFF)))
        return "UTF-32 documents are not read at offset ";
    if (length >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
        // The byte-order mark decides; a declared encoding is not looked at.
        const Utf16Order order = u[0] == 0xFF ? Utf16Order::Little : Utf16Order::Big;
        if ((length - 2) % 2 != 0) {
            *offset = length - 1;
            return "UTF-16 text cut off at offset ";
        }
        // The helper's offset counts from after the mark, so 2 is added: an unpaired surrogate at
        // unit 3 is reported at byte 8. The partial output is dropped.
        if (const char* problem = AppendUtf16AsUtf8(u + 2, (length - 2) / 2, order, converted, offset)) {
            *offset += 2;
            converted.clear();
            return problem;
        }
        *text = converted.str();
        *textLength = converted.length();
        return nullptr;
    }
    if (length >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        // Offsets reported from here on count from the byte after this mark.
        bytes += 3;
        length -= 3;
    }
    // A NUL would cut the NUL-terminated text short; it is also what UTF-16 without a mark yields
    // for ASCII characters.
    if (const void* nul = std::memchr(bytes, 0, static_cast<size_t>(length))) {
        *offset = static_cast<const char*>(nul) - bytes;
        return "NUL byte in the document (UTF-16 without a byte-order mark is not read) at "
               "offset ";
    }
    DString encoding;
    // With no declaration or a UTF-8/ASCII name, *text points into the caller's bytes and
    // converted stays empty, so those bytes must outlive its use.
    if (!FindDeclaredEncoding(bytes, length, encoding) ||
        IsOneOfNoCase(encoding, {"UTF-8", "UTF8", "US-ASCII", "ASCII"})) {
        *text = bytes;
        *textLength = length;
        return nullptr;
    }
    if (IsOneOfNoCase(encoding, {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN-1", "LATIN1",
                                 "L1"})) {
        // Each byte of 0x80 or above becomes two bytes: 0xE9 gives C3 A9.
        Latin1ToUtf8(bytes, length, converted);
        *text = converted.str();
        *textLength = converted.length();
        return nullptr;
    }
    return "Unsupported document encoding (only UTF-8, US-ASCII, ISO-8859-1 and UTF-16 with a "
           "byte-order mark are read) at offset ";
}

const char* FindNonXmlCharacter(const char* text, int64 length, int64* offset)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    // A null text or a length of 0 or less scans nothing and reports no problem.
    const unsigned char* const end = begin + (text && length > 0 ? length : 0);
    for (const unsigned char* p = begin; p < end;) {
        // Bytes 0x20-0x7F need no decoding and are passed over one at a time.
        if (*p >= 0x20 && *p < 0x80) {
            ++p;
            continue;
        }
        uint32 c = *p;
        int n = 1;
        // Bytes below 0x20 keep n = 1 and go straight to IsXmlReferenceChar. A bad or cut-off
        // sequence is reported at its lead byte.
        if (c >= 0x80 && !DecodeUtf8Sequence(p, end - p, &c, &n)) {
            *offset = p - begin;
            return "Invalid UTF-8 at offset ";
        }
        if (!IsXmlReferenceChar(c)) {
            *offset = p - begin;
            return "Character XML does not allow at offset ";
        }
        p += n;
    }
    return nullptr;
}

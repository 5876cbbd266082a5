/*
 * Implements the two cursor types over a byte range. Small helpers move a pointer while or until a
 * character class holds; they stop at end and leave a null pointer null. NextRun and SkipSet build
 * the steps that TextCursorSteps shares, and they reach the cursor's fields through self(). Each
 * token is written into an out cursor as begin/current/end pointers into the same bytes, so the
 * text must outlive every token. UTF-8 characters go through DecodeUtf8Char; the cursor feeds it a
 * bounded, zero-padded copy.
 */
#include "TextScanners.h"

#include "TextCompare.h"
#include "TextEncodings.h"

#include <charconv>
#include <cstring>

namespace {

bool IsAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <typename Pred>
const char* SkipWhile(const char* p, const char* end, Pred pred)
{
    // A null p fails the first test, so both helpers return null unchanged instead of
    // dereferencing it.
    while (p && p < end && pred(*p))
        ++p;
    return p;
}

template <typename Pred>
const char* SkipUntil(const char* p, const char* end, Pred pred)
{
    while (p && p < end && !pred(*p))
        ++p;
    return p;
}

// The shared forward operations of both cursor types.
template <typename Cursor>
bool NextRun(Cursor& c, Cursor& out, bool (*inClass)(char))
{
    // Skips to the first character of the class, then takes the whole run. Example: "  ab1 " with
    // IsAlnum gives out = "ab1" and leaves current on the trailing blank. When there is no run,
    // current is left at end and out is untouched.
    if (!c.current)
        return false;
    c.current = SkipUntil(c.current, c.end, inClass);
    const char* start = c.current;
    c.current = SkipWhile(c.current, c.end, inClass);
    if (c.current == start)
        return false;
    out.begin = start;
    out.current = start;
    out.end = c.current;
    return true;
}

template <typename Cursor>
const char* SkipSet(Cursor& c, const char* set)
{
    if (!set || !c.current)
        return c.current;
    // strchr also finds the set's own terminating NUL, so a NUL byte in the text counts as a
    // member of any set and is skipped.
    while (c.current < c.end && std::strchr(set, *c.current))
        ++c.current;
    return c.current;
}

} // namespace

bool IsNumberChar(char c)
{
    return IsDigit(c) || c == '-' || c == '.';
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool HasTwoChars(const char* text)
{
    return text && text[0] != 0 && text[1] != 0;
}

bool DecodeUtf8Char(const char* text, uint16& unit, int& length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] < 0x80) {
        unit = p[0];
        length = 1;
        return true;
    }
    // The first byte alone sets the length: a byte up to 0xBF is a stray continuation byte (length
    // 1, rejected just below), and higher ranges announce 2 to 6 bytes.
    length = p[0] <= 0xBF ? 1 : p[0] <= 0xDF ? 2 : p[0] <= 0xEF ? 3 : p[0] <= 0xF7 ? 4 : p[0] <= 0xFC ? 5 : 6;
    if (p[0] <= 0xBF)
        return false;
    for (int i = 1; i < length; ++i) {
        if (p[i] < 0x80) // also the NUL that ends the text
            return false;
    }
    uint16 folded = 0;
    // Each byte is added, then the total is shifted by 6, and the uint16 cast drops the high bits.
    // Example "é" = C3 A9: folded = 0xC3 << 6 = 0x30C0, and unit = 0xA9 + 0x30C0 - 0x3080 = 0xE9.
    // For "€" = E2 82 AC, the truncation leaves folded = 0x4080, so unit = 0xAC + 0x4080 - 0x2080
    // = 0x20AC.
    for (int i = 0; i < length - 1; ++i)
        folded = static_cast<uint16>((folded + p[i]) << 6);
    unit = static_cast<uint16>(p[length - 1] + folded - (length == 2 ? 0x3080 : 0x2080));
    return true;
}

// ---- The shared steps ----

template <typename Cursor>
const char* TextCursorSteps<Cursor>::skipToAlnum()
{
    self().current = SkipUntil(self().current, self().end, IsAlnum);
    return self().current;
}
template <typename Cursor>
void TextCursorSteps<Cursor>::skipAlnum()
{
    self().current = SkipWhile(self().current, self().end, IsAlnum);
}
template <typename Cursor>
void TextCursorSteps<Cursor>::skipToLetter()
{
    self().current = SkipUntil(self().current, self().end, IsLetter);
}
template <typename Cursor>
void TextCursorSteps<Cursor>::skipLetters()
{
    self().current = SkipWhile(self().current, self().end, IsLetter);
}
template <typename Cursor>
bool TextCursorSteps<Cursor>::nextWord(Cursor& out)
{
    return NextRun(self(), out, IsAlnum);
}
template <typename Cursor>
bool TextCursorSteps<Cursor>::nextLetters(Cursor& out)
{
    return NextRun(self(), out, IsLetter);
}
template <typename Cursor>
const char* TextCursorSteps<Cursor>::skipChars(const char* set)
{
    return SkipSet(self(), set);
}

// The member templates are defined only in this file, so both cursor types are instantiated here
// for other files to link against.
template struct TextCursorSteps<CTextCursor>;
template struct TextCursorSteps<CTextScanner>;

// ---- CTextCursor ----

const char* CTextCursor::nextLine()
{
    if (!current || current >= end)
        return nullptr;
    // When no line end is left, current becomes end and end is returned. Only the call after that
    // returns null. Example: "a\r\nb" gives 'b', then end, then null.
    current = SkipUntil(current, end, IsLineEnd);
    if (current < end) {
        // A CR LF or LF CR pair is taken as one line end, but "\n\n" is two, because the two bytes
        // must differ.
        if (current + 1 < end && IsLineEnd(current[1]) && current[1] != current[0])
            ++current;
        ++current;
    }
    return current;
}

const char* CTextCursor::readLine(DString& out)
{
    out.clear();
    const char* start = current;
    const char* next = nextLine();
    // When nothing was left, out stays empty and null comes back.
    if (next)
        out.append(start, next - start);
    return next;
}

bool CTextCursor::nextField(char separator, CTextCursor& out)
{
    if (!current)
        return false;
    // Leading separators are skipped, so empty fields vanish: "a,,b" gives "a" then "b". Text made
    // only of separators gives false with current at end.
    while (current < end && *current == separator)
        ++current;
    const char* start = current;
    const char* stop = static_cast<const char*>(std::memchr(current, separator, static_cast<size_t>(end - current)));
    if (stop) {
        // current moves past the separator. A trailing "a," therefore yields "a" and leaves
        // current at end.
        current = stop + 1;
    } else {
        stop = end;
        current = end;
    }
    if (stop == start)
        return false;
    out.begin = out.current = start;
    out.end = stop;
    return true;
}

const char* CTextCursor::find(const char* marker) const
{
    if (!marker || !current)
        return nullptr;
    const size_t n = std::strlen(marker);
    // The loop compares at every offset and stops once the marker would run past end, so a match
    // that is cut off by end is never reported.
    for (const char* p = current; p + n <= end; ++p) {
        if (std::memcmp(p, marker, n) == 0)
            return p;
    }
    return nullptr;
}

const char* CTextCursor::findNoCase(const char* marker) const
{
    if (!marker || !current)
        return nullptr;
    const size_t n = std::strlen(marker);
    for (const char* p = current; p + n <= end; ++p) {
        if (EqualNoCase(p, marker, static_cast<ptrdiff_t>(n)))
            return p;
    }
    return nullptr;
}

bool CTextCursor::nextUntil(const char* marker, CTextCursor& out)
{
    if (!current)
        return false;
    const char* start = current;
    // A null or empty marker takes the whole rest as the token.
    const char* found = (marker && *marker) ? find(marker) : nullptr;
    const char* stop = found ? found : end;
    // The marker itself is consumed. Example: "k=v" with "=" gives "k" and leaves current on 'v'.
    // A marker right at current gives false, yet still moves past the marker.
    current = found ? found + std::strlen(marker) : end;
    if (stop == start)
        return false;
    out.begin = out.current = start;
    out.end = stop;
    return true;
}

bool CTextCursor::isBlank() const
{
    return SkipWhile(current, end, [](char c) { return IsWhiteSpace(c); }) >= end;
}

const char* CTextCursor::trimEnd()
{
    // Trimming never goes below current, or below begin when current lies before it.
    const char* floor = current > begin ? current : begin;
    while (end > floor && IsWhiteSpace(static_cast<char>(end[-1])))
        --end;
    return end;
}

bool CTextCursor::nextNumber(CTextCursor& out)
{
    return NextRun(*this, out, IsNumberChar);
}

bool CTextCursor::readNumber(double& out)
{
    CTextCursor run;
    // NextRun accepts any mix of digits, '-' and '.'. So "1-2" is a single run; from_chars reads
    // its prefix "1" and gives 1, while a run such as "." or "--" fails and gives 0.
    if (!nextNumber(run) || run.end - run.begin > 79)
        return false;
    // from_chars reads the C locale's form; an unreadable run reads as 0, as strtod gives.
    double value = 0;
    if (std::from_chars(run.begin, run.end, value).ec != std::errc())
        value = 0;
    out = value;
    return true;
}

bool CTextCursor::copyWord(char* buffer, int64 size)
{
    skipToAlnum();
    const char* start = current;
    skipAlnum();
    // The word is consumed even when it cannot be copied; then the result is false.
    if (current == start || !buffer || size < 1)
        return current != start && buffer && size >= 1;
    // A word longer than the buffer is cut: size 4 with "hello" gives "hel" and its NUL.
    const int64 n = MinOf(size - 1, static_cast<int64>(current - start));
    std::memcpy(buffer, start, static_cast<size_t>(n));
    buffer[n] = 0;
    return true;
}

namespace {

template <typename Pred>
bool FindClass(CTextCursor& c, Pred pred)
{
    // Unlike skipToAlnum and the other skip steps, current stays where it was when no such
    // character is left.
    const char* p = SkipUntil(c.current, c.end, pred);
    if (!p || p >= c.end)
        return false;
    c.current = p;
    return true;
}

} // namespace

bool CTextCursor::findAlnum()
{
    return FindClass(*this, IsAlnum);
}
bool CTextCursor::findLetter()
{
    return FindClass(*this, IsLetter);
}
bool CTextCursor::findDigit()
{
    return FindClass(*this, IsDigit);
}
bool CTextCursor::findSpace()
{
    return FindClass(*this, [](char c) { return IsWhiteSpace(c); });
}

namespace {

// The character at the cursor when it decodes and ends within the range: its length, else 0.
int DecodeAtCursor(const CTextCursor& c, uint16& unit)
{
    if (!c.current || c.current >= c.end)
        return 0;
    // Decoded from a bounded copy, so a sequence cut by the range end is never read past it.
    char bytes[7] = {};
    // Bytes past end stay zero in the copy, so a sequence cut short by the range end hits a NUL
    // and is refused by DecodeUtf8Char's continuation check.
    std::memcpy(bytes, c.current, static_cast<size_t>(MinOf(static_cast<int64>(6), static_cast<int64>(c.end - c.current))));
    int length = 0;
    if (!DecodeUtf8Char(bytes, unit, length) || c.current + length > c.end)
        return 0;
    return length;
}

} // namespace

bool CTextCursor::skipUtf8Char()
{
    uint16 unit = 0;
    const int length = DecodeAtCursor(*this, unit);
    // On failure the length is 0, so current does not move.
    current += length;
    return length > 0;
}

uint16 CTextCursor::nextUtf8Char()
{
    uint16 unit = 0;
    const int length = DecodeAtCursor(*this, unit);
    // A NUL byte decodes as unit 0 with length 1, so 0 is returned both for a NUL (current
    // advances) and for failure (current stays). Comparing current tells the two apart.
    if (length == 0)
        return 0;
    current += length;
    return unit;
}

bool CTextCursor::isValidUtf8(int64 length, bool allowTruncatedEnd) const
{
    if (!current)
        return false;
    return IsValidUtf8(current, length, allowTruncatedEnd);
}

// ---- CTextScanner ----

const char* CTextScanner::nextLine()
{
    if (!current)
        return nullptr;
    // The first step leaves the character current sits on, taken to be the previous line's last
    // character. Example: "ab\ncd" with current on 'a' steps to 'b', scans to '\n' and returns
    // 'c'.
    if (current < end)
        ++current;
    // A NUL also ends the line, and the code does not step over it: current stays on the NUL.
    while (current < end && *current != 0 && !IsLineEnd(*current))
        ++current;
    if (current < end && IsLineEnd(*current)) {
        if (current + 1 < end && IsLineEnd(current[1]) && current[1] != current[0])
            ++current;
    }
    if (current < end && *current != 0)
        ++current;
    return current;
}

const char* CTextScanner::readLine(DString& out)
{
    out.clear();
    const char* start = current;
    const char* next = nextLine();
    if (next && start)
        out.append(start, next - start);
    return next;
}

bool CTextScanner::startsWith(const char* text) const
{
    if (!current || !text)
        return false;
    const size_t n = std::strlen(text);
    // The length is checked first, so strncmp never compares beyond end; a NUL inside the range
    // also stops the comparison.
    return static_cast<size_t>(end - current) >= n && std::strncmp(current, text, n) == 0;
}

// Parsing and formatting of the URL hand-off table's text.
#include "UrlHighlightTableText.h"

#include "NumberFormat.h"
#include "Url.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first byte in [p, end) equal to a, b or c; end when there is none. Entry texts run to a
// quarter of a megabyte, so the search takes sixteen bytes a step where it can.
const char* FindAnyOf(const char* p, const char* end, char a, char b, char c)
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)),
                                          _mm_cmpeq_epi8(bytes, vc));
        if (const int mask = _mm_movemask_epi8(hits))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p) {
        if (*p == a || *p == b || *p == c)
            return p;
    }
    return end;
}

// The numbers of a well-formed line (see ParseUrlHighlightLine); false for any other line.
bool ReadLineFields(const char* line, int64 length, int64& processId, int64& time)
{
    if (length < kUrlHighlightTextStart + kUrlHighlightKeyLength || length > kUrlHighlightLargestLine - 2)
        return false;
    if (line[8] != ' ' || line[25] != ' ')
        return false;
    processId = ParseHexField(line, 0, 8);
    time = ParseHexField(line, 9, 16);
    if (processId < 0 || time < 0)
        return false;
    for (int i = 0; i < kUrlHighlightKeyLength; ++i) {
        if (HexDigitValue(line[kUrlHighlightTextStart + i]) < 0)
            return false;
    }
    return FindAnyOf(line, line + length, '\0', '\0', '\0') == line + length;
}

} // namespace

void UrlHighlightLists::append(uint32 processId, int64 time, const char* text, int64 length)
{
    texts.append(text, static_cast<ptrdiff_t>(length));
    times.append(time);
    processIds.append(processId);
}

void UrlHighlightLists::clear()
{
    texts.clear();
    times.clear();
    processIds.clear();
}

int64 ParseHexField(const char* text, int start, int count)
{
    if (count < 1 || count > 16)
        return -1;
    uint64 value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = HexDigitValue(text[start + i]);
        if (digit < 0)
            return -1;
        value = value << 4 | static_cast<uint64>(digit);
    }
    // Sixteen digits may set the sign bit: such a time is no time.
    return static_cast<int64>(value) < 0 ? -1 : static_cast<int64>(value);
}

bool IsUrlHighlightEntryLive(int64 time, int64 now)
{
    return time > now - kUrlHighlightLifetime && time <= now + kUrlHighlightLifetime;
}

bool ParseUrlHighlightLine(const char* line, int64 length, UrlHighlightEntry& out)
{
    int64 processId = 0, time = 0;
    if (!ReadLineFields(line, length, processId, time))
        return false;
    out.processId = static_cast<uint32>(processId);
    out.time = time;
    out.text.clear();
    out.text.append(line + kUrlHighlightTextStart, length - kUrlHighlightTextStart);
    return true;
}

void ParseUrlHighlightTable(const char* text, int64 length, int64 now, UrlHighlightLists& lists, int* rejected)
{
    lists.clear();
    if (rejected)
        *rejected = 0;
    // The finished lines, as (start, length); empty lines (the LF of a CR LF) are skipped.
    DArray<int64> starts(32);
    DArray<int64> lengths(32);
    int64 start = 0;
    for (const char* end = text + length;;) {
        const int64 i = FindAnyOf(text + start, end, '\r', '\n', '\n') - text;
        if (i == length)
            break;
        if (i > start) {
            starts.append(start);
            lengths.append(i - start);
        }
        start = i + 1;
    }
    // Only the last 31 well-formed lines count, as a writer would have kept them.
    DArray<int> wellFormed(32);
    int64 processId = 0, time = 0;
    for (int i = starts.count() - 1; i >= 0 && wellFormed.count() < kUrlHighlightMaxEntries; --i) {
        if (ReadLineFields(text + *starts.at(i), *lengths.at(i), processId, time))
            wellFormed.append(i);
        else if (rejected)
            ++*rejected;
    }
    // One block for all texts: growing it step by step would touch twice as much new memory.
    int64 units = 0;
    for (int k = 0; k < wellFormed.count(); ++k)
        units += *lengths.at(*wellFormed.at(k)) - kUrlHighlightTextStart + 1;
    lists.texts.reserve(units);
    for (int k = wellFormed.count() - 1; k >= 0; --k) {
        const int i = *wellFormed.at(k);
        const char* const line = text + *starts.at(i);
        ReadLineFields(line, *lengths.at(i), processId, time);
        if (IsUrlHighlightEntryLive(time, now))
            lists.append(static_cast<uint32>(processId), time, line + kUrlHighlightTextStart,
                         *lengths.at(i) - kUrlHighlightTextStart);
    }
}

void FormatUrlHighlightFields(uint32 processId, int64 time, char (&out)[kUrlHighlightTextStart + 1])
{
    FormatUIntPadded(processId, out, 8, '0', 16);
    out[8] = ' ';
    FormatInt64Padded(time, out + 9, 16, '0', 16);
    out[25] = ' ';
    out[26] = 0;
}

void FormatUrlHighlightLine(uint32 processId, int64 time, const char* text, DString& out)
{
    char fields[kUrlHighlightTextStart + 1];
    FormatUrlHighlightFields(processId, time, fields);
    out << fields << text << "\r\n";
}

bool IsStorableUrlHighlightText(const char* text, int64 length)
{
    if (length < kUrlHighlightKeyLength || length > kUrlHighlightLargestText)
        return false;
    return FindAnyOf(text, text + length, '\r', '\n', '\0') == text + length;
}

void UrlHighlightKeySource(const char* url, DString& out)
{
    // The parse normalises the text: separators, encodings and prefixes that do not change
    // which document is meant give the same key.
    const Utilities::Url parsed(url ? url : "");
    out = parsed;
    out.truncateAt("#xml");
}

void MakeMappedUrl(const char* documentUrl, DString& entryText)
{
    const int64 tail = entryText.find("#xml");
    DString mapped(documentUrl ? documentUrl : "");
    if (tail >= 0)
        mapped.append(entryText.str() + tail, entryText.length() - tail);
    entryText = mapped;
}

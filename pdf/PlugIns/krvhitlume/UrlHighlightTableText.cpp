// Parsing and formatting of the URL hand-off table's text.
#include "UrlHighlightTableText.h"

#include "NumberFormat.h"
#include "Url.h"

#include <cstring>

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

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
    return memchr(line, '\0', static_cast<size_t>(length)) == nullptr;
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
    for (int64 i = 0; i < length; ++i) {
        if (!IsLineEnd(text[i]))
            continue;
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

void FormatUrlHighlightLine(uint32 processId, int64 time, const char* text, DString& out)
{
    char field[72];
    FormatUIntPadded(processId, field, 8, '0', 16);
    out << field << ' ';
    FormatInt64Padded(time, field, 16, '0', 16);
    out << field << ' ' << text << "\r\n";
}

bool IsStorableUrlHighlightText(const char* text, int64 length)
{
    if (length < kUrlHighlightKeyLength || length > kUrlHighlightLargestText)
        return false;
    for (int64 i = 0; i < length; ++i) {
        if (IsLineEnd(text[i]) || text[i] == '\0')
            return false;
    }
    return true;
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

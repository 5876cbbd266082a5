#pragma once
// The URL hand-off table's text: one line per entry, ended by CR LF:
//   process id (8 lower-case hexadecimal digits) ' ' time (16 digits) ' ' entry text
// The entry text is the 32-digit key of the URL followed by the URL's tail from "#xml". The file
// can be written by any low-integrity process, so reading keeps only well-formed lines.

#include "DArray.h"
#include "DString.h"
#include "DStringList.h"
#include "Types.h"

// Entries live this many seconds after they were added.
const int64 kUrlHighlightLifetime = 180;
// At most this many entries are read or written.
const int kUrlHighlightMaxEntries = 31;
// URLs of this many characters or more are never added.
const int64 kUrlHighlightLargestUrl = 0x40000;
const int kUrlHighlightKeyLength = 32;
const int kUrlHighlightTextStart = 26;
// The longest entry text and line (with CR LF), and the largest table file read.
const int64 kUrlHighlightLargestText = kUrlHighlightKeyLength + kUrlHighlightLargestUrl - 1;
const int64 kUrlHighlightLargestLine = kUrlHighlightTextStart + kUrlHighlightLargestText + 2;
const int64 kUrlHighlightLargestFile = kUrlHighlightMaxEntries * kUrlHighlightLargestLine;

// One line of the table file.
struct UrlHighlightEntry {
    uint32 processId = 0;
    int64 time = 0;
    DString text;
};

// The table in memory: three parallel lists, index i of each belonging to entry i.
struct UrlHighlightLists {
    DStringList texts;
    DArray<int64> times {32};
    DArray<uint32> processIds {32};

    int count() const { return texts.count(); }
    // length -1: text up to its NUL.
    void append(uint32 processId, int64 time, const char* text, int64 length = -1);
    void clear();
};

// The value of exactly count hexadecimal digits from start; -1 when any is missing or not a digit.
int64 ParseHexField(const char* text, int start, int count);

// True when an entry added at time is still alive at now: later than now - 180 s and not later
// than now + 180 s (a time far ahead would otherwise keep an entry for ever).
bool IsUrlHighlightEntryLive(int64 time, int64 now);

// Reads one line (without its line end): false for a line that is too short or too long, has a
// bad number or separator, or whose text does not start with a key.
bool ParseUrlHighlightLine(const char* line, int64 length, UrlHighlightEntry& out);

// lists = the live entries of the table text, of its last 31 well-formed lines. Lines end at CR
// or LF; text after the last line end is an unfinished line and is dropped. The rejected lines
// are counted in rejected when it is not null. The text may lie in the spare room of
// lists.texts (MultiStringList::spareRoom), which then takes the entries without a copy of its own.
void ParseUrlHighlightTable(const char* text, int64 length, int64 now, UrlHighlightLists& lists,
                            int* rejected = nullptr);

// The first kUrlHighlightTextStart characters of an entry's line (its numbers and the blanks
// after them) into out, NUL-terminated.
void FormatUrlHighlightFields(uint32 processId, int64 time, char (&out)[kUrlHighlightTextStart + 1]);
// Appends the entry's line with its CR LF.
void FormatUrlHighlightLine(uint32 processId, int64 time, const char* text, DString& out);

// True when a text may become an entry text: a key and a tail without line ends, short enough.
bool IsStorableUrlHighlightText(const char* text, int64 length);

// url parsed (which normalises its text) and cut before its first "#xml": the text the key
// digests.
void UrlHighlightKeySource(const char* url, DString& out);

// entryText = documentUrl followed by entryText's tail from its first "#xml" (documentUrl alone
// when there is none).
void MakeMappedUrl(const char* documentUrl, DString& entryText);

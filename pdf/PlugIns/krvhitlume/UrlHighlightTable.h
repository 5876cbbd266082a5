#pragma once
// The URL hand-off table: the browser helper adds the hit data of a PDF link under an MD5 key of
// the link's URL; the viewer plug-in, in another (often sandboxed) process, looks the document's
// URL up. The table is the file "Korvane_pxtbl.log" in the low-integrity temporary folder, read
// whole and replaced whole. Writers of all processes take turns on a lock file beside it; readers
// need no lock, since a writer replaces the file in one move. Entry texts reach the log only
// through the URL masking writer (AppendUrlForLog).

#include "DArray.h"
#include "DFilename.h"
#include "DString.h"
#include "UniqueHandle.h"
#include "UrlHighlightTableText.h"

#include <windows.h>

class DFile;

extern const char* UrlHighlightTableFileName;

class CUrlHighlightTable {
public:
    CUrlHighlightTable();
    CUrlHighlightTable(const CUrlHighlightTable&) = delete;
    CUrlHighlightTable& operator=(const CUrlHighlightTable&) = delete;

    // fileName = the table file in the low-integrity temporary folder (or the test file). When
    // that folder is blank, relative or a link (GetLowIntegrityTempFolder false), fileName stays
    // empty, with a log line: then no table is used.
    void init();
    // false after an init that found no folder for the table.
    bool isUsable() const { return !fileName.isEmpty(); }
    void setFileName(const char* name) { fileName = name; }
    // The clock in seconds since 1970; null: the C run time's clock.
    void setClock(int64 (*clock)()) { clock_ = clock; }
    int64 now() const;

    // Replaces the lists by the live entries of the file; false when the file cannot be read
    // (a missing file is an empty table). A table in the viewer sandbox's folder that cannot be
    // read is read from the folder above, where fileName then points.
    bool load();
    // Appends an entry for url (time 0: now) unless the url is too long (logged with its length
    // and the limit) or holds a line end.
    void addEntry(const char* url, int64 time);
    // Marks the calling process's entries expired, so that write drops them.
    void expireOwnEntries();
    // Writes the live entries (the last 31) through a new file that replaces the table; deletes
    // the table when none is left. false when the table could not be replaced or deleted.
    bool write();

    UrlHighlightLists lists;
    DFilename fileName;

private:
    // Reads the table file into the spare room of lists.texts, where the parse takes its entries
    // from; a missing or oversized file gives an empty text.
    bool readText(const char* name, const char*& text, int64& length, DWORD& error);
    bool replaceFile(const DArray<int>& entries) const;
    bool writeLines(DFile& file, const DArray<int>& entries) const;

    int64 (*clock_)() = nullptr;
};

// Holds the table's lock file, so that one writer at a time reads and rewrites the table. Waits
// at most timeoutMs while another holds it. A lock file that cannot be made (no right to create
// it, say in a sandbox) fails at once, with a log line; a missing folder is created first. A
// writer without the lock (isHeld false) leaves the table alone.
class CUrlHighlightTableLock {
public:
    explicit CUrlHighlightTableLock(const char* tableFileName, DWORD timeoutMs = 3000);
    bool isHeld() const { return static_cast<bool>(handle_); }

private:
    UniqueFileHandle handle_;
};

// out += the 32 lower-case hexadecimal digits of the MD5 digest of url cut before its first
// "#xml", then url's tail from that "#xml".
void MakeUrlHighlightKey(const char* url, DString& out);

// true when an entry for documentUrl exists; mappedUrl = documentUrl with the last such entry's
// tail from "#xml". Reads without the lock.
bool LookupUrlHighlightEntry(const char* documentUrl, DString& mappedUrl);
bool LookupUrlHighlightEntry(const wchar_t* documentUrl, DString& mappedUrl);
// Adds an entry for url (time 0: now); nothing unless url contains "#xml".
void AddUrlHighlightEntry(const char* url, int64 time);
void AddUrlHighlightEntry(const wchar_t* url, int64 time);
// Removes the entries the calling process added.
void PurgeOwnUrlHighlightEntries();
// Loads and writes the table, which drops expired entries.
void RefreshUrlHighlightTable();
// Writes an empty table, which deletes the file.
void ClearUrlHighlightTable();

// The table file and the clock every table uses from now on (null: the real ones); for tests.
void SetUrlHighlightTableFileForTesting(const char* path);
void SetUrlHighlightClockForTesting(int64 (*clock)());

// The URL hand-off table's file: reading, replacing, the lock, the key and the operations.
#include "UrlHighlightTable.h"

#include "DFile.h"
#include "DWString.h"
#include "DebugLog.h"
#include "DigestHelpers.h"
#include "FileSystem.h"
#include "SpecialFolders.h"
#include "UrlForLog.h"

#include <cstring>
#include <ctime>
#include <random>

const char* UrlHighlightTableFileName = "Korvane_pxtbl.log";

namespace {

const int kMaxEntriesBeforeReset = 128;
const int kTempNameAttempts = 16;
// A reader without the lock (a virus scanner, say) can hold the table open for a moment: retry the
// replacement for up to two seconds.
const int kReplaceAttempts = 200;
const DWORD kRetryDelayMs = 10;
// Lines of a rewritten table gather in a buffer of this size before they are written.
const int64 kWriteBufferSize = 0x10000;

DString g_testFileName;
int64 (*g_testClock)() = nullptr;

int64 SystemClock() { return static_cast<int64>(_time64(nullptr)); }

DWString LongWide(const char* path)
{
    DWString wide(path);
    AddLongPathPrefix(wide, false);
    return wide;
}

// The folder of a file name; empty when it has none.
DString FolderOf(const char* fileName)
{
    DString folder(fileName);
    if (folder.removeLastComponent() < 0)
        folder.clear();
    return folder;
}

// label followed by text whose URLs are masked.
void LogWithUrls(const char* label, const char* text)
{
    if (!IsDebugLogOn())
        return; // masking a table of long entries costs as much as writing it
    DString line(label);
    AppendUrlForLog(line, text);
    DebugLog(line.str());
}

// A name in folder that nobody can guess beforehand.
void MakeTempName(const DString& folder, DString& out)
{
    static std::random_device device;
    out = folder;
    DString name("Korvane_pxtbl.");
    name.appendHex(static_cast<unsigned long>(GetCurrentProcessId()));
    name << '.';
    name.appendHex(static_cast<unsigned long long>(device()) << 32 | device());
    name << ".tmp";
    out.appendPath(name.str());
}

} // namespace

CUrlHighlightTable::CUrlHighlightTable() {}

void CUrlHighlightTable::init()
{
    if (!g_testFileName.isEmpty()) {
        fileName = g_testFileName;
        return;
    }
    DString folder;
    if (!GetLowIntegrityTempFolder(folder)) {
        fileName.clear();
        DebugLog("No URL hand-off table: the low-integrity temporary folder is blank, relative or a link: ",
                 folder.str());
        return;
    }
    fileName = folder;
    fileName.appendPath(UrlHighlightTableFileName);
}

int64 CUrlHighlightTable::now() const
{
    if (clock_)
        return clock_();
    return g_testClock ? g_testClock() : SystemClock();
}

bool CUrlHighlightTable::readText(const char* name, const char*& text, int64& length, DWORD& error)
{
    text = "";
    length = 0;
    error = 0;
    DFile file;
    file.setRefuseLinks(true);
    if (file.open(name, ModeRead | ModeShareNonConflicting) != 0) {
        error = file.getLastError();
        return false;
    }
    const int64 size = file.getLength();
    if (size > kUrlHighlightLargestFile) {
        // Nobody writes such a file: it is left to the next rewrite.
        DebugLog("Table file too large, ignored:", size);
        return true;
    }
    if (size <= 0)
        return true;
    // Read straight into the list's block: the entries are moved down within it, so a large
    // table touches no second block of new memory.
    lists.clear();
    char* room = lists.texts.spareRoom(size);
    if (file.readBlock(room, size) != size) {
        error = file.getLastError();
        return false;
    }
    text = room;
    length = size;
    return true;
}

bool CUrlHighlightTable::load()
{
    lists.clear();
    DebugLog("R", fileName.str());
    const char* text = "";
    int64 length = 0;
    DWORD error = 0;
    if (!readText(fileName.str(), text, length, error)) {
        DebugLog("Read failed: ", static_cast<uint32>(error));
        // The viewer's sandbox gives its processes a temporary folder of that name below the
        // low-integrity one: the table is in the folder above.
        if (fileName.findNoCase("acrord32_sbx") < 0)
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; // no table yet
        fileName.removeLastComponent();
        fileName.removeLastComponent();
        fileName.appendPath(UrlHighlightTableFileName);
        if (!readText(fileName.str(), text, length, error)) {
            DebugLog("Read failed: ", static_cast<uint32>(error));
            return false;
        }
    }
    int rejected = 0;
    ParseUrlHighlightTable(text, length, now(), lists, &rejected);
    if (rejected > 0)
        DebugLog("Lines rejected:", rejected);
    for (int i = 0; i < lists.count(); ++i)
        LogWithUrls("L", lists.texts.item(i));
    return true;
}

void CUrlHighlightTable::addEntry(const char* url, int64 time)
{
    if (lists.count() > kMaxEntriesBeforeReset)
        lists.clear();
    if (!url)
        return;
    const int64 length = static_cast<int64>(strlen(url));
    if (length >= kUrlHighlightLargestUrl) {
        DString line("Entry not added: its URL with the hit data has ");
        line.append(static_cast<long long>(length));
        line << " characters, the limit is ";
        line.append(static_cast<long long>(kUrlHighlightLargestUrl - 1));
        DebugLog(line.str());
        return;
    }
    DString key;
    MakeUrlHighlightKey(url, key);
    if (!IsStorableUrlHighlightText(key.str(), key.length())) {
        LogWithUrls("Entry refused: ", key.str());
        return;
    }
    lists.append(GetCurrentProcessId(), time != 0 ? time : now(), key.str());
}

void CUrlHighlightTable::expireOwnEntries()
{
    const uint32 own = GetCurrentProcessId();
    DString text("PID: ");
    text.appendHex(static_cast<unsigned int>(own));
    DebugLog(text.str());
    for (int i = 0; i < lists.count(); ++i) {
        if (*lists.processIds.at(i) == own)
            *lists.times.at(i) = 0;
    }
}

bool CUrlHighlightTable::write()
{
    const int64 current = now();
    const int first = lists.count() > kUrlHighlightMaxEntries ? lists.count() - kUrlHighlightMaxEntries : 0;
    DArray<int> live(kUrlHighlightMaxEntries);
    for (int i = first; i < lists.count(); ++i) {
        const char* text = lists.texts.item(i);
        if (IsUrlHighlightEntryLive(*lists.times.at(i), current)) {
            live.append(i);
            LogWithUrls("Include: ", text);
        } else {
            LogWithUrls("Expired: ", text);
        }
    }
    // A line starts with its numbers, so the output is blank exactly when no entry is live.
    if (live.count() == 0) {
        DebugLog("X-blank", fileName.str());
        return RemoveFile(fileName.str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    DebugLog("W", fileName.str());
    if (IsDebugLogOn()) {
        DString output;
        for (int k = 0; k < live.count(); ++k) {
            const int i = live[k];
            FormatUrlHighlightLine(lists.processIds[i], lists.times[i], lists.texts.item(i), output);
        }
        LogWithUrls("output ", output.str());
    }
    const DString folder = FolderOf(fileName.str());
    if (!folder.isEmpty() && !DirectoryExists(folder.str())) {
        DebugLog("Creating TEMP directory", folder.str());
        if (!MakeDirectoryTree(folder.str()))
            DebugLogError("Unable to create TEMP directory", folder.str(), "");
    }
    return replaceFile(live);
}

// Writes the lines of the entries to a new file beside the table and moves it over the table, so
// that a reader sees the old table or the new one, never a part.
bool CUrlHighlightTable::replaceFile(const DArray<int>& entries) const
{
    const DString folder = FolderOf(fileName.str());
    DString tempName;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTempNameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt) {
        MakeTempName(folder, tempName);
        handle = OpenFileHandle(tempName.str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        DebugLog("Write failed: ", static_cast<uint32>(GetLastError()));
        return false;
    }
    {
        DFile temp;
        temp.attachHandle(handle, ModeWrite, true, tempName.str());
        if (!writeLines(temp, entries)) {
            const uint32 error = temp.getLastError();
            temp.close();
            RemoveFile(tempName.str());
            DebugLog("Write failed: ", error);
            return false;
        }
    }
    const DWString from = LongWide(tempName.str());
    const DWString to = LongWide(fileName.str());
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        if (MoveFileExW(from.str(), to.str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        Sleep(kRetryDelayMs);
    }
    const DWORD error = GetLastError();
    RemoveFile(tempName.str());
    DebugLog("Write failed: ", static_cast<uint32>(error));
    return false;
}

// The lines go out straight from the lists, never as one text: short pieces gather in a buffer,
// a text too long for it is written as it stands.
bool CUrlHighlightTable::writeLines(DFile& file, const DArray<int>& entries) const
{
    DString pending(kWriteBufferSize);
    auto flush = [&]() {
        const bool written = pending.isEmpty() || file.writeBlock(pending.str(), pending.length()) == pending.length();
        pending.clear();
        return written;
    };
    for (int k = 0; k < entries.count(); ++k) {
        const int i = entries[k];
        char fields[kUrlHighlightTextStart + 1];
        FormatUrlHighlightFields(lists.processIds[i], lists.times[i], fields);
        pending.append(fields, kUrlHighlightTextStart);
        const char* const text = lists.texts.item(i);
        const int64 length = static_cast<int64>(std::strlen(text));
        if (pending.length() + length + 2 <= kWriteBufferSize) {
            pending.append(text, length);
        } else if (!flush() || file.writeBlock(text, length) != length) {
            return false;
        }
        pending.append("\r\n", 2);
    }
    return flush();
}

CUrlHighlightTableLock::CUrlHighlightTableLock(const char* tableFileName, DWORD timeoutMs)
{
    DString lockName(tableFileName);
    lockName << ".lock";
    const DWORD start = GetTickCount();
    bool folderMade = false;
    for (;;) {
        // No sharing: a second opener fails until the holder closes. A link is opened itself.
        handle_.reset(OpenFileHandle(lockName.str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (handle_)
            return;
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND && !folderMade) {
            folderMade = true;
            const DString folder = FolderOf(tableFileName);
            if (!folder.isEmpty() && MakeDirectoryTree(folder.str()))
                continue;
        }
        if (error != ERROR_SHARING_VIOLATION) {
            DebugLog("Table lock file cannot be made, table left alone: ", static_cast<uint32>(error));
            return;
        }
        if (GetTickCount() - start >= timeoutMs) {
            DebugLog("Table lock held elsewhere, table left alone: ", static_cast<uint32>(error));
            return;
        }
        Sleep(1);
    }
}

void MakeUrlHighlightKey(const char* url, DString& out)
{
    DString source;
    UrlHighlightKeySource(url, source);
    DString digest;
    DigestMd5(source.str(), static_cast<size_t>(source.length()), digest);
    out.appendHexDump(digest.str(), digest.length());
    const char* tail = url ? strstr(url, "#xml") : nullptr;
    if (tail)
        out << tail;
}

bool LookupUrlHighlightEntry(const char* documentUrl, DString& mappedUrl)
{
    DString key;
    MakeUrlHighlightKey(documentUrl, key);
    CUrlHighlightTable table;
    table.init();
    if (!table.isUsable())
        return false;
    table.load();
    const int index = table.lists.texts.findLastWithPrefix(key.str());
    if (index < 0)
        return false;
    mappedUrl = table.lists.texts.item(index);
    MakeMappedUrl(documentUrl, mappedUrl);
    return true;
}

bool LookupUrlHighlightEntry(const wchar_t* documentUrl, DString& mappedUrl)
{
    const DString url(documentUrl ? documentUrl : L"");
    return LookupUrlHighlightEntry(url.str(), mappedUrl);
}

namespace {

// Runs change on the freshly loaded table (unless load is false) and writes it back, under the
// writers' lock; nothing without a usable table or the lock.
template <typename Change>
void RewriteTable(bool load, Change change)
{
    CUrlHighlightTable table;
    table.init();
    if (!table.isUsable())
        return;
    CUrlHighlightTableLock lock(table.fileName.str());
    if (!lock.isHeld())
        return;
    if (load)
        table.load();
    change(table);
    table.write();
}

} // namespace

void AddUrlHighlightEntry(const char* url, int64 time)
{
    if (!url || !strstr(url, "#xml"))
        return;
    RewriteTable(true, [url, time](CUrlHighlightTable& table) { table.addEntry(url, time); });
}

void AddUrlHighlightEntry(const wchar_t* url, int64 time)
{
    if (!url || !wcsstr(url, L"#xml"))
        return;
    const DString text(url);
    AddUrlHighlightEntry(text.str(), time);
}

void PurgeOwnUrlHighlightEntries()
{
    RewriteTable(true, [](CUrlHighlightTable& table) { table.expireOwnEntries(); });
}

void RefreshUrlHighlightTable()
{
    RewriteTable(true, [](CUrlHighlightTable&) {});
}

void ClearUrlHighlightTable()
{
    RewriteTable(false, [](CUrlHighlightTable&) {});
}

void SetUrlHighlightTableFileForTesting(const char* path) { g_testFileName = path ? path : ""; }

void SetUrlHighlightClockForTesting(int64 (*clock)()) { g_testClock = clock; }

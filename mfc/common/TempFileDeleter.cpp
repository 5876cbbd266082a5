/*
 * Queues temporary files, folders and extraction items, and deletes them in one pass at execute.
 * An item's list file names extracted files, and they are moved into the file queue along with the
 * list file and the folder. A file or folder is deleted only when its full path lies under the
 * temporary folder and matches one of kPatterns. It must also not be a reparse point, and a file
 * must not be held open. Each outcome is added to text_, which is saved as a log when anything was
 * recorded. The queues are then emptied, so later execute calls return at once.
 */
#include "TempFileDeleter.h"

#include "DDateTime.h"
#include "DFile.h"
#include "DWString.h"
#include "DebugLog.h"
#include "FileNameFilter.h"
#include "FileQueries.h"
#include "PathFunctions.h"
#include "SystemFolders.h"
#include "UniqueHandle.h"

#include <cstring>

#include <windows.h>

const char CTempFileDeleter::kLogName[] = "Korvane_CleanTemps.log";
// Every pattern starts with "*\\", so it matches the name at any depth in the full path.
const char* const CTempFileDeleter::kPatterns[] = {
    "*\\KorvaneTempAtt*",
    "*\\~~KorvaneTemp*.*",
    "*\\~KorvaneTemp*.*",
    "*\\Korvane_Trevick*.tmp*",
    "*\\~~KorvaneLmVx*\\T*.xml",
    "*\\~~KorvaneLmVx*\\T*.pdf",
    "*\\~~KorvaneLmVx*\\~~*.tmp",
    "*\\KorvaneVersionInfo*.tmp",
    "*\\KorvanePdfHits.tmp.*",
};
const int CTempFileDeleter::kPatternCount = sizeof(kPatterns) / sizeof(kPatterns[0]);

CTempFileDeleter::CTempFileDeleter() : items_(8, true)
{
    // The folder is read at construction; setTempFolder can replace it before execute.
    ReadTempFolder(tempFolder_);
}

CTempFileDeleter::~CTempFileDeleter()
{
    execute();
}

void CTempFileDeleter::setTempFolder(const char* folder)
{
    tempFolder_ = folder;
}

void CTempFileDeleter::addFile(const char* path)
{
    files_.add(path);
}

void CTempFileDeleter::addFolder(const char* path)
{
    folders_.add(path);
}

void CTempFileDeleter::addExtraction(const char* folder, const char* listFile)
{
    Item* item = new Item;
    item->folder.text = folder;
    item->listFile.text = listFile;
    items_.append(item);
}

namespace {

DWString Wide(const char* path)
{
    return DWString::fromUtf8(path);
}

DWORD AttributesOf(const char* path)
{
    return GetFileAttributesW(Wide(path).str());
}

bool IsReparsePoint(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Another process holds the file open without letting others delete it.
bool IsInUse(const char* path)
{
    // The file is opened for DELETE with no sharing, and the reparse point itself is opened rather
    // than its target. Only a sharing violation counts as in use; other failures let the deletion
    // be tried and its error recorded.
    UniqueFileHandle file(CreateFileW(Wide(path).str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return !file && GetLastError() == ERROR_SHARING_VIOLATION;
}

bool RemoveFolderOnly(const DString& folder)
{
    DWString wide = Wide(folder.str());
    if (RemoveDirectoryW(wide.str()))
        return true;
    // If the plain path fails, a second try uses the long-path form.
    AddLongPathPrefix(wide, true);
    return RemoveDirectoryW(wide.str()) != FALSE;
}

} // namespace

bool CTempFileDeleter::resolveInside(const char* path, DString& full) const
{
    // GetFullPathNameW returns the size it needs when the buffer is too small, hence the check for
    // length >= 32768.
    wchar_t buffer[32768];
    const DWORD length = GetFullPathNameW(Wide(path).str(), 32768, buffer, nullptr);
    if (length == 0 || length >= 32768)
        return false;
    full.assignWide(buffer);
    DString base = tempFolder_;
    if (base.isEmpty())
        return false;
    // The trailing backslash stops "\\Temp2\\x" from matching a base of "\\Temp". The length test
    // keeps the temporary folder itself from counting as inside.
    if (base[base.length() - 1] != '\\')
        base.append('\\');
    return full.length() > base.length() && full.startsWithNoCase(base.str());
}

// Writes the path, then " Error: code text" when error is set, or " Skipped (reason)" when
// skipped. An error takes precedence over a skip.
void CTempFileDeleter::recordResult(const char* path, bool skipped, uint32 error, const char* reason)
{
    DebugLog("Delete:", path, skipped || error != 0 ? " " : "OK");
    text_.append(path);
    if (error != 0) {
        DString errorText;
        errorText.setSystemErrorText(static_cast<int>(error));
        text_.append(" Error: ");
        text_.append(static_cast<long long>(error));
        text_.append(' ');
        text_.append(errorText);
        DebugLog("    Error:", errorText.str());
    } else if (skipped) {
        text_.append(" Skipped");
        if (reason) {
            text_.append(" (");
            text_.append(reason);
            text_.append(')');
        }
        DebugLog("    Skipped", reason);
    }
    text_.append("\r\n");
}

// First tries to remove the folder as it is. If that fails, it recurses into real subfolders,
// notes every file or link that blocks removal, and tries once more. Files are never deleted here,
// so only a tree that is empty apart from folders goes.
bool CTempFileDeleter::removeFolderTree(const DString& folder, DString& notes)
{
    if (!RemoveFolderOnly(folder)) {
        WIN32_FIND_DATAW found;
        DWString pattern = Wide(folder.str());
        pattern.append(L"\\*");
        HANDLE search = FindFirstFileW(pattern.str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DString name;
                name.assignWide(found.cFileName);
                if (strcmp(name.str(), ".") == 0 || strcmp(name.str(), "..") == 0)
                    continue;
                DString child = folder;
                child.appendPath(name.str());
                // Reparse-point directories are reported like files rather than entered.
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsReparsePoint(found.dwFileAttributes)) {
                    removeFolderTree(child, notes);
                } else {
                    notes.append("    Directory is not empty -- contains file: ");
                    notes.append(child);
                    notes.append("\r\n");
                    DebugLog("    Directory not empty -- contains file:", child.str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        if (!RemoveFolderOnly(folder))
            return false;
    }
    DebugLog("    Deleted temp folder:", folder.str());
    return true;
}

void CTempFileDeleter::execute()
{
    // With nothing queued, no time stamp is added and no log is written.
    if (files_.count() == 0 && folders_.count() == 0 && items_.count() == 0)
        return;
    DDateTime now;
    now.setToLocalNow();
    now.formatLocal(text_);
    text_.append("\r\n");
    // Everything past startLength is this run's results; the log is saved only when there are
    // some.
    const int64 startLength = text_.length();
    DebugLog("<CTempFileDeleter::execute>");

    for (int64 i = 0; i < items_.count(); ++i) {
        Item* item = *items_.at(i);
        if (!item)
            continue;
        DebugLog("Extracted temp:", item->listFile.text.str());
        DString list;
        // If the list cannot be loaded, its entries are not queued, but the list file and the
        // folder still are.
        if (list.loadTextFromFile(item->listFile.text.str(), 64 * 1024 * 1024) == 0) {
            item->files.list.appendTokens(list.str(), "\r\n", false);
            item->files.publish();
            for (int j = 0; j < item->files.list.count(); ++j) {
                DebugLog(item->files.list.item(j));
                addFile(item->files.list.item(j));
            }
        }
        // The folder goes to the folder pass, which runs after every file, so its files may
        // already be gone by then.
        addFile(item->listFile.text.str());
        addFolder(item->folder.text.str());
        DebugLog("    Checking extracted file list", item->listFile.text.str());
    }

    CFileNameFilter filter;
    for (const char* pattern : kPatterns)
        filter.addInclude(pattern);

    for (int i = 0; i < files_.count(); ++i) {
        const char* queued = files_.get(i);
        DString full;
        // Without a resolved path, the entry is logged as it was queued.
        if (!resolveInside(queued, full)) {
            recordResult(queued, true, 0, "outside the temporary folder");
            continue;
        }
        if (!filter.matches(full.str())) {
            recordResult(full.str(), true, 0, nullptr);
        } else if (IsReparsePoint(AttributesOf(full.str()))) {
            recordResult(full.str(), true, 0, "reparse point");
        } else if (IsInUse(full.str())) {
            recordResult(full.str(), true, 0, "in use");
        } else {
            const bool removed = RemoveFile(full.str()) != FALSE;
            // GetLastError is read right after RemoveFile, before recordResult makes other calls.
            recordResult(full.str(), false, removed ? 0 : GetLastError(), nullptr);
        }
    }

    for (int i = 0; i < folders_.count(); ++i) {
        const char* queued = folders_.get(i);
        DString full;
        const bool inside = resolveInside(queued, full);
        // Folders that do not exist are passed over without a log line, unlike files.
        if (!FolderExists(Wide(inside ? full.str() : queued).str()))
            continue;
        DString shown = inside ? full : DString(queued);
        // The trailing backslash marks the entry as a folder in the log.
        shown.append('\\');
        DString notes;
        if (!inside) {
            recordResult(shown.str(), true, 0, "outside the temporary folder");
        } else if (!filter.matches(full.str())) {
            recordResult(shown.str(), true, 0, nullptr);
        } else if (IsReparsePoint(AttributesOf(full.str()))) {
            recordResult(shown.str(), true, 0, "reparse point");
        } else {
            const bool removed = removeFolderTree(full, notes);
            // On failure, the last call removeFolderTree made was the failed RemoveDirectoryW, so
            // its error is recorded.
            recordResult(shown.str(), false, removed ? 0 : GetLastError(), nullptr);
        }
        // Notes on blocking files follow the folder's own line.
        if (!notes.isBlank())
            text_.append(notes);
    }

    files_.clear();
    folders_.clear();
    items_.deleteAll();
    DebugLog("</CTempFileDeleter::execute>");
    if (text_.length() > startLength) {
        DString logFile;
        GetTempFilePath(logFile, kLogName);
        text_.saveToFile(logFile.str(), false);
    }
}

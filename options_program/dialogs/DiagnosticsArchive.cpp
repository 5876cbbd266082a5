/*
 * Collects the diagnostic logs and a freshly written status file, then packs them into one zip
 * file in the temporary folder. GatherDiagnosticFiles runs first: it fills the file list, ending
 * with the status file it writes, and BuildDiagnosticsZip takes that list. Each of them holds a
 * DebugLogFileClosed around its file work, so the program's own log file is closed while logs are
 * searched and packed and is reopened however the function returns. RemoveAnyFileAt clears a path
 * before the status file or the archive is written, so neither is written through whatever stood
 * there.
 */
#include "DiagnosticsArchive.h"

#include "AdobeProducts.h"
#include "DFile.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "FolderFileSearch.h"
#include "PathFunctions.h"
#include "PluginRegistryStatus.h"
#include "ZipArchiveWriter.h"

const char DiagnosticsArchive::kStatusFileName[] = "KorvaneLumivexStatus.txt";
const char DiagnosticsArchive::kArchiveFileName[] = "KorvaneLumivexDiagnostics.zip";
const char DiagnosticsArchive::kSupportEmailAddress[] = "support@korvane.com";

DebugLogFileClosed::DebugLogFileClosed()
{
    CDebugLog* log = CurrentDebugLog();
    // The file is reopened only when a log existed and its file was open; with logging off, the
    // destructor leaves it closed.
    reopen_ = log && log->file().isOpen();
    CloseDebugLog();
}

DebugLogFileClosed::~DebugLogFileClosed()
{
    if (reopen_)
        ReopenDebugLog();
}

bool RemoveAnyFileAt(const char* path)
{
    const DWORD attributes = GetPathAttributes(path);
    // Nothing at the path counts as success.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    // A link goes itself, never what it points to; a hard link loses only this name.
    if (RemoveFile(path) || RemoveFolder(path))
        return true;
    // Both removals failed, for example on a folder that still holds files.
    DebugLogError("Unable to delete", path, nullptr);
    return false;
}

bool WriteFileNoLinks(const char* path, const DString& text)
{
    // The result is not checked: anything left behind is refused or truncated by the open below.
    RemoveAnyFileAt(path);
    DFile file;
    file.setRefuseLinks(true);
    if (file.open(path, ModeWrite | ModeCreate | ModeTruncate) != 0) {
        DebugLogError("Not written (a link or a file that cannot be opened):", path, nullptr);
        return false;
    }
    // A short write counts as a failure; the file is closed either way.
    const bool written = file.write(text.str(), text.length()) == text.length();
    file.close();
    if (!written)
        DebugLogError("Unable to write", path, nullptr);
    return written;
}

DiagnosticsArchive::DiagnosticsArchive() = default;

DiagnosticsArchive::~DiagnosticsArchive() = default;

void DiagnosticsArchive::WriteStatusReport(DString& out)
{
    ReportStatus(out);
}

void DiagnosticsArchive::ListViewerProducts(DString& out)
{
    ListAcrobatProducts(out);
}

bool DiagnosticsArchive::GatherDiagnosticFiles(DWStringList& files)
{
    // Lives to the end of the function, so the log file stays closed through the search and the
    // status write on every return.
    DebugLogFileClosed logClosed;
    files.clear();

    CFolderFileSearch search;
    search.addPattern(L"Korvane*Hitlume*.log");
    search.addPattern(L"Korvane*pdf*.log");
    search.addPattern(L"Korvane*px*.log");
    // Folders given here replace the default sandbox and temporary folders entirely.
    if (searchFolders.count() > 0) {
        for (int i = 0; i < searchFolders.count(); ++i)
            search.addFolder(searchFolders.item(i));
    } else {
        search.addViewerSandboxFolders();
        search.addTempFolders();
    }
    search.findFiles();
    files.append(search.foundFiles());

    DString statusPath;
    GetTempFilePath(statusPath, kStatusFileName);
    // The status file is listed before it is written, so the report's own file list names it too.
    files.append(statusPath.str());

    DString status;
    WriteStatusReport(status);
    status << "\r\n\r\nLog files:\r\n";
    // One quoted path per line with no trailing line break; two logs plus the status file give
    // three quoted lines.
    for (int i = 0; i < files.count(); ++i) {
        if (i > 0)
            status << "\r\n";
        status << '"' << files.item(i) << '"';
    }
    status << "\r\n\r\nAdobe Acrobat Products:\r\n";
    ListViewerProducts(status);
    // Only the status write decides the result; an empty search is no failure.
    return WriteFileNoLinks(statusPath.str(), status);
}

bool DiagnosticsArchive::BuildDiagnosticsZip(const DWStringList& files, DString& zipPath)
{
    CZipArchiveWriter zip;
    zip.reportErrors = true;
    zip.reportErrorsInComment = true;
    zip.regularFilesOnly = true;
    for (int i = 0; i < files.count(); ++i)
        zip.files.append(DString(files.item(i)).str());

    GetTempFilePath(zipPath, kArchiveFileName);
    // An old archive is removed first; its result is left unchecked, and a failed write is
    // reported below.
    RemoveAnyFileAt(zipPath.str());
    zip.zipPath = zipPath;
    zip.comment = "Korvane problem report -- please email this file to ";
    zip.comment << kSupportEmailAddress << "\r\n\r\nThis file is: " << zipPath << "\r\n\r\nThank you very much!\r\n";

    bool written = false;
    {
        // The inner scope keeps the log closed only while the archive is written, so the error
        // line below reaches the reopened file.
        DebugLogFileClosed logClosed;
        written = zip.writeArchive();
    }
    if (!written)
        DebugLogError("Unable to write the diagnostics archive", zipPath.str(), nullptr);
    return written;
}

#pragma once
// The diagnostics archive for support: every diagnostic log of the plug-in, the browser helper and
// the options program, with a status report, packed into one zip file in the user's temporary
// folder. Only regular files go in (never a link or reparse point), and neither the status file
// nor the archive is written through a link planted at its name. The program's own log file is
// closed while the files are collected and packed, and reopened afterwards, also when an error
// ends the work early.

#include "DString.h"
#include "DWStringList.h"

// Closes the current debug log's file for its lifetime and reopens it (appending) when it goes,
// however the scope is left. Logging stays on meanwhile; its lines reach no file.
class DebugLogFileClosed {
public:
    DebugLogFileClosed();
    ~DebugLogFileClosed();
    DebugLogFileClosed(const DebugLogFileClosed&) = delete;
    DebugLogFileClosed& operator=(const DebugLogFileClosed&) = delete;

private:
    bool reopen_ = false;
};

class DiagnosticsArchive {
public:
    static const char kStatusFileName[];
    static const char kArchiveFileName[];
    static const char kSupportEmailAddress[];

    DiagnosticsArchive();
    virtual ~DiagnosticsArchive();

    // files = the diagnostic logs found, then the status file (written anew: the status report,
    // the list of files and the installed viewer products). False when the status file could not
    // be written (it stays listed; the archive then notes it as a file it could not add).
    bool GatherDiagnosticFiles(DWStringList& files);
    // zipPath = the archive in the temporary folder, deleted and written anew from files. True
    // when the whole archive was written.
    bool BuildDiagnosticsZip(const DWStringList& files, DString& zipPath);

    // The folders searched for logs; empty: the viewer's sandbox folders and every temporary
    // folder. Tests give folders of their own.
    DWStringList searchFolders;

protected:
    // The status report that starts the status file.
    virtual void WriteStatusReport(DString& out);
    // The installed viewer products listed at its end.
    virtual void ListViewerProducts(DString& out);
};

// Deletes what stands at path: a file, an empty folder, or a link itself (never what it points
// to; a hard link loses only this name). True when nothing stands there any more.
bool RemoveAnyFileAt(const char* path);
// Writes text to path anew, never through a symbolic link, junction or hard link: what stands at
// path is deleted first, and a link planted meanwhile is refused. True when written.
bool WriteFileNoLinks(const char* path, const DString& text);

#pragma once
// CFolderFileSearch: finds the files that match a set of wildcard patterns in a set of folders,
// for example every log file in every temporary folder the plug-in, the browser helper or the
// PDF viewer's protected mode may have used. It collects files for a problem report, so it takes
// regular files only: no folders, no "." or "..", never a symbolic link or junction (neither
// returned nor passed through) and no file above a size limit.

#include "DWString.h"
#include "DWStringList.h"
#include "Types.h"

class CFolderFileSearch {
public:
    static const uint64 kDefaultMaxFileSize = 64ull * 1024 * 1024;

    // Files larger than maxFileSize bytes are skipped (and logged).
    explicit CFolderFileSearch(uint64 maxFileSize = kDefaultMaxFileSize) : maxFileSize_(maxFileSize) {}

    // Adds the folder without one trailing backslash, unless it is listed already (ignoring
    // case). Null adds the empty folder, which matches nothing.
    void addFolder(const char* folder);
    void addFolder(const wchar_t* folder);
    // The user's temporary folder joined with "acrord32_sbx" and with "acrobat_sbx": the sandbox
    // folders of the PDF viewer's protected mode.
    void addViewerSandboxFolders();
    // Every temporary folder, in this order: the machine-wide TEMP, GetTempPathW's folder, the
    // process's TEMP and TMP, the low-integrity temporary folder, the temporary folder joined
    // with "Low".
    void addTempFolders();

    // A wildcard pattern in the system's search syntax ('*', '?'). A pattern may name sub-folders
    // ("sub\*.log"); one that starts with a separator is joined without another backslash.
    void addPattern(const wchar_t* pattern) { patterns_.append(pattern); }

    // Replaces foundFiles by the full paths of the regular files that match a pattern in a
    // folder, each once (ignoring case), in folder and pattern order. Folders made only of blanks
    // are skipped, and so are folders that are links; a pattern whose folder part holds ".." or
    // passes a link searches nothing. Returns the number of files found.
    int32 findFiles();

    const DWStringList& folders() const { return folders_; }
    const DWStringList& patterns() const { return patterns_; }
    const DWStringList& foundFiles() const { return foundFiles_; }
    uint64 maxFileSize() const { return maxFileSize_; }

private:
    // Searches folder\pattern and adds what it finds.
    void searchOne(const DWString& folder, const wchar_t* pattern);

    DWStringList folders_;
    DWStringList patterns_;
    DWStringList foundFiles_;
    uint64 maxFileSize_;
};

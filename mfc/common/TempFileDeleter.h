#pragma once
// CTempFileDeleter: removes the temporary files and folders that programs of the family leave
// behind: queued files, queued folders and extraction records (a folder with a list file naming
// the files extracted into it). Only full paths inside the user's temporary folder that match a
// built-in pattern are removed; reparse points and files in use are skipped. What it did goes to
// the debug log and to the clean-up log "Korvane_CleanTemps.log" in the temporary folder.

#include "CStringHashTable.h"
#include "DArenaStringList.h"
#include "DFilename.h"
#include "DPtrArray.h"
#include "DString.h"
#include "DStringField.h"
#include "DStringList.h"
#include "Types.h"

class CTempFileDeleter {
public:
    // One extraction record.
    struct Item {
        DStringField folder;   // the folder the files were extracted into
        DStringField listFile; // the file that names them, one per line (UTF-8 or UTF-16)
        DStringField source;
        DStringField name;
        DStringField description;
        DStringListField files;
    };

    static const char kLogName[];
    static const char* const kPatterns[];
    static const int kPatternCount;

    CTempFileDeleter();
    // Runs execute.
    ~CTempFileDeleter();
    CTempFileDeleter(const CTempFileDeleter&) = delete;
    CTempFileDeleter& operator=(const CTempFileDeleter&) = delete;

    void addFile(const char* path);
    void addFolder(const char* path);
    void addExtraction(const char* folder, const char* listFile);

    // Processes and empties every queue; nothing when all are empty.
    void execute();

    // The lines of every run so far.
    const DString& cleanupText() const { return text_; }
    // The temporary folder the cleaner keeps to (the user's, unless set).
    void setTempFolder(const char* folder);

private:
    void recordResult(const char* path, bool skipped, uint32 error, const char* reason);
    // The full path when it lies inside the temporary folder; false otherwise.
    bool resolveInside(const char* path, DString& full) const;
    bool removeFolderTree(const DString& folder, DString& notes);

    int64 reserved_[2] = {0, 0};
    DArenaStringList files_;
    DArenaStringList folders_;
    DFilename logPath_;
    CStringHashTable table_;
    DRecordPtrArray<Item> items_;
    DString text_;
    DString tempFolder_;
};

#pragma once
// DFileVersionInfo: the file version of an executable or library from its version resource,
// with the full path under which the system finds it, its last-write time and its bitness; and
// the log lines that show the versions of Windows and of system libraries.

#include "DDateTime.h"
#include "DFilename.h"

class DFileVersionInfo {
public:
    // Numbers, date and flags 0, the name empty.
    DFileVersionInfo() = default;
    // The same reset, keeping the name's storage.
    void clear();
    // Finds fileName along the system's search path and reads the version resource of the file
    // found. False (the record cleared) when no file is found or it has no readable version.
    bool read(const wchar_t* fileName);
    // (major, minor, build, revision) is at least the dotted version: its first number -1 when
    // it is missing or blank, the others 0 when missing.
    bool isAtLeast(const char* version) const;
    // Appends "major.minor", ".build" when build or revision is not 0, ".revision " when
    // revision is not 0; one blank for an invalid record.
    void GetVersionText(DString& out) const;
    // Appends "major.minor"; one blank for an invalid record.
    void GetShortVersionText(DString& out) const;
    // Appends "major.minor.build.revision", a blank and the file date as appendUtcText writes
    // it; "Not found" for an invalid record.
    void GetFullVersionText(DString& out) const;

    int32 major = 0;
    int32 minor = 0;
    int32 build = 0;
    int32 revision = 0;
    // The file's last-write time, UTC.
    DDateTime fileDate;
    // The full path of the file found.
    DFilename fileName;
    bool valid = false;
    bool is64Bit = false;
};

// value = the text of the version resource's string name ("CompanyName", "ProductVersion", ...)
// in its first listed language, of the file found along the system's search path. False (value
// empty) when the file, the resource or the string is missing.
bool ReadVersionString(const wchar_t* fileName, const wchar_t* name, DString& value);
// One log line: the name filled to 20 characters, the version text and the full path.
void LogModuleVersion(const wchar_t* fileName);
// When logging is on: "Windows", the name and the version text; then the versions of the shell's
// and the browser's system libraries.
void LogSystemVersions();
// LogSystemVersions, then the members of the Windows version record, one per line.
void LogWindowsVersionDetails();

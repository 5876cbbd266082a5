#pragma once
// CIndexLibraryManager: knows the user's index library files, marks one as the default, adds,
// removes and renames indexes in them, and merges all of them into one list that it caches until
// something changes. Failures are logged and returned as -1, or thrown as CAppException (codes 1
// cannot read, 2 cannot write, 4 name conflict) when throwErrors is set.
//
// A library file that exists but cannot be read is never written over: only a missing file is
// created anew. A rename that cannot be carried out leaves the library as it was.

#include "AppException.h"
#include "DStringList.h"
#include "DWString.h"
#include "DWStringList.h"
#include "IndexLibraryItem.h"
#include "InternalIndexLibrary.h"

class CIndexLibraryManager {
public:
    enum ErrorCode { CannotRead = 1, CannotWrite = 2, NameConflict = 4 };

    CIndexLibraryManager();

    // Adds the item to the library (blank: the default library). 0, or -1.
    int addIndex(const IndexLibraryItem& item, const wchar_t* library);
    void addLibrary(const wchar_t* path);
    void newLibrary(const char* name, const wchar_t* path);
    // 0 when removed or not listed; -1 when the library cannot be read or written.
    int removeIndex(const wchar_t* indexPath, const wchar_t* library);
    // 0 when some library did not fail.
    int removeIndexFromAllLibraries(const wchar_t* indexPath);
    void removeLibrary(const wchar_t* path);
    // Gives the index the new name (null: a name derived from its path) in every library that
    // lists it. 0; -1, or the last error thrown, when some library failed.
    int replaceIndexInAllLibraries(const wchar_t* indexPath, const wchar_t* newName);
    // The merged list of every library (and the extra index), sorted by name. 1 when the merged
    // list changed, else 0.
    int getAllIndexes(CInternalIndexLibrary& out, bool force);
    // Appends the local indexes of every library that out does not hold yet. 1.
    int getLocalIndexes(CInternalIndexLibrary& out);
    void loadLibraries(const DWStringList& paths, const wchar_t* defaultPath);
    void setDefaultLibrary(const wchar_t* path);
    void reportError(int code, const char* format, const char* text1, const char* text2);
    void reportErrorWide(int code, const char* format, const wchar_t* text1);

    IndexLibraryItem extraIndex;
    DWStringList libraryPaths;
    DStringList libraryNames;
    DWString defaultLibraryPath;
    DWString defaultLibraryName;
    CInternalIndexLibrary mergedLibrary;
    bool modified = false;
    bool throwErrors = false;

private:
    // The library path, or the default library for a null or blank one.
    const wchar_t* resolveLibrary(const wchar_t* library) const;
    // The library paths and the default path when it is not among them.
    DWStringList allLibraries() const;
    void renameInLibrary(const wchar_t* library, const wchar_t* indexPath, const wchar_t* newName);
};

extern const char kCannotReadLibrary[];
extern const char kCannotWriteLibrary[];
extern const char kIndexNameConflict[];

#pragma once
// CInternalIndexLibrary: the index library form the library manager uses. Names and paths are
// looked up, ignoring case, through two hash tables of lower-cased keys (the name table compares
// them exactly, the path table ignoring case); the file is opened on a worker thread that
// is given at most 2000 ms (COpenFileInThread), so a library on a share that does not answer
// cannot block the caller. The text the object holds as a DFilename is the base folder.

#include "CStringHashTable.h"
#include "DArray.h"
#include "DFilename.h"
#include "DString.h"
#include "DStringList.h"
#include "IndexLibraryDocument.h"
#include "IndexLibraryItem.h"
#include "Types.h"

class CXmlWriter;

class CInternalIndexLibrary : public DFilename {
public:
    enum ReadState { NotRead = 0, ReadAttempted = 1, OpenFailed = 2, ReadFromXml = 3 };

    CInternalIndexLibrary();
    ~CInternalIndexLibrary() override;
    CInternalIndexLibrary(const CInternalIndexLibrary&) = delete;
    CInternalIndexLibrary& operator=(const CInternalIndexLibrary&) = delete;

    // Clears the library, opens the file on a worker thread and reads its XML form, else its
    // plain-text form. 0 or -1; readState and openError tell how the open went.
    int read(const char* path);
    // Saves the XML form to path through a temporary file that then replaces it, so a failed
    // save leaves the old file as it was. The file name becomes path. 0, or -1 when saving fails.
    int write(const char* path, bool relativePaths);
    // write (path as UTF-8, relative paths).
    int setFileNameAndWrite(const wchar_t* path);
    int parseXml(const char* text, const char* path);
    int parseText(const DStringList& lines, const char* path);
    void buildDocument(CXmlWriter& writer, const char* path, bool relativePaths) const;

    // Empties the items, both lookups, the library name and the file name.
    void clear();
    // A blank name is taken from the path's last component, then the path loses a trailing
    // separator; then the rule of CIndexLibrary::addUnique.
    int addUnique(const IndexLibraryItem& item);
    // Positions through the lookups, -1 when absent; a trailing separator of path is ignored.
    int findName(const wchar_t* name);
    int findPath(const wchar_t* path);
    void addAll(const CInternalIndexLibrary& other);
    // Enters every item's name and path with its position again.
    void rebuildLookup();
    // By IndexName ignoring case, unless already in that order; then rebuildLookup.
    void sortByName();
    // The other's items, names, file name and read state; lookups rebuilt.
    void assign(const CInternalIndexLibrary& other);
    bool sameIndexes(const CInternalIndexLibrary& other) const;
    // The last item takes the place of item index; lookups rebuilt. Nothing outside 0..count-1.
    void removeAt(int index);
    // Appends without the unique-name rule (the lookups follow).
    void appendItem(const IndexLibraryItem& item);

    static void StripTrailingSeparator(IndexLibraryItem& item);

    int count() const { return items.count(); }
    // The last read could not open the file because it or its folder does not exist.
    bool fileIsMissing() const;

    DString libraryName;
    DString action;
    DString fileName;
    DArray<IndexLibraryItem> items;
    int readState = NotRead;
    // The system's error of a failed open (0 at the start of each read).
    uint32 openError = 0;
    bool openTimedOut = false;

private:
    void enter(const IndexLibraryItem& item, int position);
    // The position a lookup gave, when it is inside the items and names the item asked for.
    int checkedPosition(int position, const wchar_t* text, bool byPath) const;
    IndexLibraryHeader headerFields() const;
    void takeHeader(const IndexLibraryHeader& header);

    CStringHashTable names_;
    CStringHashTable paths_;
};

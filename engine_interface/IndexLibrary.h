#pragma once
// CIndexLibrary: an index library file's contents, looked up by comparing item by item.
// CInternalIndexLibrary (InternalIndexLibrary.h) is the form the library manager uses.

#include "DArray.h"
#include "DString.h"
#include "DStringList.h"
#include "IndexLibraryDocument.h"
#include "IndexLibraryItem.h"

class CXmlWriter;

class CIndexLibrary {
public:
    CIndexLibrary();

    // Reads the file in its XML form, else its plain-text form. 0, or -1 when the file cannot be
    // read, is blank or matches neither form.
    int read(const char* path);
    // Saves the XML form to path (through a temporary file, so a failed save leaves the old
    // file); the file name becomes path. Always 0.
    int write(const char* path, bool relativePaths);
    // The two forms of text already read.
    int parseXml(const char* text, const char* path);
    int parseText(const DStringList& lines, const char* path);
    // The XML document write saves.
    void buildDocument(CXmlWriter& writer, const char* path, bool relativePaths) const;

    // Empties the items, the library name and the file name.
    void clear();
    // Appends the item when its path is new: 0. -1 when the path is listed, or the name and
    // every "name #n" (n = 2..998) are taken.
    int addUnique(const IndexLibraryItem& item);
    // Positions, -1 when absent; ignoring case.
    int findName(const wchar_t* name) const;
    int findPath(const wchar_t* path) const;
    void addAll(const DArray<IndexLibraryItem>& items);
    // The same count, and position by position the same IndexPath and IndexName (case matters).
    bool sameIndexes(const CIndexLibrary& other) const;

    DArray<IndexLibraryItem> items;
    IndexLibraryHeader header;
    DString fileName;
};

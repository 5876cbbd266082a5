#pragma once
// The index library file in its two forms, apart from the files themselves.
//
// XML form: root "KorvaneIndexLibrary" with "Name", "Action", "BaseFolder" (relative to the
// library file's folder) and one "Item" per index with "IndexName", "IndexPath" (only for local
// indexes), "SearchForm", "ServerUrl" and "ServerPath", each written only when not blank.
// Plain-text form (read only): "Korvane Index Library", the library name, then one line per index
// with its name and folder separated by commas or blanks, double quotes grouping.

#include "DArray.h"
#include "DString.h"
#include "DStringList.h"
#include "IndexLibraryItem.h"

#include <functional>

class CXmlWriter;

extern const char kIndexLibraryRoot[];
extern const char kIndexLibraryTextHeader[];

// The library-level fields of a library file.
struct IndexLibraryHeader {
    DString name;
    DString action;
    DString baseFolder;
};

// Takes one item read from a file; the library's own unique-name rule decides.
using IndexItemSink = std::function<int(const IndexLibraryItem&)>;

// Reads the XML form of text (the library file path resolves relative paths); header fields that
// are present replace those in header. 0; -1 when text holds no library element or does not
// parse.
int ParseIndexLibraryXml(const char* text, const char* path, IndexLibraryHeader& header, const IndexItemSink& add);
// Reads the plain-text form of lines; the name goes to header.name. 0; -1 when there are no lines
// or the first is not the header (then badHeader, when given, receives it).
int ParseIndexLibraryLines(const DStringList& lines, const char* path, IndexLibraryHeader& header,
                           const IndexItemSink& add, DString* badHeader);
// The whole XML document of a library meant for path. With relativePaths and an absolute path,
// local index paths are written relative to the library's folder.
void WriteIndexLibraryXml(CXmlWriter& writer, const char* path, bool relativePaths, const IndexLibraryHeader& header,
                          const IndexLibraryItem* items, int count);

// The unique-name rule of both library classes for an item whose path is new but whose name is
// taken: the first of "name #2" .. "name #998" that isNameTaken refuses. False when all are taken.
bool MakeUniqueIndexName(IndexLibraryItem& item, const std::function<bool(const wchar_t*)>& isNameTaken);

// The same count, and position by position the same IndexPath and IndexName (case matters).
bool SameIndexLists(const IndexLibraryItem* a, int countA, const IndexLibraryItem* b, int countB);
// Ordering of index names ignoring ASCII case: <0, 0 or >0.
int CompareIndexNames(const wchar_t* a, const wchar_t* b);
// Equal ignoring ASCII case (null as empty).
bool SameIndexText(const wchar_t* a, const wchar_t* b);

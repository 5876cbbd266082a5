#pragma once
// The engine's configuration tables in memory, and the readers of their plain-text files.
//
// Each readText returns 0 or -1 and logs nothing. All but the macro table's begin by emptying
// the table; an unreadable or empty file or a wrong first line gives -1 with the table empty (the
// macro table keeps what it held). The parse members do the same on text already read.

#include "ConfigTableItems.h"
#include "DArray.h"
#include "DString.h"
#include "DStringList.h"
#include "Types.h"

#include <vector>

// A table of items with an empty default item; add throws std::bad_alloc when it cannot grow.
template <typename T>
class CConfigTable {
public:
    CConfigTable() { items_.setDefault(T{}); }

    void add(const T& item) { items_.append(item); }
    int count() const { return items_.count(); }
    // Null outside 0..count-1.
    T* at(int index) { return index >= 0 && index < items_.count() ? &items_[index] : nullptr; }
    const T* at(int index) const { return index >= 0 && index < items_.count() ? &items_[index] : nullptr; }
    // Count 0, the slots reset to the default item.
    void clear() { items_.clear(); }
    DArray<T>& items() { return items_; }

protected:
    DArray<T> items_;
};

class CFileSplittingRules : public CConfigTable<FileSplittingRule> {
public:
    static const char kHeader[];
    int readText(const char* filename);
    int parseLines(const DStringList& lines);
};

class CTextFieldTable : public CConfigTable<TextFieldItem> {
public:
    static const char kHeader[];
    int readText(const char* filename);
    int parseLines(const DStringList& lines);
};

class CUserThesaurus : public CConfigTable<ThesaurusItem> {
public:
    static const char kHeader[];
    int readText(const char* filename);
    int parseLines(const DStringList& lines);
    // The first item whose name equals name ignoring case; -1 when none.
    int findName(const char* name) const;
};

class CMacroTable : public CConfigTable<MacroItem> {
public:
    static const char kHeader[];
    int readText(const char* filename);
    // Adds to the items already held.
    int parseText(const DString& text);
};

class CMappingTable : public CConfigTable<MappingItem> {
public:
    int readText(const char* filename);
    int parseLines(const DStringList& lines);
};

// The fields of one line of a table file (a string list cannot hold an empty item).
typedef std::vector<DString> TableFields;
// Splits a line of a table file into fields at any of delimiters; quote groups (the quotes are
// dropped). Every field is kept, empty ones and a last one after a trailing delimiter included.
void SplitTableFields(const char* line, const char* delimiters, char quote, TableFields& fields);
// A field as an integer by the rule of DStringList::itemAsInt: -1 when missing or blank.
int32 TableFieldAsInt(const TableFields& fields, size_t index);

// Total physical memory in GiB, rounded down.
int64 InstalledMemoryGiB();
// Two thirds of processors, lowered to a quarter of memoryGiB when that is smaller; at least 1.
int WorkerCountFor(int processors, int64 memoryGiB);
// WorkerCountFor the machine's processors and installed memory.
int DefaultWorkerCount();

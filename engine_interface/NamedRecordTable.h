#pragma once
// CNamedRecordTable: a segmented table of named records. Records live in separately allocated
// segments of a fixed number of records, so they never move when the table grows. Only the
// name, the number and the flag are interpreted here; a copy copies every field.

#include "DPtrArray.h"
#include "DString.h"
#include "DStringList.h"
#include "Types.h"

struct NamedRecord {
    DString name;
    int32 number = 0;
    int32 flag = 0;
    int64 largeValues[2] = {0, 0};
    int32 values[2] = {0, 0};
    DString text;
    DStringList list;
    DString texts[2];
    int32 moreValues[2] = {0, 0};
    DString otherText;
    DStringList otherList;
    int32 lastValue = 0;
    DString lastTexts[3];
};

class CNamedRecordTable {
public:
    // Segments of segmentSize records (at least 1).
    explicit CNamedRecordTable(int segmentSize = 64);
    ~CNamedRecordTable();
    CNamedRecordTable(const CNamedRecordTable&) = delete;
    CNamedRecordTable& operator=(const CNamedRecordTable&) = delete;

    // The record in slot index; RangeException outside the allocated records.
    NamedRecord* at(int index);
    // A copy of record in a new last slot; returns it. std::bad_alloc when no segment can be had.
    NamedRecord* append(const NamedRecord& record);
    // Whole segments until n records (at least 2) fit.
    void reserve(int n);
    // The last record is copied over record index and the table shortened; RangeException
    // outside 0..count-1.
    void removeAt(int index);
    // The first record whose name equals name ignoring case; -1 when none.
    int find(const char* name) const;
    // Some record's name begins with prefix, ignoring case.
    bool hasNamePrefix(const char* prefix) const;
    // From the last record to the first: each whose name begins with prefix (ignoring case) is
    // appended to target and, with move, removed from this table.
    void collectByPrefix(const char* prefix, CNamedRecordTable& target, bool move);
    // One line per record: the name, then "<number>" when the number is not 0 or the name is an
    // http or https address, else "<+>" when the flag is set.
    void listNames(DStringList& out) const;
    // The same without records whose name is a URL ("letters://").
    void listLocalNames(DStringList& out) const;

    int count() const { return count_; }
    int allocated() const { return static_cast<int>(segments_.count()) * segmentSize_; }
    int segmentSize() const { return segmentSize_; }

private:
    const NamedRecord& recordAt(int index) const;
    void appendLine(const NamedRecord& record, DStringList& out) const;

    int segmentSize_;
    int count_ = 0;
    NamedRecord* firstSegment_ = nullptr;
    DPtrArray<NamedRecord*> segments_;
};

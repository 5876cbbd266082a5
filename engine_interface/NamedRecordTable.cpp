/*
 * Records are kept in segments of segmentSize_ records, each allocated whole by reserve. at() maps
 * an index to segment index / segmentSize_ and slot index % segmentSize_, and uses the cached
 * first segment for small indexes. append reserves room and then copies into slot count_. removeAt
 * fills the gap with the last record, so the order of records is not kept. find, the prefix tests
 * and the listings walk the records linearly and compare names ignoring case.
 */
#include "NamedRecordTable.h"

#include "MemoryExceptions.h"
#include "PathFunctions.h"
#include "TextCompare.h"

#include <cstring>
#include <memory>

namespace {

// The length is checked first, so EqualNoCase never reads past the end of a text shorter than the
// prefix. An empty prefix matches every name.
bool HasPrefixNoCase(const char* text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return std::strlen(text) >= length && EqualNoCase(text, prefix, static_cast<std::ptrdiff_t>(length));
}

} // namespace

// A segment size of 0 or below becomes 1, so the divisions in at() never divide by zero.
CNamedRecordTable::CNamedRecordTable(int segmentSize) : segmentSize_(segmentSize > 0 ? segmentSize : 1), segments_(8) {}

CNamedRecordTable::~CNamedRecordTable()
{
    // Every segment, the first included, came from new[] in reserve and is freed here once.
    // firstSegment_ is only an alias of the first one.
    for (int64 i = 0; i < segments_.count(); ++i)
        delete[] *segments_.at(i);
}

void CNamedRecordTable::reserve(int n)
{
    // Growth is in whole segments. With segmentSize_ 64, reserve(100) allocates two segments, so
    // allocated() goes 0, 64, 128.
    if (n < 2)
        n = 2;
    while (allocated() < n) {
        // The unique_ptr frees the new segment if append throws, and releases it only once the
        // pointer array holds it.
        std::unique_ptr<NamedRecord[]> segment(new NamedRecord[segmentSize_]);
        segments_.append(segment.get());
        if (!firstSegment_)
            firstSegment_ = segment.get();
        segment.release();
    }
}

NamedRecord* CNamedRecordTable::at(int index)
{
    // The check is against allocated(), not count_, so append can reach the still unused slot
    // count_.
    if (index < 0 || index >= allocated())
        ThrowRangeException("CNamedRecordTable", index, allocated());
    if (index < segmentSize_)
        return &firstSegment_[index];
    // With segmentSize_ 64, index 130 is segment 2, slot 2.
    return &(*segments_.at(index / segmentSize_))[index % segmentSize_];
}

const NamedRecord& CNamedRecordTable::recordAt(int index) const
{
    return *const_cast<CNamedRecordTable*>(this)->at(index);
}

NamedRecord* CNamedRecordTable::append(const NamedRecord& record)
{
    // reserve must come first, because at() rejects an index equal to allocated().
    reserve(count_ + 1);
    NamedRecord* slot = at(count_);
    *slot = record;
    ++count_;
    return slot;
}

void CNamedRecordTable::removeAt(int index)
{
    if (index < 0 || index >= count_)
        ThrowRangeException("CNamedRecordTable", index, count_);
    // With [A, B, C], removeAt(1) copies C over B and leaves [A, C]. The old last slot keeps a
    // stale copy.
    if (index != count_ - 1)
        *at(index) = *at(count_ - 1);
    --count_;
}

int CNamedRecordTable::find(const char* name) const
{
    for (int i = 0; i < count_; ++i) {
        if (CompareNoCase(recordAt(i).name.str(), name) == 0)
            return i;
    }
    return -1;
}

bool CNamedRecordTable::hasNamePrefix(const char* prefix) const
{
    for (int i = 0; i < count_; ++i) {
        if (HasPrefixNoCase(recordAt(i).name.str(), prefix ? prefix : ""))
            return true;
    }
    return false;
}

void CNamedRecordTable::collectByPrefix(const char* prefix, CNamedRecordTable& target, bool move)
{
    // The walk goes backwards because removeAt moves the last record into slot i, and that record
    // has already been checked. Matches reach target in reverse order.
    for (int i = count_ - 1; i >= 0; --i) {
        if (!HasPrefixNoCase(recordAt(i).name.str(), prefix ? prefix : ""))
            continue;
        target.append(recordAt(i));
        if (move)
            removeAt(i);
    }
}

void CNamedRecordTable::appendLine(const NamedRecord& record, DStringList& out) const
{
    DString line(record.name);
    // An http or https name gets its number even when it is 0, such as "name<0>". Any other name
    // with number 0 and flag 1 gives "name<+>".
    if (record.number != 0 || IsHttpUrl(record.name.str()))
        line << '<' << record.number << '>';
    else if (record.flag != 0)
        line << "<+>";
    out.append(line.str());
}

void CNamedRecordTable::listNames(DStringList& out) const
{
    for (int i = 0; i < count_; ++i)
        appendLine(recordAt(i), out);
}

void CNamedRecordTable::listLocalNames(DStringList& out) const
{
    for (int i = 0; i < count_; ++i) {
        if (!IsUrl(recordAt(i).name.str()))
            appendLine(recordAt(i), out);
    }
}

#pragma once
// DStringPairList: name/value pairs held as alternating items of a DStringList. Names may
// repeat and are compared ignoring ASCII case; lookups take the nth match.
//
// The pair count follows the items at rebuild() (add with rebuild false defers it); pairs are
// always read from the item list itself, so no lookup sees a stale block.

#include "DString.h"
#include "DStringList.h"

class DStringPairList {
public:
    DStringPairList() = default;
    DStringPairList(const DStringPairList& other);
    DStringPairList& operator=(const DStringPairList& other);
    void assign(const DStringPairList& other) { *this = other; }

    // name (up to its NUL) and valueLength bytes of value (-1: up to the NUL) as two items.
    void add(const char* name, const char* value, ptrdiff_t valueLength = -1, bool rebuildPairs = true);
    // Pair count = item count / 2; a trailing odd item is ignored.
    void rebuild();
    // The pairs of a multi-string block (names and values alternating).
    void load(const char* block, ptrdiff_t length);
    void clear();

    int32 pairCount() const { return pairCount_; }
    // The index of the nth (0-based) pair of that name, -1 when there are fewer.
    int32 find(const char* name, int nth = 0) const;
    // That pair's value; null when there is none.
    const char* value(const char* name, int nth = 0) const;
    // Every value of that name followed by one blank.
    void appendValues(const char* name, DString& out) const;
    // Every value of that name as an item of out.
    void collectValues(const char* name, DStringList& out) const;
    int32 countName(const char* name) const;
    // Removes the first pair of that name; nothing when none.
    void remove(const char* name);
    // Removes the first pair of that name, then adds the new pair at the end.
    void set(const char* name, const char* value, ptrdiff_t valueLength = -1);

    // The name and value of pair index; null outside 0..pairCount-1.
    const char* nameAt(int index) const;
    const char* valueAt(int index) const;

    const char* textBlock() const { return items_.textBlock(); }
    int64 textBlockLength() const { return items_.textBlockLength(); }
    const DStringList& items() const { return items_; }

private:
    DStringList items_;
    int32 pairCount_ = 0;
};

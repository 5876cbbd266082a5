#pragma once
// The product family's internal feature switches: eight slots, each a code prefix and a
// caption, all off when built. Their text listing and the machine default of the 64-bit
// indexer switch; the memory query behind that default is the one Windows call (FeatureSwitchesWin).

#include "DString.h"
#include "Types.h"

struct FeatureSwitch {
    // Appends the prefix ("(null) " when there is none), '1' or '0', then a blank and the
    // caption when there is one: "MTX_1 Multithreaded Indexing".
    void appendText(DString& out) const;

    bool on = false;
    const char* prefix = nullptr;
    const char* caption = nullptr;
};

class FeatureSwitchTable {
public:
    static const int kSlots = 8;

    // Slots 1 to 7 filled, slot 8 empty; every switch off.
    FeatureSwitchTable();

    // Replaces out with eight lines, each ended by "\r\n": a slot's text when all is set or the
    // slot is on, else nothing.
    void listText(DString& out, bool all) const;

    FeatureSwitch slots[kSlots];
};

// Whole GiB of a byte count, truncated.
int64 WholeGiB(uint64 bytes);
// The 64-bit indexer's default: a 64-bit Windows with at least 15 GiB.
bool Use64BitIndexerFor(bool windows64Bit, int64 memoryGiB);

// Installed physical memory in whole GiB (GlobalMemoryStatusEx); 0 when it cannot be read.
int64 PhysicalMemoryGiB();
// Use64BitIndexerFor this machine, computed on the first call and kept for the process.
bool DefaultUse64BitIndexer();
// Replaces the memory query of DefaultUse64BitIndexer (null: the real one) and forgets its cached
// answer; for tests.
void SetPhysicalMemoryQueryForTesting(int64 (*query)());

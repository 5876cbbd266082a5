#pragma once
// CStringHashTable: a chained hash table from string keys to int values, optionally ignoring
// ASCII case. Nodes and key copies live in an arena; nothing is freed one by one, and clear
// empties the table by resetting the arena. 7919 buckets, chosen by the ELF hash of the key.

#include "CMemAllocator8.h"
#include "DSegmentedArray.h"
#include "DString.h"

class CStringHashTable {
public:
    struct HashNode {
        const char* key;        // as hashed and compared (lower-cased when ignoring case)
        const char* keyAsGiven; // the same pointer as key in a case-sensitive table
        int value;
        uint32 hash;    // hashKey(key), compared before the key bytes
        HashNode* next; // next node of the same bucket, newer nodes first
    };

    static const int kBucketCount = 7919;
    static const int64 kArenaBlockSize = 8064;

    // Empty, every bucket slot present; allocator_bad_alloc or std::bad_alloc when they cannot
    // be had.
    CStringHashTable();
    ~CStringHashTable();
    CStringHashTable(const CStringHashTable&) = delete;
    CStringHashTable& operator=(const CStringHashTable&) = delete;

    // Keys are lower-cased (A to Z only) from now on.
    void setCaseInsensitive();
    // Empties both arrays and makes the bucket slots again; the arena keeps its nodes.
    void init();

    // 0 with *out = the key's value when the key is present, else -1. A null key is the empty
    // key; a null out is not written.
    int find(const char* key, int* out);
    // Sets the key's value, adding the key when it is new. On failure (the arena's or the
    // arrays' exceptions) the table is unchanged.
    void set(const char* key, int value);
    // Empties the table; its arena blocks are reused.
    void clear();

    // The 32-bit ELF hash of the key's bytes; always below 2^28.
    static uint32 hashKey(const char* key);

    int count() const { return entries_.count(); }
    // Node i in insertion order; null outside 0..count-1.
    HashNode* entryAt(int i) { return i >= 0 && i < entries_.count() ? *entries_.at(i) : nullptr; }
    int bucketCount() const { return bucketCount_; }
    bool isCaseSensitive() const { return caseSensitive_ != 0; }
    DSegmentedArray<HashNode*>& buckets() { return buckets_; }
    const Arenas::CMemAllocator8& arena() const { return arena_; }

private:
    // The key as hashed: the key itself, or its lower-cased copy in keyBuffer.
    const char* hashedKey(const char* key);
    HashNode* findNode(const char* hashed, uint32 hash);
    void makeBucketSlots();

    DString keyBuffer_;
    int bucketCount_ = kBucketCount;
    int caseSensitive_ = 1;
    DSegmentedArray<HashNode*> buckets_;
    DSegmentedArray<HashNode*> entries_;
    Arenas::CMemAllocator8 arena_;
};

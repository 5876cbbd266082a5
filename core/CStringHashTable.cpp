/*
 * Maps C-string keys to int values in a chained hash table whose nodes and key copies live in a
 * CMemAllocator8 arena with no parent. When the table is case-insensitive, keys are first folded
 * to lower case, and hashing, bucket choice and comparison all use that folded form; entries_
 * lists the nodes in insertion order. clear empties buckets and entries and resets the arena, so
 * earlier nodes and key copies must not be used after it.
 */
#include "CStringHashTable.h"

#include <cstring>

CStringHashTable::CStringHashTable() : arena_(nullptr, kArenaBlockSize)
{
    init();
}

CStringHashTable::~CStringHashTable() = default;

void CStringHashTable::setCaseInsensitive()
{
    // Affects only later calls: nodes already stored keep the hash and key they were stored with.
    caseSensitive_ = 0;
}

void CStringHashTable::makeBucketSlots()
{
    buckets_.setAt(nullptr, bucketCount_ + 1);
}

void CStringHashTable::init()
{
    bucketCount_ = kBucketCount;
    buckets_.initZeroed();
    entries_.initZeroed();
    makeBucketSlots();
}

uint32 CStringHashTable::hashKey(const char* key)
{
    uint32 h = 0;
    if (!key)
        return h;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p) {
        // Each byte shifts in, and any of the top 4 bits are folded into bits 4 to 7 and then
        // cleared, so h stays below 2^28. For "ab": 0x61, then 0x610 + 0x62 = 0x672.
        h = (h << 4) + *p;
        const uint32 g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

const char* CStringHashTable::hashedKey(const char* key)
{
    // A null key is treated as the empty key, whose hash is 0.
    if (!key)
        return "";
    if (caseSensitive_)
        return key;
    // The folded key lives in keyBuffer_, so the returned pointer holds only until the next
    // hashedKey call.
    keyBuffer_ = key;
    keyBuffer_.toLower();
    return keyBuffer_.str();
}

CStringHashTable::HashNode* CStringHashTable::findNode(const char* hashed, uint32 hash)
{
    const int bucket = static_cast<int>(hash % static_cast<uint32>(bucketCount_));
    for (HashNode* node = *buckets_.itemOrDefault(bucket); node; node = node->next) {
        if (node->hash == hash && std::strcmp(node->key, hashed) == 0)
            return node;
    }
    return nullptr;
}

int CStringHashTable::find(const char* key, int* out)
{
    const char* hashed = hashedKey(key);
    const HashNode* node = findNode(hashed, hashKey(hashed));
    if (!node)
        return -1;
    // out may be null to test only for presence: 0 when found, -1 when not.
    if (out)
        *out = node->value;
    return 0;
}

void CStringHashTable::set(const char* key, int value)
{
    const char* hashed = hashedKey(key);
    const uint32 hash = hashKey(hashed);
    if (HashNode* node = findNode(hashed, hash)) {
        // A key already present keeps its node and gets only the new value.
        node->value = value;
        return;
    }
    // Everything that can fail comes before the node is linked in.
    auto* node = reinterpret_cast<HashNode*>(arena_.allocate(sizeof(HashNode)));
    std::memset(node, 0, sizeof(HashNode));
    node->key = arena_.copyString(hashed, -1);
    // A case-sensitive table shares one copy for both fields.
    node->keyAsGiven = caseSensitive_ ? node->key : arena_.copyString(key, -1);
    node->value = value;
    node->hash = hash;
    entries_.reserve(static_cast<int64>(entries_.count()) + 1);
    HashNode** head = buckets_.atOrExtend(static_cast<int>(hash % static_cast<uint32>(bucketCount_)));
    node->next = *head;
    *head = node;
    entries_.append(node);
}

void CStringHashTable::clear()
{
    buckets_.clear();
    entries_.clear();
    // The arena keeps its standard blocks for reuse by later nodes.
    arena_.reset();
}

/*
 * Tests for CStringHashTable, a chained table from string keys to ints with 7919 buckets, whose
 * nodes and key copies live in its own arena. Also tests DArenaStringList, which copies strings
 * into an arena and indexes them. set inserts or overwrites. find returns 0 and writes the value
 * on a hit, or -1 leaving the output untouched on a miss. Keys go to hashKey modulo 7919, and a
 * new key heads its bucket's chain. Case-insensitive mode stores a lowercased key beside the key
 * as given, and clear lets later inserts reuse the arena's blocks.
 */
#include "CStringHashTable.h"
#include "DArenaStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace {

TEST(CStringHashTable, AFreshTableHasEveryBucketSlotAndNoBlock)
{
    CStringHashTable table;
    // The bucket array holds 7921 slots, two more than the bucket count, in 62 segments, every
    // slot null.
    EXPECT_EQ(table.bucketCount(), 7919);
    EXPECT_EQ(table.buckets().count(), 7921);
    EXPECT_EQ(table.buckets().segmentCount(), 62);
    for (int i = 0; i < 7921; ++i)
        ASSERT_EQ(*table.buckets().at(i), nullptr) << i;
    EXPECT_EQ(table.count(), 0);
    // No arena block exists until the first insert.
    EXPECT_EQ(table.arena().blocks()->blockCount(), 0);
    table.set("first", 1); // the node in an aligned block, the key copy in an unaligned one
    EXPECT_EQ(table.arena().blocks()->blockCount(), 2);
}

TEST(CStringHashTable, ElfHashValues)
{
    struct Case {
        const char* key;
        uint32 hash;
    } cases[] = {
        {"", 0},
        {nullptr, 0},
        {"a", 0x61},
        {"ab", 0x672},                // 0x61 * 16 + 0x62
        {"abcdefgh", 0x89ABAA8},      // folding of the top nibble starts at the 8th byte
        {"\xff\xff\xff\xff\xff\xff\xff\xff\xff", 0x10FEF},
    };
    // A null key hashes like the empty key, to 0.
    for (const Case& c : cases)
        EXPECT_EQ(CStringHashTable::hashKey(c.key), c.hash) << (c.key ? c.key : "(null)");
}

TEST(CStringHashTable, SetFindAndOverwrite)
{
    CStringHashTable table;
    int value = -7;
    // A miss returns -1 and leaves the output value as it was.
    EXPECT_EQ(table.find("missing", &value), -1);
    EXPECT_EQ(value, -7);
    table.set("alpha", 1);
    // Keys are case-sensitive by default, so "Alpha" is a separate entry.
    table.set("Alpha", 2);
    table.set("", 3);
    // Setting an existing key overwrites its value without a new entry, so the count stays 3.
    table.set("alpha", 10);
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.find("alpha", &value), 0);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(table.find("Alpha", &value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(table.find(nullptr, &value), 0); // null is the empty key
    EXPECT_EQ(value, 3);
    // A null output pointer is accepted; only the result is reported.
    EXPECT_EQ(table.find("ALPHA", nullptr), -1);
    EXPECT_EQ(*table.buckets().at(0), table.entryAt(2)); // the empty key lands in bucket 0
    // entryAt follows insertion order (alpha, Alpha, the empty key) and gives null past the last.
    // Without folding, the key and the key as given are the same pointer.
    EXPECT_STREQ(table.entryAt(0)->key, "alpha");
    EXPECT_EQ(table.entryAt(0)->keyAsGiven, table.entryAt(0)->key);
    EXPECT_EQ(table.entryAt(3), nullptr);
}

TEST(CStringHashTable, CaseInsensitiveKeysOfAnyLength)
{
    CStringHashTable table;
    // From here keys are stored and looked up lowercased, while the original spelling is kept
    // beside them.
    table.setCaseInsensitive();
    const std::string longKey = std::string(300, 'K') + "Tail"; // longer than 256 bytes
    table.set(longKey.c_str(), 5);
    table.set("MixedCase", 6);
    int value = 0;
    // Folding covers the whole key past 256 bytes, so 300 K's match 300 k's.
    EXPECT_EQ(table.find((std::string(300, 'k') + "TAIL").c_str(), &value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(table.find("mixedcase", &value), 0);
    EXPECT_EQ(value, 6);
    // A prefix of a stored key does not match it.
    EXPECT_EQ(table.find(std::string(300, 'k').c_str(), &value), -1);
    // entryAt(1) is the second key set, with its lowercased key and its spelling as given.
    CStringHashTable::HashNode* node = table.entryAt(1);
    EXPECT_STREQ(node->key, "mixedcase");
    EXPECT_STREQ(node->keyAsGiven, "MixedCase");
    EXPECT_EQ(table.count(), 2);
}

TEST(CStringHashTable, KeysInOneBucketChainNewestFirst)
{
    // "ab" hashes to 0x672 = 1650; find two more keys with the same bucket.
    CStringHashTable table;
    // Searches the keys k0, k1, ... for two whose bucket matches that of "ab", giving up after a
    // million tries.
    const uint32 bucket = CStringHashTable::hashKey("ab") % 7919;
    std::string keys[3] = {"ab"};
    int found = 1;
    for (int i = 0; found < 3 && i < 1000000; ++i) {
        const std::string candidate = "k" + std::to_string(i);
        if (CStringHashTable::hashKey(candidate.c_str()) % 7919 == bucket)
            keys[found++] = candidate;
    }
    ASSERT_EQ(found, 3);
    for (int i = 0; i < 3; ++i)
        table.set(keys[i].c_str(), i);
    CStringHashTable::HashNode* head = *table.buckets().at(static_cast<int>(bucket));
    ASSERT_NE(head, nullptr);
    // Each new key is linked at the head of its chain, so the last one set comes first.
    EXPECT_STREQ(head->key, keys[2].c_str());
    EXPECT_STREQ(head->next->key, keys[1].c_str());
    EXPECT_STREQ(head->next->next->key, keys[0].c_str());
    for (int i = 0; i < 3; ++i) {
        int value = -1;
        EXPECT_EQ(table.find(keys[i].c_str(), &value), 0);
        EXPECT_EQ(value, i);
    }
}

TEST(CStringHashTable, ManyKeysAgreeWithAReferenceMapAndClearReusesTheArena)
{
    CStringHashTable table;
    std::unordered_map<std::string, int> reference;
    for (int i = 0; i < 30000; ++i) {
        // i * 7919 + 3 differs for every i and stays within int range for 30000 values.
        const std::string key = "key/" + std::to_string(i * 7919 + 3);
        table.set(key.c_str(), i);
        reference[key] = i;
    }
    EXPECT_EQ(table.count(), 30000);
    for (const auto& entry : reference) {
        int value = -1;
        ASSERT_EQ(table.find(entry.first.c_str(), &value), 0);
        ASSERT_EQ(value, entry.second);
    }
    const int64 blocks = table.arena().blocks()->blockCount();
    // The same 30000 keys after clear need no more arena blocks than before, so clear reuses them.
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.find("key/3", nullptr), -1);
    for (int i = 0; i < 30000; ++i)
        table.set(("key/" + std::to_string(i * 7919 + 3)).c_str(), i);
    EXPECT_EQ(table.arena().blocks()->blockCount(), blocks);
    table.init(); // empty again; nodes stay in the arena
    EXPECT_EQ(table.count(), 0);
    // init rebuilds the empty bucket array at its full 7921 slots.
    EXPECT_EQ(table.buckets().count(), 7921);
    EXPECT_EQ(table.find("key/3", nullptr), -1);
}

TEST(DArenaStringList, AddGetAndClear)
{
    DArenaStringList list;
    char text[] = "changes after the copy";
    // add copies the text into the arena, so later changes to the caller's buffer do not show.
    const char* copy = list.add(text);
    text[0] = 'X';
    EXPECT_STREQ(copy, "changes after the copy");
    // A null text adds the empty string.
    EXPECT_STREQ(list.add(nullptr), "");
    for (int i = 0; i < 300; ++i) // past the first segment
        list.add(std::to_string(i).c_str());
    // 302 is the first text, the empty string and 300 numbers.
    EXPECT_EQ(list.count(), 302);
    EXPECT_STREQ(list.get(0), "changes after the copy");
    EXPECT_STREQ(list.get(301), "299");
    // get gives null for any index outside 0 to count - 1.
    EXPECT_EQ(list.get(302), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);
    EXPECT_EQ(list.arena().blockSize(), 65488);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.get(0), nullptr);
    // After clear the arena starts again at its first block, so the next copy lands where the
    // first one did.
    EXPECT_EQ(list.add("again"), copy); // the arena's first block again
}

} // namespace

/*
 * Tests the engine's texts for error codes and file type ids, and FormatEngineErrorLine. It also
 * tests EngineErrorList::add, which stores formatted entries into arrays and a text pool that the
 * caller provides. A full list either drops the entry and sets overflow, or hands control to the
 * list's callback.
 */
#include "EngineErrors.h"

#include "DString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EngineTexts, CodesAndTypeIdsGiveTheirTexts)
{
    const struct {
        int code;
        const char* text;
    } errors[] = {
        {1, "Unable to access index "},
        {4, "Other error"},
        {18, "Invalid API parameters passed to Korvane Ostiva"},
        {23, "Index merge halted due to a conflict between ranges of document ids among the indexes being merged"},
        {24, "Other error"},
        {159, "Disk full -- indexing halted"},
        {221, "The Rar file parser kvv_rar could not be loaded"},
        {222, "Other error"},
        {-1, "Other error"},
    };
    // Codes without a text of their own, such as 24, 222 and -1, give "Other error".
    for (const auto& row : errors)
        EXPECT_STREQ(EngineErrorText(row.code), row.text) << row.code;

    const struct {
        int id;
        const char* name;
    } types[] = {
        {0, " "},   {200, " "},   {201, "Ami Pro"}, {204, "Binary"},
        {207, "Binary"}, {226, "HTML"}, {227, "PDF"}, {232, "Database Record"},
        {257, "Database Record"}, {262, " "}, {334, "Comma-Separated Values (CSV)"},
        {354, "Unigraphics CAD file"}, {372, "JSON Table"}, {373, " "},
    };
    // Ids outside the table give " ", and several ids can share one name, as 204 and 207 do.
    for (const auto& row : types)
        EXPECT_STREQ(EngineFileTypeName(row.id), row.name) << row.id;
}

// An error list over memory of its own, as a caller provides it.
struct ListMemory {
    // The list holds raw pointers into this object's vectors, so a copied ListMemory would still
    // write into the original's memory.
    ListMemory(int32 capacity, int32 poolSize)
        : codes(capacity), messages(capacity), first(capacity), second(capacity), pool(poolSize)
    {
        list = EngineErrorList();
        list.codes = codes.data();
        list.pool = pool.data();
        list.messages = messages.data();
        list.firstTexts = first.data();
        list.secondTexts = second.data();
        list.poolSize = poolSize;
        list.capacity = capacity;
    }
    std::vector<int32> codes;
    std::vector<char*> messages, first, second;
    std::vector<char> pool;
    EngineErrorList list;
};

int g_callbackCalls = 0;
int CountingCallback(EngineErrorList*)
{
    ++g_callbackCalls;
    // This value is what add passes back when the callback takes over a full list.
    return 5;
}

TEST(EngineErrorList, StoresFormattedEntriesInThePool)
{
    ListMemory memory(4, 256);
    // A message not starting with '$' gets "$E ", the code as four zero-padded digits and a space;
    // add returns -1 for an entry stored normally.
    EXPECT_EQ(memory.list.add(7, "disk full", "c:\\index", nullptr), -1);
    // A leading '$' keeps the message as given, and a null text is stored as "".
    EXPECT_EQ(memory.list.add(9, "$kept as it is", nullptr, "second"), -1);
    ASSERT_EQ(memory.list.count, 2);
    EXPECT_EQ(memory.codes[0], 7);
    EXPECT_STREQ(memory.messages[0], "$E 0007 disk full");
    EXPECT_STREQ(memory.first[0], "c:\\index");
    EXPECT_STREQ(memory.second[0], "");
    EXPECT_STREQ(memory.messages[1], "$kept as it is");
    EXPECT_STREQ(memory.second[1], "second");
    EXPECT_EQ(memory.list.overflow, 0);
    // Every stored text is a copy that lies inside the pool.
    for (char* text : {memory.messages[0], memory.first[1], memory.second[1]}) {
        EXPECT_GE(text, memory.pool.data());
        EXPECT_LT(text, memory.pool.data() + memory.pool.size());
    }
}

TEST(EngineErrorList, AFullListDropsOrRestartsThroughItsCallback)
{
    ListMemory dropping(2, 256);
    dropping.list.add(1, "a", nullptr, nullptr);
    dropping.list.add(2, "b", nullptr, nullptr);
    const int32 used = dropping.list.poolUsed;
    // Without a callback the third entry is dropped: the count and pool use stay, and overflow is
    // set.
    EXPECT_EQ(dropping.list.add(3, "c", nullptr, nullptr), -1);
    EXPECT_EQ(dropping.list.count, 2);
    EXPECT_EQ(dropping.list.overflow, 1);
    EXPECT_EQ(dropping.list.poolUsed, used);
    EXPECT_EQ(dropping.codes[1], 2);

    ListMemory restarting(2, 256);
    restarting.list.callback = CountingCallback;
    g_callbackCalls = 0;
    restarting.list.add(1, "a", nullptr, nullptr);
    restarting.list.add(2, "b", nullptr, nullptr);
    // Three adds make three callback calls; on the full list the callback's 5 comes back, the list
    // then holds only entry 3, and overflow is cleared.
    EXPECT_EQ(restarting.list.add(3, "c", nullptr, nullptr), 5);
    EXPECT_EQ(g_callbackCalls, 3);
    EXPECT_EQ(restarting.list.count, 1);
    EXPECT_EQ(restarting.list.overflow, 0);
    EXPECT_EQ(restarting.codes[0], 3);
    EXPECT_STREQ(restarting.messages[0], "$E 0003 c");

    ListMemory noRoom(0, 256);
    noRoom.list.callback = CountingCallback;
    // With no capacity nothing is stored, even with a callback.
    EXPECT_EQ(noRoom.list.add(1, "a", nullptr, nullptr), -1);
    EXPECT_EQ(noRoom.list.count, 0);
}

TEST(EngineErrorList, ATextThePoolCannotHoldIsStoredEmpty)
{
    ListMemory memory(4, 16);
    // The message fits but the first text does not, so only that text is stored empty and overflow
    // is set.
    memory.list.add(2, "$short", "a text far longer than the pool", nullptr);
    EXPECT_EQ(memory.list.count, 1);
    EXPECT_STREQ(memory.messages[0], "$short");
    EXPECT_STREQ(memory.first[0], "");
    EXPECT_EQ(memory.list.overflow, 1);
    EXPECT_LT(memory.list.poolUsed, 16);
    // A text that exactly fills the pool does not fit either: one byte always stays free.
    ListMemory exact(4, 8);
    // "$123456" is 7 characters plus a terminator, 8 bytes, which is the whole pool.
    exact.list.add(2, "$123456", nullptr, nullptr);
    EXPECT_STREQ(exact.messages[0], "");
}

TEST(EngineErrorReport, LineNamesCodeMessageAndTexts)
{
    const struct {
        int code;
        const char* message;
        const char* text1;
        const char* text2;
        const char* line;
    } rows[] = {
        {7, "disk full", "c:\\index", "", "ERROR #7 disk full c:\\index"},
        {13, nullptr, nullptr, "later", "ERROR #13 Operation timed out later"},
        {4, "", "a", "b", "ERROR #4 Other error a b"},
    };
    // "old" is replaced; an empty or null message takes the code's text, and empty or null texts
    // add nothing, not even a space.
    for (const auto& row : rows) {
        DString line("old");
        FormatEngineErrorLine(line, row.code, row.message, row.text1, row.text2);
        EXPECT_STREQ(line.str(), row.line);
    }
}

} // namespace

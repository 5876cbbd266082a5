/*
 * Checks the narrow and wide string lists and the name/value pair list built on them. Each list
 * keeps its items in one block, each item closed by its own NUL and the whole block closed by one
 * more NUL. The items are also reached through a table whose order sort() can change. Small
 * helpers read the items back one by one and walk the raw block the way a multi-string reader
 * would, so each test can check both views after an edit. The tests cover start capacities, growth
 * while the source lies in the list's own block, failed allocations, splicing, table-only sorting,
 * case-folding lookups and deferred pair rebuilds.
 */
#include "DStringList.h"
#include "DStringPairList.h"
#include "DWStringList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Items;

// Reads every item through count() and item(), so the result follows the list's current order,
// which after sort() is the sorted view rather than the block order.
Items ItemsOf(const DStringList& list)
{
    Items items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

std::vector<std::wstring> ItemsOf(const DWStringList& list)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

// The block as stored, closing NUL included.
std::string BlockOf(const DStringList& list)
{
    // For the items a and bc this gives six bytes: a, NUL, b, c, NUL and the closing NUL.
    return std::string(list.textBlock(), static_cast<size_t>(list.textBlockLength()));
}

// A length of -1 makes append read up to the source's NUL, so each item arrives whole.
DStringList ListOf(const Items& items)
{
    DStringList list;
    for (const std::string& item : items)
        list.append(item.c_str(), -1);
    return list;
}

// Walks the block as a reader of multi-string values does and checks it matches the items.
void ExpectBlockMatchesItems(const DStringList& list)
{
    const char* p = list.textBlock();
    Items walked;
    // Each step skips an item and its NUL; the loop stops on the empty text that closes the block,
    // leaving p on the closing NUL.
    for (; *p; p += std::string(p).size() + 1)
        walked.push_back(p);
    EXPECT_EQ(walked, ItemsOf(list));
    // With p on the closing NUL, its offset plus one must equal the stored length, so the length
    // counts every item, every separator and the closer.
    EXPECT_EQ(p - list.textBlock() + 1, list.textBlockLength());
    EXPECT_EQ(MultiStringSize(list.textBlock()), list.textBlockLength());
}

// An empty list reports length 1 yet holds two NULs, so a reader looking for the double NUL that
// ends a multi-string finds it at once.
TEST(StringListStorage, NewListsAreTwoNuls)
{
    const DStringList list;
    const DWStringList wide;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.textBlockLength(), 1);
    EXPECT_EQ(std::string(list.textBlock(), 2), std::string(2, '\0'));
    EXPECT_EQ(wide.count(), 0);
    EXPECT_EQ(wide.textBlockLength(), 1);
    EXPECT_EQ(wide.textBlock()[0], 0);
    EXPECT_EQ(wide.textBlock()[1], 0);
}

TEST(StringListStorage, StartBlocksFollowTheGrowthRule)
{
    struct Case {
        ptrdiff_t request;
        int64 expected;
    } cases[] = {{0, 128}, {127, 128}, {128, 256}, {200, 256}, {600, 1024}, {1024, 2048}, {5000, 5000}};
    // The cases show the rule: a request gets the smallest power of two above it, at least 128, so
    // 128 becomes 256 and 1024 becomes 2048, while a request as large as 5000 is kept exactly.
    for (const Case& c : cases) {
        EXPECT_EQ(DStringList(c.request).blockCapacity(), c.expected) << c.request;
        EXPECT_EQ(DWStringList(c.request).blockCapacity(), c.expected) << c.request;
    }
    // With no arguments the block starts at 2048 bytes and the table at 32 slots; the second
    // argument sets the slot count, where 0 still gives one slot.
    EXPECT_EQ(DStringList().blockCapacity(), 2048);
    EXPECT_EQ(DWStringList().blockCapacity(), 2048);
    EXPECT_EQ(DStringList().slotCapacity(), 32);
    EXPECT_EQ(DStringList(0, 0).slotCapacity(), 1);
    EXPECT_EQ(DStringList(0, 7).slotCapacity(), 7);
}

TEST(StringListStorage, AppendWritesItemsIntoTheBlock)
{
    DStringList list;
    list.append("a", -1);
    list.append("bc", -1);
    // 1+1 for a, 2+1 for bc and 1 for the closer give the length 6.
    EXPECT_EQ(BlockOf(list), std::string("a\0bc\0", 6));
    EXPECT_EQ(list.textBlockLength(), 6);
    EXPECT_EQ(list.textBlock()[6 - 1], '\0');

    // Empty and null sources are stored as a single blank, a count of 3 takes only the first three
    // characters, and a count of 0 also gives a blank, since an empty item would end the block
    // early.
    list.append("", -1);
    list.append(nullptr, -1);
    list.append("defgh", 3);
    list.append("xyz", 0);
    EXPECT_EQ(ItemsOf(list), (Items{"a", "bc", " ", " ", "def", " "}));
    list.appendInt(-12);
    list.appendInt(INT_MIN);
    EXPECT_EQ(list.item(6), std::string("-12"));
    EXPECT_EQ(list.item(7), std::string("-2147483648"));
    ExpectBlockMatchesItems(list);
}

TEST(StringListStorage, GrowthKeepsItemsAndAcceptsItsOwnItems)
{
    // One slot and a 128-byte block force repeated growth of both the table and the block over
    // 3000 appends; every 97th item is spot-checked.
    DStringList list(0, 1);
    for (int i = 0; i < 3000; ++i)
        list.append(std::to_string(i).c_str(), -1);
    ASSERT_EQ(list.count(), 3000);
    for (int i = 0; i < 3000; i += 97)
        EXPECT_EQ(list.item(i), std::to_string(i));
    ExpectBlockMatchesItems(list);

    // Sources inside the block survive the growth that moves it.
    DStringList own(0, 1);
    own.append("first item", -1);
    for (int i = 0; i < 12; ++i)
        own.append(own.item(0), -1);
    own.append(own);
    ASSERT_EQ(own.count(), 26);
    for (int i = 0; i < own.count(); ++i)
        EXPECT_EQ(own.item(i), std::string("first item")) << i;
    ExpectBlockMatchesItems(own);

    DWStringList wide(ptrdiff_t{1});
    wide.append(L"w", -1);
    // Nine self-appends double one item to 2^9 = 512.
    for (int i = 0; i < 9; ++i)
        wide.append(wide);
    EXPECT_EQ(wide.count(), 512);
    EXPECT_EQ(std::wstring(wide.item(511)), L"w");
}

TEST(StringListStorage, ReservedRoomTakesAppendsWithoutMoving)
{
    DStringList list;
    list.append("kept");
    // With room reserved for both block and table, the 299 appends of eleven bytes each, 3289 in
    // all, fit without the block pointer changing.
    list.reserve(4000, 300);
    EXPECT_GE(list.blockCapacity(), 4000);
    EXPECT_GE(list.slotCapacity(), 300);
    const char* block = list.textBlock();
    for (int i = 0; i < 299; ++i)
        list.append("0123456789");
    EXPECT_EQ(list.textBlock(), block);
    EXPECT_EQ(list.count(), 300);
    EXPECT_STREQ(list.item(0), "kept");
    EXPECT_STREQ(list.item(299), "0123456789");
    list.reserve(10, 1); // smaller requests change nothing
    EXPECT_EQ(list.textBlock(), block);
}

TEST(StringListStorage, TextsWrittenIntoTheSpareRoomAreAppendedInPlace)
{
    DStringList list;
    list.append("kept");
    // spareRoom gives writable space past the closed list without touching its items; the last
    // check shows it starts one byte after textBlockLength.
    char* room = list.spareRoom(5000);
    EXPECT_GT(list.blockCapacity(), list.textBlockLength() + 5000);
    EXPECT_STREQ(list.item(0), "kept");
    EXPECT_EQ(0, list.textBlock()[list.textBlockLength() - 1]); // the list is still closed
    const std::string texts = "first|" + std::string(4000, 's') + "|last";
    std::memcpy(room, texts.data(), texts.size());
    const char* const block = list.textBlock();
    // The three texts sit at offsets 0, 6 and 4007 of the room and are appended with explicit
    // counts, so none of them needs a NUL of its own.
    list.append(room, 5);
    list.append(room + 6, 4000);
    list.append(room + 4007, 4);
    EXPECT_EQ(list.textBlock(), block);
    ASSERT_EQ(list.count(), 4);
    EXPECT_STREQ(list.item(0), "kept");
    EXPECT_STREQ(list.item(1), "first");
    EXPECT_EQ(std::string(list.item(2)), std::string(4000, 's'));
    EXPECT_STREQ(list.item(3), "last");
    EXPECT_EQ(list.spareRoom(0), list.textBlock() + list.textBlockLength() + 1);
}

TEST(StringListStorage, ImpossibleSizesThrowAndKeepTheList)
{
    // Counts near the largest ptrdiff_t cannot be allocated; each call must throw
    // allocator_bad_alloc and leave the items and a walkable block as before.
    const ptrdiff_t huge = std::numeric_limits<ptrdiff_t>::max();
    DStringList list;
    list.append("keep", -1);
    EXPECT_THROW(list.append("x", huge), allocator_bad_alloc);
    EXPECT_THROW(list.append("x", huge - 1), allocator_bad_alloc);
    EXPECT_THROW(list.assignMultiString("x", huge), allocator_bad_alloc);
    DStringList kept;
    kept.append("keep", -1);
    EXPECT_THROW(kept.append("x", huge), allocator_bad_alloc);
    EXPECT_EQ(ItemsOf(kept), Items{"keep"});
    ExpectBlockMatchesItems(kept);

    DWStringList wide;
    wide.append(L"keep", -1);
    EXPECT_THROW(wide.append(L"x", huge / 2), allocator_bad_alloc); // the bytes overflow
    EXPECT_THROW(wide.append(L"x", huge), allocator_bad_alloc);
    EXPECT_EQ(wide.count(), 1);
    EXPECT_EQ(std::wstring(wide.item(0)), L"keep");
}

TEST(StringListStorage, AssignMultiString)
{
    struct Case {
        std::string block;
        ptrdiff_t length;
        Items expected;
    } cases[] = {
        {std::string("a\0\0b\0\0", 6), -1, {"a"}},
        {std::string("a\0\0b\0\0", 6), 6, {"a"}},
        {"abc", 3, {"abc"}},
        {std::string("a\0bc", 4), 4, {"a", "bc"}},
        {std::string("a\0bc\0\0", 6), 0, {"a", "bc"}},
        {std::string("a\0bc\0\0", 6), 2, {"a"}},
        {std::string("\0a\0", 3), 3, {}},
        {std::string("\0", 1), -1, {}},
    };
    // A length of -1 or 0 reads up to the double NUL; a positive length also stops at the first
    // empty item, so six bytes still give only a; a length ending inside an item closes it, as abc
    // with 3 shows; a leading NUL gives no items.
    for (const Case& c : cases) {
        DStringList list;
        list.append("old", -1);
        list.assignMultiString(c.block.c_str(), c.length);
        EXPECT_EQ(ItemsOf(list), c.expected) << c.length;
        ExpectBlockMatchesItems(list);
    }
    DStringList list;
    list.append("old", -1);
    // A null block empties the list.
    list.assignMultiString(nullptr, -1);
    EXPECT_EQ(list.count(), 0);

    // The own block changes nothing; a tail of it gives the items from there on.
    list = ListOf({"x", "y", "z"});
    list.assignMultiString(list.textBlock(), -1);
    EXPECT_EQ(ItemsOf(list), (Items{"x", "y", "z"}));
    list.assignMultiString(list.item(1), -1);
    EXPECT_EQ(ItemsOf(list), (Items{"y", "z"}));

    // The pointer constructors read a multi-string up to its double NUL.
    EXPECT_EQ(ItemsOf(DStringList("p\0q\0\0")), (Items{"p", "q"}));
    const wchar_t wideBlock[] = {'p', 0, 0xE4, 'q', 0, 0};
    EXPECT_EQ(ItemsOf(DWStringList(wideBlock)),
              (std::vector<std::wstring>{L"p", std::wstring(wideBlock + 2)}));
}

TEST(StringListEditing, RemoveAt)
{
    struct Case {
        int index;
        Items expected;
        std::string block;
    } cases[] = {
        {2, {"a", "b"}, std::string("a\0b\0", 5)},
        {0, {"b", "c"}, std::string("b\0c\0", 5)},
        {1, {"a", "c"}, std::string("a\0c\0", 5)},
        {-1, {"a", "b", "c"}, std::string("a\0b\0c\0", 7)},
        {3, {"a", "b", "c"}, std::string("a\0b\0c\0", 7)},
    };
    // Out-of-range indexes leave the list as it was, and each removal leaves a compact block with
    // no gap where the item was.
    for (const Case& c : cases) {
        DStringList list = ListOf({"a", "b", "c"});
        list.removeAt(c.index);
        EXPECT_EQ(ItemsOf(list), c.expected) << c.index;
        EXPECT_EQ(BlockOf(list), c.block) << c.index;
    }
    DStringList one = ListOf({"only"});
    one.removeAt(0);
    EXPECT_EQ(one.count(), 0);
    // Removing the only item gives back the two-NUL block of a new list.
    EXPECT_EQ(std::string(one.textBlock(), 2), std::string(2, '\0'));

    DWStringList wide;
    for (const wchar_t* item : {L"a", L"b", L"c"})
        wide.append(item, -1);
    wide.removeAt(1);
    wide.removeAt(7);
    EXPECT_EQ(ItemsOf(wide), (std::vector<std::wstring>{L"a", L"c"}));
}

TEST(StringListEditing, InsertAtAndPrepend)
{
    struct Case {
        ptrdiff_t pos;
        Items expected;
    } cases[] = {{0, {"x", "a", "b"}}, {1, {"a", "x", "b"}}, {2, {"a", "b", "x"}}};
    // Positions run from 0 through count, where count appends at the end.
    for (const Case& c : cases) {
        DStringList list = ListOf({"a", "b"});
        list.insertAt(c.pos, "x");
        EXPECT_EQ(ItemsOf(list), c.expected) << c.pos;
        ExpectBlockMatchesItems(list);
    }
    DStringList list = ListOf({"a", "b"});
    // Positions past count or below 0 throw RangeException and keep the items.
    EXPECT_THROW(list.insertAt(3, "x"), RangeException);
    EXPECT_THROW(list.insertAt(-1, "x"), RangeException);
    EXPECT_EQ(ItemsOf(list), (Items{"a", "b"}));

    // The empty text is stored as a blank, so the list becomes blank, a, b and item(2), b, is
    // inserted at position 1.
    list.prepend("");
    list.insertAt(1, list.item(2)); // an item of the list itself
    EXPECT_EQ(ItemsOf(list), (Items{" ", "b", "a", "b"}));
    ExpectBlockMatchesItems(list);

    // Insertion past the block's end grows it.
    DStringList small(0, 1);
    const std::string big(300, 'q');
    small.append("a", -1);
    small.insertAt(0, big.c_str());
    // The 300-byte source is item 0, inside the block this prepend may move.
    small.prepend(small.item(0));
    EXPECT_EQ(ItemsOf(small), (Items{big, big, "a"}));
    ExpectBlockMatchesItems(small);
}

TEST(StringListReading, ItemsOutsideTheListAreEmptyTexts)
{
    DStringList list = ListOf({"a", "b"});
    DWStringList wide;
    wide.append(L"a", -1);
    // Any index outside 0..count-1 gives a non-null empty text, so callers can read item() without
    // checking the range first.
    for (int index : {-1, 2, INT_MAX, INT_MIN}) {
        ASSERT_NE(list.item(index), nullptr);
        EXPECT_EQ(list.item(index)[0], '\0');
        ASSERT_NE(wide.item(index), nullptr);
        EXPECT_EQ(wide.item(index)[0], L'\0');
    }
    list.clear();
    EXPECT_EQ(list.item(0)[0], '\0');
    EXPECT_EQ(list.textBlockLength(), 1);
    EXPECT_EQ(std::string(list.textBlock(), 2), std::string(2, '\0'));
}

TEST(StringListReading, ItemAsInt)
{
    const DStringList list = ListOf({"42", " 7x", "-3", "", "abc", "99999999999", "\t"});
    // Blank items, stored as a blank or a tab, give -1; text without digits gives 0; leading
    // blanks are skipped and reading stops at the first non-digit; values beyond int clamp to
    // INT_MAX; index 7, past the seven items, gives -1.
    const int expected[] = {42, 7, -3, -1, 0, INT_MAX, -1, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.itemAsInt(i), expected[i]) << i;
    EXPECT_EQ(list.itemAsInt(-1), -1);

    DWStringList wide;
    const wchar_t nonAscii[] = {'1', 0xE4, '2', 0};
    for (const wchar_t* item : {L"42", L" -7", nonAscii, L"00000000000000000015", L" "})
        wide.append(item, -1);
    EXPECT_EQ(wide.itemAsInt(0), 42);
    EXPECT_EQ(wide.itemAsInt(1), -7);
    // Reading stops at the non-ASCII unit, leaving 1.
    EXPECT_EQ(wide.itemAsInt(2), 1);
    EXPECT_EQ(wide.itemAsInt(3), 1); // only the first 19 units count
    EXPECT_EQ(wide.itemAsInt(4), -1);
    EXPECT_EQ(wide.itemAsInt(5), -1);
}

TEST(StringListLookups, FindByTextPrefixAndSuffix)
{
    const DStringList list = ListOf({"Alpha", "beta", "alphabet", "Gamma.TXT", "alp"});
    struct Case {
        const char* text;
        int find, noCase, prefix, prefixNoCase, suffixNoCase, lastPrefix;
    } cases[] = {
        {"alpha", -1, 0, 2, 0, 0, 2},  {"Alpha", 0, 0, 0, 0, 0, 0},   {"alp", 4, 4, 2, 0, 4, 4},
        {".txt", -1, -1, -1, -1, 3, -1}, {"", -1, -1, 0, 0, 0, 4},    {nullptr, -1, -1, 0, 0, 0, 4},
        {"BETA", -1, 1, -1, 1, 1, -1}, {"alphabets", -1, -1, -1, -1, -1, -1},
    };
    // Prefix lookups keep case unless named NoCase, so alpha prefixes alphabet (2) but Alpha only
    // ignoring case (0); an empty or null text is a prefix and suffix of every item, giving first
    // match 0 and last 4, while find never matches it.
    for (const Case& c : cases) {
        const std::string label = c.text ? c.text : "(null)";
        EXPECT_EQ(list.find(c.text), c.find) << label;
        EXPECT_EQ(list.findNoCase(c.text), c.noCase) << label;
        EXPECT_EQ(list.findPrefix(c.text), c.prefix) << label;
        EXPECT_EQ(list.findPrefixNoCase(c.text), c.prefixNoCase) << label;
        EXPECT_EQ(list.findSuffixNoCase(c.text), c.suffixNoCase) << label;
        EXPECT_EQ(list.findLastWithPrefix(c.text), c.lastPrefix) << label;
    }
    // On an empty list even the empty prefix finds nothing.
    EXPECT_EQ(DStringList().findPrefix(""), -1);

    DWStringList wide;
    const wchar_t upper[] = {0xC4, 'B', 0};
    const wchar_t lower[] = {0xE4, 'b', 0};
    for (const wchar_t* item : {L"Report", upper})
        wide.append(item, -1);
    EXPECT_EQ(wide.find(L"report"), -1);
    EXPECT_EQ(wide.findNoCase(L"REPORT"), 0);
    EXPECT_EQ(wide.findNoCase(lower), -1); // only ASCII letters are folded
    EXPECT_EQ(wide.findPrefix(L"Rep"), 0);
}

TEST(StringListLookups, PairNamesSkipStarsAndIgnoreCase)
{
    // Names sit at even indexes with their values at the next odd one; leading stars are dropped
    // from both the query and the stored name, and case is ignored.
    const DStringList list = ListOf({"x", "1", "KEY", "2", "**Marked", "3", "last"});
    EXPECT_EQ(list.findPairName("**Key"), 2);
    EXPECT_EQ(list.findPairName("marked"), 4);
    EXPECT_EQ(list.findPairName("1"), -1); // values are never names
    DString value("old");
    EXPECT_TRUE(list.getPairValue("key", value));
    EXPECT_STREQ(value.str(), "2");
    EXPECT_FALSE(list.getPairValue("last", value)); // a name without a value item
    // A failed getPairValue leaves the output as it was, so value still reads 2.
    EXPECT_FALSE(list.getPairValue("none", value));
    EXPECT_STREQ(value.str(), "2");
}

TEST(StringListOrder, SortReordersTheTableOnly)
{
    // The item starting with a byte above 0x7F sorts after z, so bytes compare unsigned; the block
    // still starts with c.
    DStringList list = ListOf({"c", "abc", "\xC3\xA4", "z", "ab", "a"});
    list.sort();
    EXPECT_EQ(ItemsOf(list), (Items{"a", "ab", "abc", "c", "z", "\xC3\xA4"}));
    EXPECT_EQ(list.textBlock()[0], 'c');

    // Removal works on the sorted view and puts the block order back.
    list.removeAt(0);
    EXPECT_EQ(ItemsOf(list), (Items{"c", "abc", "\xC3\xA4", "z", "ab"}));
    list.sort();
    // Position 5 equals the count, so the text is appended, and the items again read in block
    // order.
    list.insertAt(5, "end");
    EXPECT_EQ(ItemsOf(list), (Items{"c", "abc", "\xC3\xA4", "z", "ab", "end"}));
    list.sort();
    list.prepend("first");
    EXPECT_EQ(list.item(0), std::string("first"));
    ExpectBlockMatchesItems(list);
}

TEST(StringListOrder, CopiesAndEquality)
{
    DStringList list = ListOf({"b", "A", "c"});
    // Copy construction, assignment over old items and self-assignment each give the same items in
    // the same order.
    const DStringList copy(list);
    EXPECT_TRUE(copy == list);
    DStringList assigned;
    assigned.append("old", -1);
    assigned = list;
    EXPECT_TRUE(assigned == list);
    assigned = assigned;
    EXPECT_EQ(ItemsOf(assigned), (Items{"b", "A", "c"}));

    list.sort();
    assigned = list; // the sorted view is what is copied
    EXPECT_TRUE(assigned == list);
    EXPECT_TRUE(DStringList(list) == list);

    // Equality compares items one by one with case, and lists of different lengths differ.
    EXPECT_FALSE(ListOf({"a"}) == ListOf({"A"}));
    EXPECT_FALSE(ListOf({"a"}) == ListOf({"a", "b"}));
    EXPECT_TRUE(DStringList() == DStringList());

    DWStringList wide;
    wide.append(L"x", -1);
    DWStringList other;
    other.assign(wide);
    EXPECT_TRUE(other.equals(wide));
    other.append(L"y", -1);
    EXPECT_FALSE(other == wide);
    EXPECT_TRUE(DWStringList(other) == other);
}

TEST(StringListWide, Utf8ItemsAndPairs)
{
    DWStringList list;
    // UTF-8 input is stored as UTF-16 units, a four-byte sequence becoming a surrogate pair; null
    // and empty sources become a blank item.
    list.append("a\xC3\xA4");
    list.append("\xF0\x9F\x98\x80");
    list.append(static_cast<const char*>(nullptr));
    list.append("");
    const wchar_t umlaut[] = {'a', 0xE4, 0};
    const wchar_t emoji[] = {0xD83D, 0xDE00, 0};
    EXPECT_EQ(ItemsOf(list), (std::vector<std::wstring>{umlaut, emoji, L" ", L" "}));

    DWStringList pairs;
    // A pair is stored as two items only when the name is non-null and not blank and the value is
    // non-null and not only whitespace; otherwise both are dropped, so two of five calls remain.
    pairs.appendPair(L"name", L"value");
    pairs.appendPair(L" ", L"value");
    pairs.appendPair(L"name", nullptr);
    pairs.appendPair("n8", "v\xC3\xA4");
    pairs.appendPair("n8", "\t");
    const wchar_t value8[] = {'v', 0xE4, 0};
    EXPECT_EQ(ItemsOf(pairs), (std::vector<std::wstring>{L"name", L"value", L"n8", value8}));

    DStringList narrow;
    narrow.appendPair("a", "1");
    narrow.appendPair("b", " \r\n");
    narrow.appendPair(nullptr, "2");
    EXPECT_EQ(ItemsOf(narrow), (Items{"a", "1"}));
}

TEST(StringListStorage, MultiStringSize)
{
    // Each item counts with its NUL plus the final NUL, so a, bc gives 2+3+1 = 6; the empty
    // multi-string is its single NUL and a null pointer gives 0.
    EXPECT_EQ(MultiStringSize("a\0bc\0"), 6);
    EXPECT_EQ(MultiStringSize(""), 1);
    EXPECT_EQ(MultiStringSize(static_cast<const char*>(nullptr)), 0);
    const wchar_t wide[] = {'a', 0, 0};
    EXPECT_EQ(MultiStringSize(wide), 3);
}

TEST(StringPairList, LookupsTakeTheNthMatch)
{
    // Lookups ignore case and take the nth match counted from 0; the third argument of add caps
    // the value length, so bcd with 2 is stored as bc.
    DStringPairList pairs;
    pairs.add("Host", "a");
    pairs.add("port", "80");
    pairs.add("HOST", "bcd", 2);
    EXPECT_EQ(pairs.pairCount(), 3);
    EXPECT_EQ(pairs.find("host", 0), 0);
    EXPECT_EQ(pairs.find("host", 1), 2);
    EXPECT_EQ(pairs.find("host", 2), -1);
    EXPECT_STREQ(pairs.value("HoSt", 1), "bc");
    EXPECT_EQ(pairs.value("missing", 0), nullptr);
    EXPECT_EQ(pairs.countName("host"), 2);
    DString values("=");
    // Each matching value is added after the text already in out, followed by one blank.
    pairs.appendValues("host", values);
    EXPECT_STREQ(values.str(), "=a bc ");
    DStringList collected;
    pairs.collectValues("HOST", collected);
    EXPECT_EQ(ItemsOf(collected), (Items{"a", "bc"}));
    EXPECT_STREQ(pairs.nameAt(1), "port");
    EXPECT_STREQ(pairs.valueAt(1), "80");
    // Pair indexes outside 0..pairCount-1 give null.
    EXPECT_EQ(pairs.nameAt(3), nullptr);
    EXPECT_EQ(pairs.valueAt(-1), nullptr);
}

TEST(StringPairList, SetRemovesOnlyTheFirstPair)
{
    DStringPairList pairs;
    pairs.add("k", "1");
    pairs.add("x", "2");
    pairs.add("K", "3");
    // set drops only the first pair whose name matches ignoring case, here k and 1, and appends
    // the new pair at the end, so K and 3 stay.
    pairs.set("k", "4");
    EXPECT_EQ(ItemsOf(pairs.items()), (Items{"x", "2", "K", "3", "k", "4"}));
    EXPECT_EQ(pairs.countName("k"), 2);
    pairs.remove("nothing");
    pairs.remove("x");
    EXPECT_EQ(ItemsOf(pairs.items()), (Items{"K", "3", "k", "4"}));
    EXPECT_EQ(pairs.pairCount(), 2);

    DStringPairList copy(pairs);
    EXPECT_STREQ(copy.value("k", 1), "4");
    copy.clear();
    EXPECT_EQ(copy.pairCount(), 0);
    EXPECT_EQ(copy.value("k", 0), nullptr);
    copy = pairs;
    EXPECT_EQ(copy.pairCount(), 2);
}

TEST(StringPairList, DeferredRebuildNeverReadsAMovedBlock)
{
    DStringPairList pairs;
    pairs.add("first", "v0");
    // With false as the fourth argument the pairs go into the items but not into pairCount or find
    // until rebuild(); the appends grow the block, and the first pair must still resolve after the
    // move.
    for (int i = 1; i < 2000; ++i)
        pairs.add(("n" + std::to_string(i)).c_str(), "value", -1, false);
    EXPECT_EQ(pairs.pairCount(), 1); // the count follows at rebuild
    EXPECT_STREQ(pairs.value("first", 0), "v0");
    EXPECT_EQ(pairs.find("n5", 0), -1);
    pairs.rebuild();
    EXPECT_EQ(pairs.pairCount(), 2000);
    EXPECT_EQ(pairs.find("N1999", 0), 1999);

    const char block[] = "a\0" "1\0" "b\0" "2\0" "odd\0";
    // The literal holds 13 bytes: four two-byte items, odd with its NUL, and the closing NUL; odd
    // has no value, so two pairs count.
    pairs.load(block, sizeof block);
    EXPECT_EQ(pairs.pairCount(), 2);
    EXPECT_STREQ(pairs.value("B", 0), "2");
    EXPECT_EQ(pairs.textBlockLength(), 13);
}

TEST(StringListLookups, AppendUniqueComparesExactlyOrIgnoringCase)
{
    DStringList list;
    // The result is true only when the text was appended; the NoCase form also refuses a text
    // equal ignoring ASCII case.
    EXPECT_TRUE(list.appendUnique("Alpha"));
    EXPECT_FALSE(list.appendUnique("Alpha"));
    EXPECT_TRUE(list.appendUnique("alpha")); // case-sensitive
    EXPECT_FALSE(list.appendUniqueNoCase("ALPHA"));
    EXPECT_TRUE(list.appendUniqueNoCase("Beta"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list.item(2), "Beta");

    DWStringList wide;
    EXPECT_TRUE(wide.appendUniqueNoCase(L"C:\\Plug_Ins\\A.api"));
    EXPECT_FALSE(wide.appendUniqueNoCase(L"c:\\plug_ins\\a.API"));
    EXPECT_TRUE(wide.appendUniqueNoCase(L"C:\\Plug_Ins\\B.api"));
    EXPECT_EQ(wide.count(), 2);
}

} // namespace

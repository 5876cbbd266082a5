/*
 * Checks the text side of the narrow and wide string lists: splitting at delimiter sets with and
 * without quotes, joining with quoting, splitting text into lines and writing name/value pairs.
 * Each tokenizer case runs against the narrow list, the single-delimiter overload where it
 * applies, and the wide list, with Widen turning ASCII expectations into UTF-16. The round-trip
 * tests join awkward lists and split the result again, requiring the original items back, so join
 * must quote exactly what the splitter would otherwise break or drop.
 */
#include "DStringList.h"
#include "DWStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Items;
typedef std::vector<std::wstring> WideItems;

Items ItemsOf(const DStringList& list)
{
    Items items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

WideItems ItemsOf(const DWStringList& list)
{
    WideItems items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

DStringList ListOf(const Items& items)
{
    DStringList list;
    for (const std::string& item : items)
        list.append(item.c_str(), -1);
    return list;
}

// ASCII text as UTF-16 units.
std::wstring Widen(const std::string& text)
{
    // Each byte becomes one unit, which matches only for ASCII, so non-ASCII items are filtered
    // out before widening.
    return std::wstring(text.begin(), text.end());
}

TEST(StringListTokens, SplitAtDelimiters)
{
    struct Case {
        const char* text;
        const char* delimiters;
        bool keepBlank;
        Items expected;
    } cases[] = {
        {"a,b,,c", ",", false, {"a", "b", "c"}},
        {"a,b,,c", ",", true, {"a", "b", " ", "c"}},
        {"a, b", ",", false, {"a", " b"}},
        {"a,  ,b", ",", false, {"a", "  b"}},
        {"a,  ,b", ",", true, {"a", "  ", "b"}},
        {"a,", ",", true, {"a"}},
        {",a", ",", true, {" ", "a"}},
        {"a;b,c", ",;", false, {"a", "b", "c"}},
        {"  ", ",", true, {}},
        {"", ",", true, {}},
        {"abc", nullptr, false, {"abc"}},
    };
    // Without keepBlank a blank piece runs into the next one, so a, two blanks and b give a and
    // two blanks then b; keepBlank stores an empty piece as a blank, but a trailing empty or blank
    // piece is dropped even then; null delimiters keep the whole text as one item.
    for (const Case& c : cases) {
        DStringList list;
        list.append("old", -1);
        list.appendTokens(c.text, c.delimiters, c.keepBlank);
        // The old item stays first, so new tokens are added after existing items.
        Items expected{"old"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(ItemsOf(list), expected) << c.text << " keepBlank " << c.keepBlank;

        DStringList single;
        // The single-character overload is checked only where exactly one delimiter is given.
        if (c.delimiters && c.delimiters[0] && !c.delimiters[1]) {
            single.appendTokens(c.text, c.delimiters[0], c.keepBlank);
            EXPECT_EQ(ItemsOf(single), c.expected) << c.text;
        }

        DWStringList wide;
        const std::wstring wideDelimiters = c.delimiters ? Widen(c.delimiters) : L"";
        wide.appendTokens(Widen(c.text).c_str(), c.delimiters ? wideDelimiters.c_str() : nullptr,
                          c.keepBlank);
        WideItems wideExpected;
        for (const std::string& item : c.expected)
            wideExpected.push_back(Widen(item));
        EXPECT_EQ(ItemsOf(wide), wideExpected) << c.text;
    }
    DStringList list;
    // A null text adds nothing.
    list.appendTokens(nullptr, ",", true);
    EXPECT_EQ(list.count(), 0);
    DWStringList wide;
    wide.appendTokens(L"x|y", L'|', false);
    EXPECT_EQ(ItemsOf(wide), (WideItems{L"x", L"y"}));
}

// Blank pieces are carried into the next piece. Reading them must stay linear in the text: these
// texts of 4 MiB finish in a moment when each unit is looked at once, and would take far longer
// than any test run allows if the growing blank piece were scanned again at every delimiter.
TEST(StringListTokens, LongRunsOfBlankPiecesAreReadInOnePass)
{
    // Each run alternates one blank unit with a delimiter, so half of the 4194304 units, 2097152,
    // are carried into the final x piece, which then holds 2097153 units.
    const size_t kUnits = 4u << 20;
    struct Case {
        const char* unit;
        const char* delimiters;
    } cases[] = {
        {"\t\n", "\r\n"},     // lines that are blank but not empty
        {"\t ", "< =>\n\r"}, // one tag line of tabs and blanks
    };
    for (const Case& c : cases) {
        std::string text;
        text.reserve(kUnits + 1);
        while (text.size() < kUnits)
            text += c.unit;
        DStringList list;
        list.appendTokens(text.c_str(), c.delimiters, false);
        // Without the closing x every piece is blank, and the carried blanks are dropped at the
        // end.
        EXPECT_EQ(list.count(), 0) << c.delimiters;
        text += "x";
        list.appendTokens(text.c_str(), c.delimiters, false);
        ASSERT_EQ(list.count(), 1);
        // The blank pieces stay at the front of the piece they run into, without delimiters.
        EXPECT_EQ(std::string(list.item(0)).size(), kUnits / 2 + 1);
    }
    // Tabs fill the even positions and newlines the odd ones, the same runs as the narrow cases.
    std::wstring wide(kUnits, L'\t');
    for (size_t i = 1; i < wide.size(); i += 2)
        wide[i] = L'\n';
    DWStringList wideList;
    wideList.appendTokens((wide + L"x").c_str(), L'\n', false);
    ASSERT_EQ(wideList.count(), 1);
    EXPECT_EQ(std::wstring(wideList.item(0)).size(), kUnits / 2 + 1);
}

TEST(StringListTokens, SplitWithQuotes)
{
    struct Case {
        const char* text;
        const char* delimiters;
        bool keepEmpty;
        Items expected;
    } cases[] = {
        {"x \"a b\" y", " ", false, {"x", "a b", "y"}},
        {"a,\"\",b", ",", true, {"a", " ", "b"}},
        {"say \"\"hi\"\"", " ", false, {"say", "\"hi\""}},
        {"a,,b", ",", true, {"a", " ", "b"}},
        {"a,,b", ",", false, {"a", "b"}},
        {"a  b", " ", true, {"a", "b"}}, // a blank delimiter never stores an empty piece
        {"\"a,b\",c", ",", false, {"a,b", "c"}},
        {"\"a\"\"b\"", ",", false, {"a\"b"}},
        {"\"\"\"\"", ",", false, {"\""}},
        {"\"\"\"x\"", ",", false, {"\"x"}},
        {"x\"y\"z", ",", false, {"xyz"}},
        {"a,\"b,c", ",", false, {"a", "b,c"}}, // an open quote runs to the end
        {"a,  ", ",", true, {"a"}},
        {"a,\" \"", ",", false, {"a", " "}},   // a quoted blank piece is kept at the end
        {"a,\"\",b", ",", false, {"a", " ", "b"}}, // so is a quoted empty one
        {"a\"b\"c", "\"", false, {"a", "b", "c"}}, // a quote that is also a delimiter
    };
    // Quotes group delimiters into a piece and are removed, a doubled quote inside them gives one
    // quote, a quoted empty or blank piece is kept even without keepEmpty, the empty one as a
    // blank, and a blank delimiter never produces an empty piece.
    for (const Case& c : cases) {
        DStringList list;
        list.appendQuotedTokens(c.text, c.delimiters, '"', c.keepEmpty);
        EXPECT_EQ(ItemsOf(list), c.expected) << c.text << " keepEmpty " << c.keepEmpty;

        DWStringList wide;
        wide.appendQuotedTokens(Widen(c.text).c_str(), Widen(c.delimiters).c_str(), L'"', c.keepEmpty);
        WideItems wideExpected;
        for (const std::string& item : c.expected)
            wideExpected.push_back(Widen(item));
        EXPECT_EQ(ItemsOf(wide), wideExpected) << c.text;
    }
    DStringList single;
    // Any quote character can be given, and doubling it inside quotes yields it once.
    single.appendQuotedTokens("'it''s' x", " ", '\'', false);
    EXPECT_EQ(ItemsOf(single), (Items{"it's", "x"}));
    DStringList none;
    // Quote 0 turns quoting off, so quote characters stay in the pieces.
    none.appendQuotedTokens("a \"b c\"", " ", 0, false);
    EXPECT_EQ(ItemsOf(none), (Items{"a", "\"b", "c\""}));
    // A null text leaves the three items in place.
    none.appendQuotedTokens(nullptr, " ", '"', true);
    EXPECT_EQ(none.count(), 3);
}

TEST(StringListJoin, JoinQuotesWhatTheSplitterWouldBreak)
{
    struct Case {
        Items items;
        char separator, quote;
        const char* expected;
    } cases[] = {
        {{"a b", "c"}, ' ', '"', "\"a b\" c"},
        {{"a b", "c"}, 0, '"', "\"a b\" c"},
        {{"a b", "c"}, ' ', 0, "a b c"},
        {{"say \"hi\"", "x"}, ',', '"', "\"say \"\"hi\"\"\",x"},
        {{"a,b", "", "c"}, ',', '"', "\"a,b\",\" \",c"},
        {{"only"}, ',', '"', "only"},
        {{}, ',', '"', ""},
    };
    // join appends to out, separating with the separator, where 0 acts as a blank; it quotes an
    // item that holds the separator or quote or is blank, doubling inner quotes; quote 0 never
    // quotes and an empty list adds nothing.
    for (const Case& c : cases) {
        DString out("=");
        ListOf(c.items).join(out, c.separator, c.quote);
        EXPECT_EQ(std::string(out.str()), std::string("=") + c.expected);
    }
    DWStringList wide;
    wide.append(L"a b", -1);
    wide.append(L"q\"", -1);
    DWString out;
    wide.join(out, L' ', L'"');
    EXPECT_EQ(std::wstring(out.str()), L"\"a b\" \"q\"\"\"");
}

TEST(StringListJoin, JoinQuotedEnclosesEveryItem)
{
    const DStringList list = ListOf({"a", "b"});
    struct Case {
        const char* separator;
        char quote, replacement;
        const char* expected;
    } cases[] = {
        {nullptr, 0, 0, "a, b"},   {"", 0, 0, "ab"},          {"; ", '"', 0, "\"a\"; \"b\""},
        {nullptr, '\'', 0, "'a', 'b'"},
    };
    // A null separator joins with a comma and blank, an empty one with nothing, and quote 0 leaves
    // items bare.
    for (const Case& c : cases) {
        DString out;
        list.joinQuoted(out, c.separator, c.quote, c.replacement);
        EXPECT_STREQ(out.str(), c.expected);
    }
    DString replaced;
    // With a replacement character inner quotes become it; with 0 they are doubled.
    ListOf({"say \"hi\""}).joinQuoted(replaced, nullptr, '"', '\'');
    EXPECT_STREQ(replaced.str(), "\"say 'hi'\"");
    DString doubled;
    ListOf({"say \"hi\""}).joinQuoted(doubled, nullptr, '"', 0);
    EXPECT_STREQ(doubled.str(), "\"say \"\"hi\"\"\"");

    DWStringList wide;
    wide.append(L"a", -1);
    wide.append(L"\"", -1);
    DWString out;
    wide.joinQuoted(out, nullptr, L'"');
    EXPECT_EQ(std::wstring(out.str()), L"\"a\", \"\"\"\"");
    DWString plain;
    wide.joinQuoted(plain, L"", 0);
    EXPECT_EQ(std::wstring(plain.str()), L"a\"");
}

// Lists that a careless join would not give back: separators, quotes at either end, doubled
// quotes, items made of quotes, blank items at every position, non-ASCII text.
const std::vector<Items>& AwkwardLists()
{
    static const std::vector<Items> lists = {
        {"a b", "c"},
        {"say \"hi\"", "x"},
        {"\"", "\"\"", "\"a", "a\"", "\"\"\"x\"\""},
        {" ", "a", " "},
        {"\t"},
        {" "},
        {"a,b", ",", ",,", ";"},
        {"x", " y ", "z\t"},
        {"\"\"", "a"},
        {"\"a b\"", "c\"\"d", "'"},
        {"\xC3\xA4 \"q\"", "\xF0\x9F\x98\x80,"},
        {"x"},
    };
    return lists;
}

TEST(StringListRoundTrip, SplittingAJoinedListGivesItBack)
{
    for (const Items& items : AwkwardLists()) {
        const DStringList list = ListOf(items);
        // Every separator and both keepEmpty settings must give the items back, so join's quoting
        // has to protect blank items, which the splitter drops when unquoted and trailing.
        for (char separator : {',', ' ', ';', '\t'}) {
            for (bool keepEmpty : {false, true}) {
                DString joined;
                list.join(joined, separator, '"');
                const char delimiters[2] = {separator, 0};
                DStringList split;
                split.appendQuotedTokens(joined.str(), delimiters, '"', keepEmpty);
                EXPECT_EQ(ItemsOf(split), items)
                    << "joined [" << joined.str() << "] separator " << int(separator)
                    << " keepEmpty " << keepEmpty;
            }
        }
        // Every item quoted, a two-character separator split at both of its characters.
        DString joined;
        list.joinQuoted(joined, ", ", '"', 0);
        DStringList split;
        split.appendQuotedTokens(joined.str(), ", ", '"', false);
        EXPECT_EQ(ItemsOf(split), items) << "joined [" << joined.str() << "]";
    }
}

TEST(StringListRoundTrip, WideSplittingAJoinedListGivesItBack)
{
    std::vector<WideItems> lists;
    for (const Items& items : AwkwardLists()) {
        WideItems wide;
        for (const std::string& item : items) {
            // Widen maps bytes one to one, so items holding the UTF-8 lead bytes 0xC3 or 0xF0 are
            // left out, and a separate list of UTF-16 units is added below.
            if (item.find('\xC3') == std::string::npos && item.find('\xF0') == std::string::npos)
                wide.push_back(Widen(item));
        }
        lists.push_back(wide);
    }
    const wchar_t nonAscii[] = {0xE4, ' ', '"', 0xD83D, 0xDE00, '"', 0};
    lists.push_back({nonAscii, L","});
    for (const WideItems& items : lists) {
        DWStringList list;
        for (const std::wstring& item : items)
            list.append(item.c_str(), -1);
        for (wchar_t separator : {L',', L' '}) {
            DWString joined;
            list.join(joined, separator, L'"');
            const wchar_t delimiters[2] = {separator, 0};
            DWStringList split;
            split.appendQuotedTokens(joined.str(), delimiters, L'"');
            EXPECT_EQ(ItemsOf(split), items) << "separator " << int(separator);
        }
        DWString joined;
        list.joinQuoted(joined, nullptr, L'"');
        DWStringList split;
        // keepEmpty is true, yet the empty piece between comma and blank is not stored because it
        // ends at a blank delimiter.
        split.appendQuotedTokens(joined.str(), L", ", L'"', true);
        EXPECT_EQ(ItemsOf(split), items);
    }
}

TEST(StringListLines, SetLines)
{
    struct Case {
        std::string text;
        bool keepBlank;
        Items expected;
    } cases[] = {
        {"a\r\nb\r\n", false, {"a", "b"}},
        {"a\r\nb\r\n", true, {"a", "b"}},
        {"a\n\nb", true, {"a", " ", "b"}},
        {"a\n\nb", false, {"a", "b"}},
        {"a\r\rb", true, {"a", " ", "b"}},
        {"a\n\rb\r", true, {"a", "b"}},
        {std::string("a\0b\r\0c", 6), true, {"a", "b", "c"}},
        {"", true, {" "}},
        {"", false, {}},
        {"a\n  \nb", false, {"a", "b"}},
        {"a\n  ", true, {"a", "  "}},
        {"a\n  ", false, {"a"}},
        {"\n", true, {" "}},
    };
    // setLines replaces the old items; CR, LF and NUL end a line, pairs such as CR LF, LF CR or CR
    // NUL count as one break, and a final break adds no line; keepBlank keeps blank lines as they
    // are and stores an empty line as a blank, so even empty text gives one blank item.
    for (const Case& c : cases) {
        DStringList list;
        list.append("old", -1);
        DString text;
        text.append(c.text.data(), static_cast<int64>(c.text.size()));
        list.setLines(text, c.keepBlank);
        EXPECT_EQ(ItemsOf(list), c.expected) << c.text << " keepBlank " << c.keepBlank;
    }
}

TEST(StringListPairs, DumpPairs)
{
    // Each pair is written as four blanks, the name, a colon, a blank and the value on its own
    // line; a name with no value item shows <null>, and an empty list writes nothing.
    DString out("head\n");
    ListOf({"k", "v", "z"}).dumpPairs(out);
    EXPECT_STREQ(out.str(), "head\n    k: v\n    z: <null>\n");
    DString empty;
    DStringList().dumpPairs(empty);
    EXPECT_STREQ(empty.str(), "");
}

} // namespace

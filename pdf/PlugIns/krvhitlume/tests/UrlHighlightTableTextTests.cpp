#include "UrlHighlightTableText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const int64 kNow = 0x65000000;
const char kKey[] = "0123456789abcdef0123456789abcdef";

std::string Line(uint32 processId, int64 time, const std::string& text)
{
    DString out;
    FormatUrlHighlightLine(processId, time, text.c_str(), out);
    return out.str();
}

std::string Texts(const UrlHighlightLists& lists)
{
    std::string out;
    for (int i = 0; i < lists.count(); ++i)
        out += std::string(lists.texts.item(i)) + "|";
    return out;
}

TEST(UrlHighlightLine, FormatsFixedWidthLowerCaseFields)
{
    EXPECT_EQ("00000abc 0000000065000000 " + std::string(kKey) + "#xml=x\r\n",
              Line(0xabc, kNow, std::string(kKey) + "#xml=x"));
    EXPECT_EQ("ffffffff 7fffffffffffffff " + std::string(kKey) + "\r\n", Line(0xffffffff, INT64_MAX, kKey));
}

TEST(UrlHighlightLine, ReadsOnlyWellFormedLines)
{
    const std::string good = "0000beef 0000000065000000 " + std::string(kKey) + "#xml=a\"b";
    struct Case {
        const char* what;
        std::string line;
        bool ok;
    };
    const Case cases[] = {
        {"well formed, quote in the text", good, true},
        {"upper-case digits", "0000BEEF 0000000065000000 " + std::string(kKey), true},
        {"key only", good.substr(0, 58), true},
        {"key cut short", good.substr(0, 57), false},
        {"29 characters", good.substr(0, 29), false},
        {"empty", "", false},
        {"bad process id digit", "0000beeg" + good.substr(8), false},
        {"blank in the time", "0000beef 00000000 5000000 " + std::string(kKey), false},
        {"sign bit in the time", "0000beef 8000000000000000 " + std::string(kKey), false},
        {"missing first separator", "0000beef_0000000065000000 " + std::string(kKey), false},
        {"missing second separator", "0000beef 0000000065000000_" + std::string(kKey), false},
        {"key not hexadecimal", "0000beef 0000000065000000 " + std::string(kKey).replace(5, 1, "z"), false},
        {"NUL in the text", good + std::string(1, '\0') + "x", false},
        {"longest text", "0000beef 0000000065000000 " + std::string(kUrlHighlightLargestText, 'a'), true},
        {"overlong", "0000beef 0000000065000000 " + std::string(kUrlHighlightLargestText + 1, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UrlHighlightEntry entry;
        EXPECT_EQ(c.ok, ParseUrlHighlightLine(c.line.data(), static_cast<int64>(c.line.size()), entry));
    }
    UrlHighlightEntry entry;
    ASSERT_TRUE(ParseUrlHighlightLine(good.data(), static_cast<int64>(good.size()), entry));
    EXPECT_EQ(0xbeefu, entry.processId);
    EXPECT_EQ(kNow, entry.time);
    EXPECT_EQ(good.substr(26), entry.text.str());
}

TEST(ParseHexField, TakesExactlyTheDigitsAsked)
{
    EXPECT_EQ(0x1aF, ParseHexField("x1aF", 1, 3));
    EXPECT_EQ(-1, ParseHexField("x1a ", 1, 3));
    EXPECT_EQ(-1, ParseHexField("-12", 0, 3));
    EXPECT_EQ(-1, ParseHexField("1", 0, 17));
}

TEST(UrlHighlightTable, KeepsFinishedLinesEndedByCrOrLf)
{
    const std::string a = Line(1, kNow, std::string(kKey) + "#xml=a");
    const std::string b = Line(2, kNow, std::string(kKey) + "#xml=\"b");
    const std::string c = Line(3, kNow, std::string(kKey) + "#xml=c\"");
    const std::string unfinished = a.substr(0, a.size() - 2);
    struct Case {
        const char* what;
        std::string text;
        const char* texts;
    };
    const std::string k(kKey);
    const Case cases[] = {
        {"empty", "", ""},
        {"quotes do not join lines", a + b + c, "#xml=a|#xml=\"b|#xml=c\"|"},
        {"bare LF and bare CR", unfinished + "\n" + unfinished + "\r", "#xml=a|#xml=a|"},
        {"last line without its end dropped", a + unfinished, "#xml=a|"},
        {"blank and bad lines between", "\r\n\r\ngarbage\r\n" + b + "0000\r\n", "#xml=\"b|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UrlHighlightLists lists;
        ParseUrlHighlightTable(c.text.data(), static_cast<int64>(c.text.size()), kNow, lists);
        std::string expected = c.texts;
        // Each expected text is the key followed by its tail.
        std::string withKeys;
        size_t start = 0;
        for (size_t bar; (bar = expected.find('|', start)) != std::string::npos; start = bar + 1)
            withKeys += k + expected.substr(start, bar - start) + "|";
        EXPECT_EQ(withKeys, Texts(lists));
    }
}

TEST(UrlHighlightTable, CountsRejectedLines)
{
    const std::string text = "bad\r\n" + Line(1, kNow, kKey) + "00000001 zz " + std::string(kKey) + "\r\n";
    UrlHighlightLists lists;
    int rejected = -1;
    ParseUrlHighlightTable(text.data(), static_cast<int64>(text.size()), kNow, lists, &rejected);
    EXPECT_EQ(1, lists.count());
    EXPECT_EQ(2, rejected);
}

TEST(UrlHighlightTable, DropsEntriesOutsideTheirLifetime)
{
    struct Case {
        int64 age;
        bool kept;
    };
    const Case cases[] = {{0, true}, {179, true}, {180, false}, {1000, false}, {-180, true}, {-181, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        const std::string text = Line(7, kNow - c.age, kKey);
        UrlHighlightLists lists;
        ParseUrlHighlightTable(text.data(), static_cast<int64>(text.size()), kNow, lists);
        EXPECT_EQ(c.kept ? 1 : 0, lists.count());
        EXPECT_EQ(c.kept, IsUrlHighlightEntryLive(kNow - c.age, kNow));
    }
}

TEST(UrlHighlightTable, ReadsTheLast31WellFormedLines)
{
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += Line(static_cast<uint32>(i), kNow, kKey);
        text += "broken line\r\n";
    }
    UrlHighlightLists lists;
    ParseUrlHighlightTable(text.data(), static_cast<int64>(text.size()), kNow, lists);
    ASSERT_EQ(31, lists.count());
    EXPECT_EQ(9u, *lists.processIds.at(0));
    EXPECT_EQ(39u, *lists.processIds.at(30));
    EXPECT_EQ(kNow, *lists.times.at(30));
}

TEST(UrlHighlightTable, ParsingInTheListsOwnRoomGivesTheSameEntries)
{
    const std::string longText = std::string(kKey) + "#data=" + std::string(70000, 'd');
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += Line(static_cast<uint32>(i), kNow - i, i % 3 ? longText : std::string(kKey)) + "broken\n";
    const std::string cases[] = {
        many,
        Line(1, kNow, kKey) + Line(2, kNow - 1000, kKey) + "\r\n\r" + Line(3, kNow, longText) + "unfinished",
        Line(4, kNow, longText) + Line(5, kNow, longText),
        "",
    };
    for (const std::string& text : cases) {
        UrlHighlightLists expected;
        ParseUrlHighlightTable(text.data(), static_cast<int64>(text.size()), kNow, expected);
        UrlHighlightLists lists;
        lists.append(9, kNow, "stale entry");
        lists.clear();
        char* room = lists.texts.spareRoom(static_cast<int64>(text.size()));
        const char* const block = lists.texts.textBlock();
        std::memcpy(room, text.data(), text.size());
        ParseUrlHighlightTable(room, static_cast<int64>(text.size()), kNow, lists);
        EXPECT_EQ(block, lists.texts.textBlock()); // no second block
        EXPECT_EQ(Texts(expected), Texts(lists));
        ASSERT_EQ(expected.count(), lists.count());
        for (int i = 0; i < lists.count(); ++i) {
            EXPECT_EQ(*expected.times.at(i), *lists.times.at(i));
            EXPECT_EQ(*expected.processIds.at(i), *lists.processIds.at(i));
        }
    }
}

TEST(UrlHighlightText, StorableTextsHaveAKeyAndNoLineEnds)
{
    const std::string k(kKey);
    EXPECT_TRUE(IsStorableUrlHighlightText((k + "#xml=\"x").c_str(), static_cast<int64>(k.size() + 7)));
    for (const std::string& bad : {k.substr(1), k + "#xml=\r", k + "\n"})
        EXPECT_FALSE(IsStorableUrlHighlightText(bad.c_str(), static_cast<int64>(bad.size()))) << bad;
    const std::string longest = k + std::string(kUrlHighlightLargestUrl - 1, 'x');
    EXPECT_TRUE(IsStorableUrlHighlightText(longest.c_str(), static_cast<int64>(longest.size())));
    EXPECT_FALSE(IsStorableUrlHighlightText((longest + "x").c_str(), static_cast<int64>(longest.size() + 1)));
}

TEST(UrlHighlightKeySource, IsTheNormalisedUrlCutAtXml)
{
    struct Case {
        const char* url;
        const char* source;
    };
    const Case cases[] = {
        {"http://server/doc.pdf#xml=http://server/hits.xml#data=abc", "http://server/doc.pdf"},
        {"http://server/doc.pdf", "http://server/doc.pdf"},
        {"http://server/a%20b.pdf#xml=x", "http://server/a b.pdf"},
        {"http://server\\doc.pdf", "http://server/doc.pdf"},
        {"", ""},
    };
    for (const Case& c : cases) {
        DString out;
        UrlHighlightKeySource(c.url, out);
        EXPECT_STREQ(c.source, out.str()) << c.url;
    }
}

TEST(MakeMappedUrl, AppendsTheEntrysTailFromXml)
{
    struct Case {
        const char* entry;
        const char* mapped;
    };
    const Case cases[] = {
        {"0123#xml=http://s/h.xml#data=a%20b", "http://s/doc.pdf#xml=http://s/h.xml#data=a%20b"},
        {"0123", "http://s/doc.pdf"},
    };
    for (const Case& c : cases) {
        DString text(c.entry);
        MakeMappedUrl("http://s/doc.pdf", text);
        EXPECT_STREQ(c.mapped, text.str());
    }
}

} // namespace

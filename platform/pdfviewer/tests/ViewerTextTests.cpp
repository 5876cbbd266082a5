// Word models, selections over them and the script's text forms.
#include "PageSelection.h"
#include "ScriptText.h"
#include "WordModel.h"

#include <gtest/gtest.h>

namespace {

// Two pages in the word-model text form: a version header, a source line, then each page line
// gives WIDTH HEIGHT and each word line FIRST COUNT XMIN YMIN XMAX YMAX TEXT. On the first page
// the characters at offsets 5 and 11 belong to no word, which the character-selection cases rely
// on. The last line ends in CR LF, and its text holds a space.
const char* const kModel =
    "krv-word-model 1\n"
    "source sample.pdf\n"
    "page 612 792\n"
    "word 0 5 10 20 60 30 Hello\n"
    "word 6 5 70 20 120 30 brave\n"
    "word 12 6 130 20 190 30 world.\n"
    "page 300 400\n"
    "word 0 3 10 10 40 20 two words\r\n";

// Gives the first page of kModel. It uses EXPECT rather than ASSERT because gtest's ASSERT macros
// only compile in functions that return void.
ModelPage ThreeWords()
{
    WordModel model;
    std::string error;
    EXPECT_TRUE(ParseWordModel(kModel, model, error)) << error;
    return model.pages.at(0);
}

TEST(WordModel, ReadsPagesWordsAndBoxes)
{
    WordModel model;
    std::string error;
    ASSERT_TRUE(ParseWordModel(kModel, model, error)) << error;
    EXPECT_EQ("sample.pdf", model.source);
    ASSERT_EQ(2u, model.pages.size());
    EXPECT_EQ(300, model.pages[1].width);
    ASSERT_EQ(3u, model.pages[0].words.size());
    // From "word 12 6 130 20 190 30 world.", the numbers land in firstChar, charCount, then box
    // xMin, yMin, xMax, yMax, in that order.
    const ModelWord& world = model.pages[0].words[2];
    EXPECT_EQ("world.", world.text);
    EXPECT_EQ(12, world.firstChar);
    EXPECT_EQ(6, world.charCount);
    EXPECT_EQ(130, world.box.xMin);
    EXPECT_EQ(30, world.box.yMax);
    EXPECT_EQ("two words", model.pages[1].words[0].text);   // the rest of the line, CR dropped
}

TEST(WordModel, RejectsBadLinesAndLeavesTheModelAlone)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 0: empty model"},
        {"krv-word-model 2\n", "line 1: expected \"krv-word-model 1\""},
        {"krv-word-model 1\nword 0 1 0 0 1 1 a\n", "line 2: word before the first page"},
        {"krv-word-model 1\npage 0 10\n", "line 2: expected \"page WIDTH HEIGHT\""},
        {"krv-word-model 1\npage 10 10\nword 0 0 0 0 1 1 a\n",
         "line 3: expected \"word FIRST COUNT XMIN YMIN XMAX YMAX TEXT\""},
        {"krv-word-model 1\npage 10 10\nword -1 1 0 0 1 1 a\n",
         "line 3: expected \"word FIRST COUNT XMIN YMIN XMAX YMAX TEXT\""},
        {"krv-word-model 1\npage 10 10\nword 0 3 0 0 1 1 abc\nword 2 1 0 0 1 1 d\n",
         "line 4: word overlaps the word before it"},
        {"krv-word-model 1\nline 1\n", "line 2: unknown line"},
    };
    // Each model gets a marked source first, so the test can see that a failed parse leaves that
    // field as it was.
    for (const auto& c : cases) {
        WordModel model;
        model.source = "untouched";
        std::string error;
        EXPECT_FALSE(ParseWordModel(c.text, model, error)) << c.text;
        EXPECT_EQ(c.error, error) << c.text;
        EXPECT_EQ("untouched", model.source);
    }
}

TEST(PageSelection, WordRangesTakeWordsFromOffsetForLength)
{
    // ranges are word indexes given as offset and length. words is the sorted set of word indexes
    // picked, and boxes is the count of highlight boxes, one per covered word per range. So a word
    // covered by two ranges adds two boxes but only one index.
    const struct {
        std::vector<TextRange> ranges;
        std::vector<int> words;
        size_t boxes;
    } cases[] = {
        {{{0, 1}}, {0}, 1},
        {{{1, 2}}, {1, 2}, 2},
        {{{2, 5}}, {2}, 1},            // cut at the last word
        {{{3, 1}}, {}, 0},             // beyond the page
        {{{2, 1}, {0, 1}}, {0, 2}, 2}, // words ascending, boxes in range order
        {{{1, 1}, {1, 1}}, {1}, 2},    // a word covered twice is listed once
        {{{0, 0}}, {}, 0},
        {{}, {}, 0},
    };
    const ModelPage page = ThreeWords();
    for (const auto& c : cases) {
        const PageSelection s = SelectWords(page, c.ranges);
        EXPECT_TRUE(s.byWord);
        EXPECT_EQ(c.words, s.words);
        EXPECT_EQ(c.boxes, s.boxes.size());
    }
}

TEST(PageSelection, CharacterRangesCoverWordsAndCutTheirBoxes)
{
    const ModelPage page = ThreeWords();   // Hello 0-4 (x 10-60), brave 6-10, world. 12-17
    // Every word here takes 10 points a character, and a box is cut to the characters it covers.
    // For {16, 10} on world. (offsets 12 to 17, x 130 to 190), offset 16 is the fifth character,
    // so xMin is 130 + 4 * 10 = 170. The part of the range past the text is cut at the word's end,
    // 190.
    const struct {
        TextRange range;
        std::vector<int> words;
        double firstXMin, firstXMax;
    } cases[] = {
        {{0, 5}, {0}, 10, 60},         // the whole word
        {{1, 2}, {0}, 20, 40},         // "el": 10 points a character
        {{5, 1}, {}, 0, 0},            // the separator alone
        {{4, 3}, {0, 1}, 50, 60},      // "o b": the end of one word, the start of the next
        {{16, 10}, {2}, 170, 190},     // past the end of the page text
    };
    for (const auto& c : cases) {
        const PageSelection s = SelectCharacters(page, {c.range});
        EXPECT_FALSE(s.byWord);
        EXPECT_EQ(c.words, s.words) << c.range.offset;
        // A case that picks no word has no box to check. The cut never changes the vertical
        // extent, which stays at the word's yMin of 20.
        if (!s.boxes.empty()) {
            EXPECT_DOUBLE_EQ(c.firstXMin, s.boxes[0].xMin) << c.range.offset;
            EXPECT_DOUBLE_EQ(c.firstXMax, s.boxes[0].xMax) << c.range.offset;
            EXPECT_EQ(20, s.boxes[0].yMin);
        }
    }
}

TEST(ScriptText, SplitsWordsWithQuotesAndComments)
{
    const struct {
        const char* line;
        bool ok;
        std::vector<std::string> words;
    } cases[] = {
        {"open http://x/a.pdf model", true, {"open", "http://x/a.pdf", "model"}},
        {"  menu \"Next Hit (Ctrl+Shift+Space)\"  ", true, {"menu", "Next Hit (Ctrl+Shift+Space)"}},
        {"open \"a \\\"b\\\"\" m", true, {"open", "a \"b\"", "m"}},
        {"open \"\" m", true, {"open", "", "m"}},
        {"render 1 \"C:\\dir x\\a.png\" \"\\\\\"", true, {"render", "1", "C:\\dir x\\a.png", "\\"}},
        {"# a comment", true, {}},
        {"goto 1 # not a comment here", true, {"goto", "1", "#", "not", "a", "comment", "here"}},
        {"", true, {}},
        {"menu \"unclosed", false, {}},
    };
    for (const auto& c : cases) {
        // The output starts with a stale entry, so each case also shows that the vector is
        // cleared, even for the unclosed quote that fails.
        std::vector<std::string> words{"stale"};
        EXPECT_EQ(c.ok, SplitScriptLine(c.line, words)) << c.line;
        EXPECT_EQ(c.words, words) << c.line;
    }
}

TEST(ScriptText, ReadsNumbersAndVersions)
{
    long long value = 0;
    EXPECT_TRUE(ParseScriptNumber("0xFFFFFFFF", 0, 0xFFFFFFFFLL, value));
    EXPECT_EQ(0xFFFFFFFFLL, value);
    EXPECT_TRUE(ParseScriptNumber("-20", -100, 100, value));
    EXPECT_EQ(-20, value);
    // These all fail: a leading space, trailing junk, a bare or signed hex prefix, values outside
    // -100..100, and a number too big for long long. Each failure leaves value at the 7 it was
    // given.
    for (const char* bad : {"", " 1", "1x", "0x", "0x-1", "101", "-101", "0x1FFFFFFFF",
                            "99999999999999999999"}) {
        value = 7;
        EXPECT_FALSE(ParseScriptNumber(bad, -100, 100, value)) << bad;
        EXPECT_EQ(7, value) << bad;
    }

    uint16_t major = 0, minor = 0;
    EXPECT_TRUE(ParseViewerVersion("25.1", major, minor));
    EXPECT_EQ(25, major);
    EXPECT_EQ(1, minor);
    // A version needs both parts as digits that fit in 16 bits, so 70000 and a signed minor are
    // refused.
    for (const char* bad : {"25", "25.", ".1", "a.b", "70000.0", "8.-1"})
        EXPECT_FALSE(ParseViewerVersion(bad, major, minor)) << bad;
}

TEST(ScriptText, KeysRoundTrip)
{
    // The modifier bits, as read off the cases, are Shift 1, Ctrl 2 and Alt 4. Names match in any
    // case and any order, but formatting writes Ctrl before Shift and capitalises. Space and
    // Backspace become 32 and 8, and in Ctrl++ the last plus is the key.
    const struct {
        const char* text;
        char key;
        uint16_t modifiers;
        const char* formatted;
    } cases[] = {
        {"Ctrl+Shift+Space", 32, 3, "Ctrl+Shift+Space"},
        {"shift+ctrl+backspace", 8, 3, "Ctrl+Shift+Backspace"},
        {"Ctrl+Alt+N", 'N', 6, "Ctrl+Alt+N"},
        {"Ctrl++", '+', 2, "Ctrl++"},
        {"W", 'W', 0, "W"},
    };
    for (const auto& c : cases) {
        char key = 0;
        uint16_t modifiers = 0;
        ASSERT_TRUE(ParseKeyText(c.text, key, modifiers)) << c.text;
        EXPECT_EQ(c.key, key) << c.text;
        EXPECT_EQ(c.modifiers, modifiers) << c.text;
        EXPECT_EQ(c.formatted, FormatKeyText(key, modifiers));
    }
    char key = 0;
    uint16_t modifiers = 0;
    // Refused: no key after the last plus, an unknown modifier, a Tab key name, and a space as the
    // key.
    for (const char* bad : {"", "Ctrl+", "Hyper+X", "Ctrl+Tab", "Ctrl+ "})
        EXPECT_FALSE(ParseKeyText(bad, key, modifiers)) << bad;
    // Key 0 formats as none whatever the modifiers, and a key with no name formats as # followed
    // by its code.
    EXPECT_EQ("none", FormatKeyText(0, 3));
    EXPECT_EQ("#9", FormatKeyText(9, 0));
}

TEST(ScriptText, QuotesAndHex)
{
    // Quoting escapes the quote and the backslash with a backslash and writes the newline as \x0a.
    // HexText writes lowercase digits after 0x.
    EXPECT_EQ("\"a \\\"b\\\" \\\\ \\x0a\"", QuoteText("a \"b\" \\ \n"));
    EXPECT_EQ("0x4000000a", HexText(0x4000000A));
}

}  // namespace

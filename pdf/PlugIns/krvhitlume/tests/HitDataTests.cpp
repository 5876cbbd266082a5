/*
 * Tests CHighlightData and the hit-data text routines. The CHighlightData tests cover its
 * defaults, clear, and the difference between appendHit, which keeps every hit, and addHit, which
 * drops empty hits and merges a hit into the one before it. ReadHighlightData is driven with texts
 * built by Document and checked through Hits. The tests cover line ends, where reading starts, how
 * many lines it needs, the body and hit attributes, and the reports for dropped hits sent through
 * a callback to Reports. The writer tests compare WriteHighlightData and WriteHighlightSpans
 * output character for character, and read the first one back to check the round trip.
 */
#include "HitDataText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same body line that WriteHighlightData writes for word units and this colour. The reader
// takes units and colour from it and ignores mode and version.
const char* const kBody = "<Body units=words color=#00ff00 mode=active version=2>";

// A hit-data text: "<XML>", the body line, "<Highlight>", the hit lines and the three closing
// lines, each followed by eol.
std::string Document(const std::vector<std::string>& hitLines, const std::string& eol = "\r\n",
                     const std::string& body = kBody)
{
    // The mark must stand alone on its line. Text placed after "<XML>" on the same line makes the
    // read fail, so the body line starts a new line.
    std::string text = "<XML>" + eol + body + eol + "<Highlight>" + eol;
    for (const std::string& line : hitLines)
        text += line + eol;
    return text + "</Highlight>" + eol + "</Body>" + eol + "</XML>" + eol;
}

// The same "(page,pos,len)" form as Hits, so a test can compare expected hits as one string and
// name the added hits in a failure message.
std::string HitText(int32 page, int32 pos, int32 len)
{
    return "(" + std::to_string(page) + "," + std::to_string(pos) + "," + std::to_string(len) + ")";
}

// The hits as "(page,pos,len)" texts joined by blanks.
std::string Hits(const CHighlightData& data)
{
    std::string text;
    for (int i = 0; i < data.hits.count(); ++i) {
        const HitLocation& hit = data.hits[i];
        // A blank goes between hits but not before the first, so no hits give "" and one hit gives
        // "(9,9,9)".
        text += (text.empty() ? "" : " ") + HitText(hit.page, hit.pos, hit.len);
    }
    return text;
}

std::string Text(const DString& s)
{
    // Copies by length rather than up to the first NUL, so the comparison covers every character
    // the writer produced.
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

// Target for the report callback. Collect is passed as the function and a Reports object as the
// user pointer, and each reported line is appended in the order it arrives.
struct Reports {
    // The user pointer is cast back to the Reports object that was passed in next to this
    // function.
    static void Collect(void* user, const char* line) { static_cast<Reports*>(user)->lines.push_back(line); }
    std::vector<std::string> lines;
};

// Data that differs from a fresh object everywhere, to see what a reader changes.
void FillWithOldData(CHighlightData& data)
{
    data.addHit(9, 9, 9);
    data.color = "old";
    data.unitsAreWords = false;
    data.debug = true;
}

void ExpectOldData(const CHighlightData& data, const std::string& what)
{
    // Checks every field that FillWithOldData changed. A failed read must leave all of them as
    // they were.
    EXPECT_EQ(Hits(data), "(9,9,9)") << what;
    EXPECT_STREQ(data.color.str(), "old") << what;
    EXPECT_FALSE(data.unitsAreWords) << what;
    EXPECT_TRUE(data.debug) << what;
}

// A fresh object has no hits, room for 32, and no filling of new slots. Its colour is "#ff00ff",
// units are words and debug is off. The clear call must bring back all of those defaults, not only
// empty the hits.
TEST(HighlightData, NewAndClearedState)
{
    CHighlightData data;
    EXPECT_EQ(data.hits.count(), 0);
    EXPECT_EQ(data.hits.capacity(), 32);
    EXPECT_FALSE(data.hits.fillsNewSlots());
    EXPECT_STREQ(data.color.str(), "#ff00ff");
    EXPECT_TRUE(data.unitsAreWords);
    EXPECT_FALSE(data.debug);

    FillWithOldData(data);
    data.clear();
    EXPECT_EQ(data.hits.count(), 0);
    EXPECT_STREQ(data.color.str(), "#ff00ff");
    EXPECT_TRUE(data.unitsAreWords);
    EXPECT_FALSE(data.debug);
}

// appendHit bypasses the add rule. Touching hits at pos i and i+1, and hits of length 0, all stay
// as given.
TEST(HighlightData, AppendHitKeepsEveryHitAsItIs)
{
    CHighlightData data;
    for (int i = 0; i < 40; ++i) {
        HitLocation hit;
        hit.page = 1;
        hit.pos = i;
        hit.len = i % 2; // no add rule: neither merged nor dropped
        data.appendHit(hit);
    }
    ASSERT_EQ(data.hits.count(), 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(data.hits[i].pos, i);
        EXPECT_EQ(data.hits[i].len, i % 2);
    }
}

// From these cases, addHit drops a hit whose length is 0 or below. It merges a new hit only into
// the last hit, and only when both are on the same page and the new start lies between the last
// hit's start and its end (pos+len). The merged length is then the later end minus the last start.
// Example: (2,5,3) then (2,7,4) gives ends 8 and 11, so 11-5 makes (2,5,6). (2,kMax,1) then
// (2,kMax,5) still merges, even though the first end lies past the 32-bit range.
TEST(HighlightData, AddRuleMergesTouchingAndOverlappingHits)
{
    struct Hit {
        int32 page, pos, len;
    };
    const int32 kMax = 2147483647;
    const int32 kMin = -kMax - 1;
    struct Case {
        std::vector<Hit> added;
        const char* expected;
    } cases[] = {
        {{{2, 5, 1}, {2, 6, 1}, {2, 7, 1}}, "(2,5,3)"},
        {{{2, 5, 3}, {2, 6, 1}}, "(2,5,3)"},
        {{{2, 5, 1}, {2, 9, 1}}, "(2,5,1) (2,9,1)"},
        {{{2, 5, 3}, {2, 8, 2}}, "(2,5,5)"},            // right after the end
        {{{2, 5, 3}, {2, 9, 1}}, "(2,5,3) (2,9,1)"},    // one word between
        {{{2, 5, 3}, {2, 7, 4}}, "(2,5,6)"},            // overlaps and ends later
        {{{2, 5, 3}, {2, 5, 1}}, "(2,5,3)"},            // same start, inside
        {{{2, 5, 2}, {2, 5, 4}}, "(2,5,4)"},            // same start, longer
        {{{2, 5, 1}, {3, 6, 1}}, "(2,5,1) (3,6,1)"},    // another page
        {{{2, 10, 3}, {2, 5, 1}}, "(2,10,3) (2,5,1)"},  // starts before the last hit
        {{{2, 10, 3}, {2, 8, 4}}, "(2,10,3) (2,8,4)"},  // starts before, reaches into it
        {{{2, 5, 1}, {2, 6, 1}, {3, 7, 1}, {3, 8, 2}}, "(2,5,2) (3,7,3)"},
        {{{2, 5, 1}, {2, 20, 1}, {2, 6, 1}}, "(2,5,1) (2,20,1) (2,6,1)"}, // only the last hit grows
        {{{2, 5, 0}}, ""},
        {{{2, 5, -3}}, ""},
        {{{2, 5, 1}, {2, 6, 0}}, "(2,5,1)"},
        {{{2, 5, 1}, {2, 6, -1}}, "(2,5,1)"},
        {{{2, 5, 0}, {2, 6, 1}}, "(2,6,1)"},
        {{{2, 0, kMax}, {2, 5, 1}}, "(2,0,2147483647)"},
        {{{2, kMax, 1}, {2, kMax, 5}}, "(2,2147483647,5)"},
        // A merged length beyond 32 bits: the new hit stands on its own.
        {{{2, kMin, kMax}, {2, -1, kMax}}, "(2,-2147483648,2147483647) (2,-1,2147483647)"},
    };
    // Each case starts from a fresh object, and the failure message lists the hits in the order
    // they were added.
    for (const Case& c : cases) {
        CHighlightData data;
        std::string added;
        for (const Hit& hit : c.added) {
            data.addHit(hit.page, hit.pos, hit.len);
            added += " " + HitText(hit.page, hit.pos, hit.len);
        }
        EXPECT_EQ(Hits(data), c.expected) << "added" << added;
    }
}

// CR, LF, CRLF, LF CR and runs of them all end a line. Empty lines in between are skipped, and the
// last line needs no line end. Each case must give the same two hits and body values.
TEST(HitDataText, LineEndsReadTheSame)
{
    const std::vector<std::string> hitLines = {"<loc pg=1 pos=2 len=3>", "<loc pg=4 pos=5 len=6>"};
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"CRLF", Document(hitLines, "\r\n")},
        {"LF", Document(hitLines, "\n")},
        {"CR", Document(hitLines, "\r")},
        {"LF CR", Document(hitLines, "\n\r")},
        {"blank lines", Document(hitLines, "\r\n\r\n\n")},
        {"no end after the last line", Document(hitLines, "\n").substr(0, Document(hitLines, "\n").size() - 1)},
        {"mixed", "<XML>\r\n" + std::string(kBody) + "\n<Highlight>\r<loc pg=1 pos=2 len=3>\r\n\r\n"
                  "<loc pg=4 pos=5 len=6>\n</Highlight>\r</Body>\n\n</XML>"},
    };
    for (const Case& c : cases) {
        CHighlightData data;
        EXPECT_EQ(ReadHighlightData(data, c.text.c_str()), 0) << c.name;
        EXPECT_EQ(Hits(data), "(1,2,3) (4,5,6)") << c.name;
        EXPECT_STREQ(data.color.str(), "#00ff00") << c.name;
        EXPECT_TRUE(data.unitsAreWords) << c.name;
    }
}

// Reading starts at the first "<XML>", matched case-sensitively, however much text comes before
// it. When the read succeeds, the old hits stay and the new ones follow them, while colour, units
// and debug are replaced; debug becomes false because kBody has no debug attribute. When it fails,
// the return is -1 and nothing changes.
TEST(HitDataText, ReadingStartsAtTheFirstXmlMark)
{
    const std::string document = Document({"<loc pg=1 pos=2 len=3>"});
    struct Case {
        const char* name;
        std::string text;
        int expected;
    } cases[] = {
        {"plain", document, 0},
        {"banner lines before", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n" + document, 0},
        {"text before on the same line", "junk <loc pg=7 pos=7 len=7> " + document, 0},
        {"body on the mark's line", "<XML>" + document.substr(7), -1},
        {"a blank after the mark", "<XML> " + document.substr(5), -1},
        {"lower-case mark only", "<xml>" + document.substr(5), -1},
        {"no mark", document.substr(7), -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        CHighlightData data;
        FillWithOldData(data);
        EXPECT_EQ(ReadHighlightData(data, c.text.c_str()), c.expected) << c.name;
        if (c.expected == 0) {
            EXPECT_EQ(Hits(data), "(9,9,9) (1,2,3)") << c.name;
            EXPECT_STREQ(data.color.str(), "#00ff00") << c.name;
            EXPECT_TRUE(data.unitsAreWords) << c.name;
            EXPECT_FALSE(data.debug) << c.name;
        } else {
            ExpectOldData(data, c.name);
        }
    }
    CHighlightData data;
    FillWithOldData(data);
    // A null text is refused like a text without a mark.
    EXPECT_EQ(ReadHighlightData(data, nullptr), -1);
    ExpectOldData(data, "null text");
}

// From the mark on, at least six lines are needed, or the read fails with -1 and no changes. The
// line after the mark is the body. Of the lines after the body, the first and the last three are
// skipped, and only those between them are read as hits. Here the body sets character units, red
// and debug on.
TEST(HitDataText, LineCounts)
{
    const std::string body = "<Body units=characters color=red debug=yes>";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int expected;
        const char* expectedHits;
    } cases[] = {
        {"five lines", {"<XML>", body, "<Highlight>", "</Highlight>", "</Body>"}, -1, ""},
        {"exactly six", {"<XML>", body, "<Highlight>", "</Highlight>", "</Body>", "</XML>"}, 0, ""},
        {"seven", {"<XML>", body, "<Highlight>", "<loc pg=1 pos=2 len=3>", "</Highlight>", "</Body>", "</XML>"}, 0,
         "(1,2,3)"},
        // Line 2 and the last three lines are never read, whatever they hold.
        {"hits where the tags belong",
         {"<XML>", body, "<loc pg=7 pos=7 len=7>", "<loc pg=1 pos=2 len=3>", "<loc pg=8 pos=8 len=8>",
          "<loc pg=8 pos=20 len=8>", "<loc pg=8 pos=40 len=8>"},
         0, "(1,2,3)"},
        {"other closing lines", {"<XML>", body, "x", "<loc pg=1 pos=2 len=3>", "y", "z", "w"}, 0, "(1,2,3)"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& line : c.lines)
            text += line + "\r\n";
        CHighlightData data;
        FillWithOldData(data);
        EXPECT_EQ(ReadHighlightData(data, text.c_str()), c.expected) << c.name;
        if (c.expected != 0) {
            ExpectOldData(data, c.name);
            continue;
        }
        // The old hit always stays first. A blank and the new hits are added only when the case
        // expects any.
        EXPECT_EQ(Hits(data), std::string("(9,9,9)") + (*c.expectedHits ? " " : "") + c.expectedHits) << c.name;
        EXPECT_FALSE(data.unitsAreWords) << c.name;
        EXPECT_STREQ(data.color.str(), "red") << c.name;
        EXPECT_TRUE(data.debug) << c.name;
    }
}

// Attribute names and the values "words" and "yes" match in any case, and a value in matching
// quotes loses its quotes. Without units the flag is false, without colour the colour is empty,
// and debug is set only by "yes". No hit lines are given, so the old hit must be the only one
// left.
TEST(HitDataText, BodyGivesUnitsColourAndDebugFlag)
{
    struct Case {
        const char* body;
        bool words;
        const char* color;
        bool debug;
    } cases[] = {
        {"<Body units=words color=#00ff00 mode=active version=2>", true, "#00ff00", false},
        {"<Body units=Words color=blue>", true, "blue", false},
        {"<Body UNITS=WORDS COLOR=blue DEBUG=yes>", true, "blue", true},
        {"<Body units=word color=blue>", false, "blue", false},
        {"<Body units=\"words\" color=blue>", true, "blue", false},
        {"<Body units='words' color='blue'>", true, "blue", false},
        {"<Body units=\"words' color=\"blue>", false, "\"blue", false}, // quotes that do not match stay
        {"<Body units=characters color=blue>", false, "blue", false},
        {"<Body color=blue>", false, "blue", false},
        {"<Body units=words>", true, "", false},
        {"<Body units=words color>", true, "", false},
        {"<Body units=words color=\"#00ff00\">", true, "#00ff00", false},
        {"<Body units=words debug=YES>", true, "", true},
        {"<Body units=words debug=no>", true, "", false},
        {"<Body units=words debug=\"yes\">", true, "", true},
        {"<Body units=words debug='no'>", true, "", false},
        {"<Body units=words debug=yes1>", true, "", false},
        {"<Body debug=yes units = words color = red>", true, "red", true},
        // An empty value shifts the pairing: "color" becomes the value of "units".
        {"<Body units= color=red debug=yes>", false, "", false},
        {"<Body>", false, "", false},
    };
    for (const Case& c : cases) {
        CHighlightData data;
        FillWithOldData(data);
        const std::string text = Document({}, "\r\n", c.body);
        ASSERT_EQ(ReadHighlightData(data, text.c_str()), 0) << c.body;
        EXPECT_EQ(data.unitsAreWords, c.words) << c.body;
        EXPECT_STREQ(data.color.str(), c.color) << c.body;
        EXPECT_EQ(data.debug, c.debug) << c.body;
        EXPECT_EQ(Hits(data), "(9,9,9)") << c.body;
    }
}

// The first token is the tag name, and its text does not matter. Attribute names match in any case
// and in any order, and a value must be a whole decimal in the 32-bit range. A bad value or a
// length of 0 or below drops the hit with one report. A missing value makes the next name the
// value, and a missing attribute reports an empty value.
TEST(HitDataText, HitLineAttributes)
{
    struct Case {
        const char* line;
        const char* expectedHits;
        const char* expectedReport; // "" when none; else the line, followed by its count line
        const char* reason;
    } cases[] = {
        {"<loc pg=2 pos=5 len=3>", "(2,5,3)", "", ""},
        {"<loc pg = 2 pos= 5 len =3>", "(2,5,3)", "", ""},
        {"<loc len=3 pos=5 pg=2>", "(2,5,3)", "", ""},
        {"<LOC PG=2 Pos=5 LEN=3>", "(2,5,3)", "", ""},
        {"<hit pg=2 pos=5 len=3 extra=x>", "(2,5,3)", "", ""},
        {"<loc pg=-1 pos=5 len=3>", "(-1,5,3)", "", ""},
        {"  <loc pg=2 pos=5 len=3>", "(2,5,3)", "", ""},
        // The first of a repeated name counts; names only alike are other names.
        {"<loc pg=2 pg=7 pos=5 len=3 len=9>", "(2,5,3)", "", ""},
        {"<loc pgx=7 pg=2 po=7 pos=5 lens=7 len=3>", "(2,5,3)", "", ""},
        {"<loc pg=2147483647 pos=000000005 len=3>", "(2147483647,5,3)", "", ""},
        {"<loc pg=2147483648 pos=5 len=3>", "",
         "Hit dropped, bad pg value: \"2147483648\" in <loc pg=2147483648 pos=5 len=3>", "bad pg value"},
        {"<loc pg=2 pos=5x len=3>", "", "Hit dropped, bad pos value: \"5x\" in <loc pg=2 pos=5x len=3>",
         "bad pos value"},
        {"<loc pg=2 pos=5 len>", "", "Hit dropped, bad len value: \"\" in <loc pg=2 pos=5 len>", "bad len value"},
        // Values in matching quotes, as search engines write them.
        {"<loc pg=\"2\" pos=\"5\" len=\"3\">", "(2,5,3)", "", ""},
        {"<loc pg='2' pos='5' len='3'>", "(2,5,3)", "", ""},
        {"<loc pg=\"2\" pos='5' len=3>", "(2,5,3)", "", ""},
        {"<loc pg=2 pos=5 len=0>", "", "Hit dropped, length not above 0: <loc pg=2 pos=5 len=0>",
         "length not above 0"},
        {"<loc pg=2 pos=5 len=-1>", "", "Hit dropped, length not above 0: <loc pg=2 pos=5 len=-1>",
         "length not above 0"},
        {"<loc pg=2 pos=5 len='0'>", "", "Hit dropped, length not above 0: <loc pg=2 pos=5 len='0'>",
         "length not above 0"},
        {"<loc pg= pos=5 len=3>", "", "Hit dropped, bad pg value: \"pos\" in <loc pg= pos=5 len=3>", "bad pg value"},
        {"<loc pg=2 pos= len=3>", "", "Hit dropped, bad pos value: \"len\" in <loc pg=2 pos= len=3>", "bad pos value"},
        {"<loc pg=2 pos=5>", "", "Hit dropped, bad len value: \"\" in <loc pg=2 pos=5>", "bad len value"},
        {"<loc pos=5 len=3>", "", "Hit dropped, bad pg value: \"\" in <loc pos=5 len=3>", "bad pg value"},
        {"<loc pg=\"2' pos=5 len=3>", "", "Hit dropped, bad pg value: \"\"2'\" in <loc pg=\"2' pos=5 len=3>",
         "bad pg value"},
        {"<loc pg=\"\" pos=5 len=3>", "", "Hit dropped, bad pg value: \" \" in <loc pg=\"\" pos=5 len=3>",
         "bad pg value"},
        // A tab is no separator: the piece before it joins the next one.
        {"<loc\tpg=2 pos=5 len=3>", "", "Hit dropped, bad pg value: \"\" in <loc\tpg=2 pos=5 len=3>", "bad pg value"},
        {"<loc pg=\t2 pos=5 len=3>", "", "Hit dropped, bad pg value: \"\t2\" in <loc pg=\t2 pos=5 len=3>",
         "bad pg value"},
        // A blank line is the start of the next line.
        {"\t\r\n<loc pg=2 pos=5 len=3>", "(2,5,3)", "", ""},
        {" \r\n<loc pg=2 pos=5 len=0>", "", "Hit dropped, length not above 0:  <loc pg=2 pos=5 len=0>",
         "length not above 0"},
        // Without a tag name the names stand at even indexes and are not found.
        {"<pg=2 pos=5 len=3>", "", "Hit dropped, bad pg value: \"\" in <pg=2 pos=5 len=3>", "bad pg value"},
    };
    // Each case reads one hit line. A dropped hit must give its own line and then one count line
    // with its reason and 1.
    for (const Case& c : cases) {
        CHighlightData data;
        Reports reports;
        const std::string text = Document({c.line});
        ASSERT_EQ(ReadHighlightData(data, text.c_str(), &Reports::Collect, &reports), 0) << c.line;
        EXPECT_EQ(Hits(data), c.expectedHits) << c.line;
        std::vector<std::string> expected;
        if (*c.expectedReport) {
            expected.push_back(c.expectedReport);
            expected.push_back(std::string("Hits dropped, ") + c.reason + ": 1");
        }
        EXPECT_EQ(reports.lines, expected) << c.line;
    }
}

// A hit file with tens of thousands of bad hits: the first few of each reason one line each,
// then one count line per reason; the lines are cut short however long the hit line.
TEST(HitDataText, ManyDroppedHitsGiveAFewLinesAndACountPerReason)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        lines.push_back("<loc pg=1 pos=" + std::to_string(i * 10) + " len=0>");
        lines.push_back("<loc pg=x pos=1 len=1>");
    }
    lines.push_back("<loc pg=1 pos=5 len=1 note=" + std::string(5000, 'n') + ">");
    lines.push_back("<loc pg=1 pos=1 len=zz" + std::string(5000, 'z') + ">");
    CHighlightData data;
    Reports reports;
    const std::string text = Document(lines);
    ASSERT_EQ(ReadHighlightData(data, text.c_str(), &Reports::Collect, &reports), 0);
    EXPECT_EQ(Hits(data), "(1,5,1)");
    const int kFew = DroppedHitReport::kLinesPerReason;
    ASSERT_EQ(reports.lines.size(), static_cast<size_t>(2 * kFew + 4));
    for (int i = 0; i < kFew; ++i) {
        EXPECT_EQ(reports.lines[2 * i], "Hit dropped, length not above 0: <loc pg=1 pos=" + std::to_string(i * 10) +
                                            " len=0>");
        EXPECT_EQ(reports.lines[2 * i + 1], "Hit dropped, bad pg value: \"x\" in <loc pg=x pos=1 len=1>");
    }
    // After "bad len value: ", the detail (the opening quote, "zz" and kLongestDetail-3 more z's)
    // is kLongestDetail characters long, and "..." marks the cut. The "in <loc ...>" part never
    // appears.
    EXPECT_EQ(reports.lines[2 * kFew], "Hit dropped, bad len value: \"zz" + std::string(DroppedHitReport::kLongestDetail - 3, 'z') + "...");
    EXPECT_EQ(reports.lines[2 * kFew + 1], "Hits dropped, length not above 0: 20000");
    EXPECT_EQ(reports.lines[2 * kFew + 2], "Hits dropped, bad pg value: 20000");
    EXPECT_EQ(reports.lines[2 * kFew + 3], "Hits dropped, bad len value: 1");
    // The fixed wording plus a detail cut to kLongestDetail keeps every line within 40 characters
    // over that length.
    for (const std::string& line : reports.lines)
        EXPECT_LE(line.size(), static_cast<size_t>(DroppedHitReport::kLongestDetail + 40)) << line.substr(0, 80);
}

TEST(HitDataText, BadNumbersDropTheHitWithOneReport)
{
    const char* const names[] = {"pg", "pos", "len"};
    // Each value must be refused: a stray letter, more than 32 bits, empty, a lone minus, a plus
    // sign, one past either end of the 32-bit range, a decimal point, and hex.
    const char* const badValues[] = {"12x", "99999999999", "", "-", "+5", "2147483648", "-2147483649", "1.0", "0x5"};
    for (const char* name : names) {
        for (const char* value : badValues) {
            // The attribute under test comes last, so that an empty value is the line's last token.
            std::string line = "<loc";
            for (const char* other : names) {
                if (std::string(other) != name)
                    line += std::string(" ") + other + "=4";
            }
            line += std::string(" ") + name + "=" + value + ">";
            CHighlightData data;
            Reports reports;
            // The good hits at pos 1 and 2 on page 4 touch, so they merge into (4,1,2) around the
            // dropped line.
            const std::string text = Document({"<loc pg=4 pos=1 len=1>", line, "<loc pg=4 pos=2 len=1>"});
            ASSERT_EQ(ReadHighlightData(data, text.c_str(), &Reports::Collect, &reports), 0) << line;
            // The hits around the bad line still read and merge with each other.
            EXPECT_EQ(Hits(data), "(4,1,2)") << line;
            ASSERT_EQ(reports.lines.size(), 2u) << line;
            EXPECT_EQ(reports.lines[0], "Hit dropped, bad " + std::string(name) + " value: \"" + value + "\" in " + line);
            EXPECT_EQ(reports.lines[1], "Hits dropped, bad " + std::string(name) + " value: 1");

            // Without a callback nothing is reported, but the same hits are kept.
            CHighlightData unreported;
            EXPECT_EQ(ReadHighlightData(unreported, text.c_str()), 0) << line;
            EXPECT_EQ(Hits(unreported), "(4,1,2)") << line;
        }
    }

    CHighlightData data;
    Reports reports;
    // The extreme 32-bit values themselves are accepted and reported as nothing.
    const std::string text = Document({"<loc pg=2147483647 pos=-2147483648 len=2147483647>"});
    ASSERT_EQ(ReadHighlightData(data, text.c_str(), &Reports::Collect, &reports), 0);
    EXPECT_EQ(Hits(data), "(2147483647,-2147483648,2147483647)");
    EXPECT_TRUE(reports.lines.empty());
}

// The reader adds hits through the add rule, and a hit dropped for a missing len does not break
// the merging of the others.
TEST(HitDataText, ReaderAppliesTheAddRule)
{
    struct Case {
        std::vector<std::string> lines;
        const char* expected;
    } cases[] = {
        {{"<loc pg=2 pos=5 len=1>", "<loc pg=2 pos=6 len=1>", "<loc pg=2 pos=7 len=1>"}, "(2,5,3)"},
        {{"<loc pg=2 pos=5 len=3>", "<loc pg=2 pos=6 len=1>"}, "(2,5,3)"},
        {{"<loc pg=2 pos=5 len=1>", "<loc pg=2 pos=9 len=1>"}, "(2,5,1) (2,9,1)"},
        {{"<loc pg=2 pos=5 len=1>", "<loc pg=2 pos=6>"}, "(2,5,1)"},
    };
    for (const Case& c : cases) {
        CHighlightData data;
        const std::string text = Document(c.lines);
        ASSERT_EQ(ReadHighlightData(data, text.c_str()), 0) << text;
        EXPECT_EQ(Hits(data), c.expected) << text;
    }
}

// The largest answer the plug-in takes from a server is 1 MiB. Lines that are blank but not
// empty, and a hit line of tabs and blanks, are read in one pass (each would take minutes if the
// splitter scanned its growing blank piece again at every delimiter).
TEST(HitDataText, MegabyteOfBlankLinesOrOfOneBlankHitLine)
{
    const size_t kMiB = 1u << 20;
    std::string blankLines = "<XML>\n";
    while (blankLines.size() < kMiB)
        blankLines += "\t\n";
    CHighlightData data;
    // Every line after the mark holds only a tab and is skipped as blank, so only the mark's line
    // counts, and fewer than six lines gives -1.
    EXPECT_EQ(ReadHighlightData(data, blankLines.c_str()), -1); // one line only

    std::string blankHit = "<loc";
    while (blankHit.size() < kMiB)
        blankHit += "\t ";
    Reports reports;
    // The megabyte hit line has its tag name but no attributes, so it is dropped as a bad pg value
    // and reported as one line plus its count.
    const std::string text = Document({"<loc pg=1 pos=2 len=3>", blankHit + ">"});
    ASSERT_EQ(ReadHighlightData(data, text.c_str(), &Reports::Collect, &reports), 0);
    EXPECT_EQ(Hits(data), "(1,2,3)");
    ASSERT_EQ(reports.lines.size(), 2u);
    EXPECT_EQ(reports.lines[1], "Hits dropped, bad pg value: 1");
}

// The two hits lie on different pages, so addHit keeps both as given.
CHighlightData SampleData(bool words)
{
    CHighlightData data;
    data.unitsAreWords = words;
    data.color = "#00ff00";
    data.addHit(0, 5, 1);
    data.addHit(2, 7, 3);
    return data;
}

CHighlightData NoColour()
{
    CHighlightData data = SampleData(true);
    data.color.clear();
    return data;
}

// The writer replaces what out held before, ends each line with CRLF, and writes "characters" when
// units are not words. The colour attribute appears only when there is a colour.
TEST(HitDataText, WriterOutput)
{
    struct Case {
        CHighlightData data;
        const char* expected;
    } cases[] = {
        {SampleData(true), "<XML>\r\n"
                           "<Body units=words color=#00ff00 mode=active version=2>\r\n"
                           "<Highlight>\r\n"
                           "<loc pg=0 pos=5 len=1>\r\n"
                           "<loc pg=2 pos=7 len=3>\r\n"
                           "</Highlight>\r\n"
                           "</Body>\r\n"
                           "</XML>\r\n"},
        {SampleData(false), "<XML>\r\n"
                            "<Body units=characters color=#00ff00 mode=active version=2>\r\n"
                            "<Highlight>\r\n"
                            "<loc pg=0 pos=5 len=1>\r\n"
                            "<loc pg=2 pos=7 len=3>\r\n"
                            "</Highlight>\r\n"
                            "</Body>\r\n"
                            "</XML>\r\n"},
        // An empty colour is left out: "color=" with nothing would take "mode" as its value.
        {NoColour(), "<XML>\r\n"
                     "<Body units=words mode=active version=2>\r\n"
                     "<Highlight>\r\n"
                     "<loc pg=0 pos=5 len=1>\r\n"
                     "<loc pg=2 pos=7 len=3>\r\n"
                     "</Highlight>\r\n"
                     "</Body>\r\n"
                     "</XML>\r\n"},
        {CHighlightData(), "<XML>\r\n"
                           "<Body units=words color=#ff00ff mode=active version=2>\r\n"
                           "<Highlight>\r\n"
                           "</Highlight>\r\n"
                           "</Body>\r\n"
                           "</XML>\r\n"},
    };
    for (const Case& c : cases) {
        DString out("old text");
        WriteHighlightData(c.data, out);
        EXPECT_EQ(Text(out), c.expected);

        // What the writer writes, the reader reads back (all but the debug flag).
        CHighlightData back;
        // The flag starts out opposite to the one written, so the read must set it from the body
        // for the check to pass.
        back.unitsAreWords = !c.data.unitsAreWords;
        ASSERT_EQ(ReadHighlightData(back, out.str()), 0);
        EXPECT_EQ(Hits(back), Hits(c.data));
        EXPECT_EQ(back.unitsAreWords, c.data.unitsAreWords);
        EXPECT_STREQ(back.color.str(), c.data.color.str());
    }
    // A colour of blanks counts as no colour and is left out as well.
    CHighlightData blank = SampleData(true);
    blank.color = "  ";
    DString out;
    WriteHighlightData(blank, out);
    EXPECT_EQ(out.find("color"), -1) << out.str();
}

// Each hit becomes a span with pageNumber one above the page, startIndex equal to pos and length
// one below len, plus fixed attributes. The extreme case shows those sums are not kept to 32 bits:
// page 2147483647 gives 2147483648 and len -2147483648 gives -2147483649. With no hits, only the
// root, version and closing lines are written.
TEST(HitDataText, SpanWriterOutput)
{
    CHighlightData extremes;
    HitLocation hit;
    hit.page = 2147483647;
    hit.pos = -2147483647 - 1;
    hit.len = -2147483647 - 1;
    extremes.appendHit(hit);
    struct Case {
        CHighlightData data;
        const char* expected;
    } cases[] = {
        {SampleData(true),
         "<root>\r\n"
         "<version number=\"1.2\"/>\r\n"
         "<HighlightSpan type=\"highlightSpan\" pageNumber=\"1\" startIndex=\"5\" length=\"0\" color=\"16711680\""
         " alpha=\"0.25\" annotationType=\"highlight\"/>\r\n"
         "<HighlightSpan type=\"highlightSpan\" pageNumber=\"3\" startIndex=\"7\" length=\"2\" color=\"16711680\""
         " alpha=\"0.25\" annotationType=\"highlight\"/>\r\n"
         "</root>\r\n"},
        {CHighlightData(), "<root>\r\n<version number=\"1.2\"/>\r\n</root>\r\n"},
        {extremes,
         "<root>\r\n"
         "<version number=\"1.2\"/>\r\n"
         "<HighlightSpan type=\"highlightSpan\" pageNumber=\"2147483648\" startIndex=\"-2147483648\""
         " length=\"-2147483649\" color=\"16711680\" alpha=\"0.25\" annotationType=\"highlight\"/>\r\n"
         "</root>\r\n"},
    };
    for (const Case& c : cases) {
        DString out("old text");
        WriteHighlightSpans(c.data, out);
        EXPECT_EQ(Text(out), c.expected);
    }
}

} // namespace

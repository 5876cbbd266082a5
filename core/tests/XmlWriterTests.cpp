// CXmlWriter: document layout, escaping, CDATA, names, element writers, the block buffer, and
// round trips of awkward values through CXmlReader.
#include "CountingAllocator.h"
#include "DArray.h"
#include "DPagedArray.h"
#include "DString.h"
#include "DStringList.h"
#include "DWStringList.h"
#include "MemoryExceptions.h"
#include "TextHider.h"
#include "XmlReader.h"
#include "XmlWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Tests for CXmlWriter's output. Each test builds a document through the writer's public calls and
// compares the exact text from getDocument: the declaration, the tab-indented lines ending in
// CRLF, escaping and blanking of text, the CDATA form for values that contain line breaks, repair
// of element names, and the block buffer behind the text. Some tests feed the output to CXmlReader
// and check that values read back as written. The helpers Document and Element turn a writer's
// output into std::string so that whole documents or single element bodies can be compared.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

std::string Document(const CXmlWriter& writer)
{
    DString out;
    writer.getDocument(out);
    // The length is passed explicitly, so embedded or non-ASCII bytes reach the comparison
    // unchanged rather than stopping at a terminator.
    return std::string(out.str(), static_cast<size_t>(out.length()));
}

// The body of one element written inside a root 'T', without the declaration and root lines.
std::string Element(void (*write)(CXmlWriter&))
{
    CXmlWriter writer;
    writer.beginElement("T");
    write(writer);
    writer.endElement("T");
    const std::string doc = Document(writer);
    const std::string head = kDeclaration + "<T>";
    // rfind with position 0 is a prefix test: it returns 0 only when the document starts with the
    // declaration and "<T>".
    EXPECT_EQ(doc.rfind(head, 0), 0u) << doc;
    std::string body = doc.substr(head.size());
    const std::string tail = "</T>\r\n";
    EXPECT_GE(body.size(), tail.size());
    // The returned body keeps the leading "\r\n\t" that the writer puts before each child of T,
    // which is why the expected strings below begin with it.
    return body.substr(0, body.size() - tail.size());
}

TEST(XmlWriterLayout, TableWithOneItem)
{
    CXmlWriter writer;
    writer.beginElement("Table");
    writer.beginElement("Item");
    writer.writeElement("Name", "x");
    writer.endElement("Item");
    writer.writeElement("Name", "A&B");
    writer.endElement("Table");
    // Each nesting level adds one tab, every line ends in CRLF, and '&' in a value becomes
    // "&amp;".
    EXPECT_EQ(Document(writer), kDeclaration +
                                    "<Table>\r\n\t<Item>\r\n\t\t<Name>x</Name>\r\n\t</Item>\r\n"
                                    "\t<Name>A&amp;B</Name>\r\n</Table>\r\n");
    EXPECT_STREQ(writer.rootName().str(), "Table");
    // After balanced begin/end calls the level is back to 0, and the root name stays the first
    // element that was opened.
    EXPECT_EQ(writer.level(), 0);
}

TEST(XmlWriterLayout, ResetDropsTheDeclaration)
{
    CXmlWriter writer;
    writer.writeElement("A", "1");
    writer.reset();
    writer.writeElement("B", "2");
    // After reset the output has no declaration, and the first element is preceded by a bare CRLF.
    EXPECT_EQ(Document(writer), "\r\n<B>2</B>\r\n");
    writer.startDocument();
    writer.writeElement("C", "3");
    // startDocument also discards B, so the document holds only the new declaration and C.
    EXPECT_EQ(Document(writer), kDeclaration + "<C>3</C>\r\n");
}

struct TextCase {
    const char* what;
    std::string text;
    bool utf8;
    std::string written; // the element's body between <T> and </T>
};

TEST(XmlWriterText, EscapingCleaningAndCdata)
{
    const std::vector<TextCase> cases = {
        {"markup escaped, quotes not", "a<b>c&\"'", false, "<e>a&lt;b&gt;c&amp;\"'</e>"},
        {"tab as blank", "a\tb", false, "<e>a b</e>"},
        {"ESC and DEL as blanks", "a\x1b" "b\x7f" "c", false, "<e>a b c</e>"},
        {"reference above 127", "caf\xC3\xA9", false, "<e>caf&#233;</e>"},
        {"UTF-8 above 127", "caf\xC3\xA9", true, "<e>caf\xC3\xA9</e>"},
        {"above the BMP", "\xF0\x9F\x98\x80", false, "<e>&#128512;</e>"},
        {"encoded surrogate pair combined", "\xED\xA0\xBD\xED\xB8\x80", false, "<e>&#128512;</e>"},
        {"invalid byte as a blank", "a\xC3(b", false, "<e>a (b</e>"},
        {"lone surrogate as a blank", "a\xED\xA0\xBDz", false, "<e>a z</e>"},
        {"U+0085 kept, U+0080 blank", "\xC2\x85\xC2\x80", false, "<e>&#133; </e>"},
        {"U+FFFE and U+10FFFF blank", "x\xEF\xBF\xBEy\xF4\x8F\xBF\xBFz", false, "<e>x y z</e>"},
        {"line break: CDATA", "a\r\nb<&", false, "\r\n\t<e><![CDATA[\r\na\r\nb<&]]>\r\n\t</e>"},
        {"CDATA holds UTF-8, never references", "caf\xC3\xA9\nx", false,
         "\r\n\t<e><![CDATA[\r\ncaf\xC3\xA9\nx]]>\r\n\t</e>"},
        {"]]> in CDATA split", "a]]>b\nc", false,
         "\r\n\t<e><![CDATA[\r\na]]]]><![CDATA[>b\nc]]>\r\n\t</e>"},
        {"]]> on one line escaped", "a]]>b", false, "<e>a]]&gt;b</e>"},
    };
    for (const TextCase& c : cases) {
        CXmlWriter writer;
        writer.setWriteUtf8(c.utf8);
        writer.beginElement("T");
        writer.writeElement("e", c.text.c_str());
        writer.endElement("T");
        std::string expected = c.written;
        // Single-line cases are given without their layout and are wrapped here, so "<e>a b</e>"
        // becomes "\r\n\t<e>a b</e>\r\n". CDATA cases already start with "\r\n\t" and only get the
        // closing CRLF.
        if (expected.rfind("\r\n", 0) != 0)
            expected = "\r\n\t" + expected + "\r\n";
        else
            expected += "\r\n";
        EXPECT_EQ(Document(writer), kDeclaration + "<T>" + expected + "</T>\r\n") << c.what;
    }
}

// Checked for four writing paths (raw element, raw text with a line break that becomes CDATA,
// plain element, name/value pairs) in both UTF-8 modes: no "&#-" appears and no 0xFF byte
// survives.
TEST(XmlWriterText, InvalidBytesNeverBecomeNegativeReferences)
{
    // Every path writes a byte that starts no UTF-8 sequence as a blank.
    for (bool utf8 : {false, true}) {
        CXmlWriter writer;
        writer.setWriteUtf8(utf8);
        writer.writeRawElement("e", "a\xFF" "b\xC3");
        writer.writeRawElement("f", "a\xFF\nb");
        writer.writeElement("g", "a\xFF" "b\xC3");
        DStringList pairs;
        pairs.append("h");
        pairs.append("a\xFF\xFE" "b");
        writer.writePairs(pairs);
        const std::string doc = Document(writer);
        EXPECT_NE(doc.find("<e>a b </e>"), std::string::npos) << doc;
        EXPECT_NE(doc.find("<![CDATA[\r\na \nb]]>"), std::string::npos) << doc;
        EXPECT_NE(doc.find("<g>a b </g>"), std::string::npos) << doc;
        // The two invalid bytes in the pair value give two blanks, so "a\xFF\xFEb" is written as
        // "a  b".
        EXPECT_NE(doc.find("<h>a  b</h>"), std::string::npos) << doc;
        EXPECT_EQ(doc.find("&#-"), std::string::npos) << doc;
        EXPECT_EQ(doc.find('\xFF'), std::string::npos) << doc;
    }
}

TEST(XmlWriterText, BlankValuesWriteNothing)
{
    CXmlWriter writer;
    writer.writeElement("a", "");
    writer.writeElement("b", " \t\r\n");
    writer.writeElement("c", static_cast<const char*>(nullptr));
    writer.writeElement("d", static_cast<const int*>(nullptr), 0);
    writer.writeElement("e", DArray<int>());
    writer.writeElement("f", DStringList());
    // An empty string, a whitespace-only string, null pointers and empty arrays or lists each
    // write no element at all, so only the declaration remains.
    EXPECT_EQ(Document(writer), kDeclaration);
}

// Invalid characters become '_' and '/' becomes '.'. A leading digit or '-', or a leading "xml" in
// any case, gets a '_' prefix. "xm" and "xmas" stay unchanged because they lack the full "xml".
// Empty and null names become "_". The two-byte é is kept, while the four-byte character becomes
// two underscores.
TEST(XmlWriterNames, ValidForms)
{
    const struct {
        const char* given;
        const char* valid;
    } cases[] = {{"my name", "my_name"}, {"1st", "_1st"},     {"xmlData", "_xmlData"},
                 {"XMLx", "_XMLx"},      {"a/b", "a.b"},      {"ns:tag", "ns_tag"},
                 {"", "_"},              {nullptr, "_"},      {"caf\xC3\xA9", "caf\xC3\xA9"},
                 {"a\xF0\x9F\x98\x80", "a__"}, {"-x", "_-x"}, {"a<b>", "a_b_"},
                 {"xmas", "xmas"},       {"xm", "xm"},        {"xml", "_xml"},
                 {"Xml-data", "_Xml-data"}};
    CXmlWriter writer;
    for (const auto& c : cases)
        EXPECT_STREQ(writer.makeXmlName(c.given), c.valid) << (c.given ? c.given : "null");
}

TEST(XmlWriterElements, NumbersListsAndHiddenValues)
{
    EXPECT_EQ(Element([](CXmlWriter& w) { w.writeElement("n", -42); }), "\r\n\t<n>-42</n>\r\n");
    // A value beyond 32 bits is written in full through the int64 overload.
    EXPECT_EQ(Element([](CXmlWriter& w) { w.writeElement("n", static_cast<int64>(-5000000000LL)); }),
              "\r\n\t<n>-5000000000</n>\r\n");
    EXPECT_EQ(Element([](CXmlWriter& w) {
                  const int v[] = {1, -2};
                  // Array elements are written one by one, each followed by a blank, so the text
                  // ends in "-2 ".
                  w.writeElement("a", v, 2);
              }),
              "\r\n\t<a>1 -2 </a>\r\n");
    EXPECT_EQ(Element([](CXmlWriter& w) {
                  DArray<int> v;
                  v.append(255);
                  v.append(-1);
                  w.writeHexElement("h", v);
                  w.writeElement("d", v);
              }),
              "\r\n\t<h>0xff 0xffffffff </h>\r\n\t<d>255 -1 </d>\r\n");
    EXPECT_EQ(Element([](CXmlWriter& w) {
                  DPagedArray<int> v(4, 2);
                  for (int i = 1; i <= 5; ++i)
                      v.append(i);
                  w.writeElement("p", v);
              }),
              "\r\n\t<p>1 2 3 4 5 </p>\r\n");
    EXPECT_EQ(Element([](CXmlWriter& w) {
                  DStringList list;
                  list.append("a");
                  list.append("b c");
                  w.writeElement("l", list);
                  DWStringList wide;
                  wide.append(L"x y", -1);
                  wide.append(L"z", -1);
                  w.writeElement("w", wide);
              }),
              "\r\n\t<l>a \"b c\"</l>\r\n\t<w>\"x y\" z</w>\r\n");

    CXmlWriter writer;
    DStringList secret;
    secret.append("user");
    secret.append("pass word");
    writer.writeHiddenElement("s", secret);
    CXmlReader reader;
    ASSERT_TRUE(reader.parse(Document(writer).c_str(), nullptr));
    DString value(reader.value(0));
    // The stored hidden value starts with '?', and unhiding it restores the same quoted list text
    // that writeElement would write.
    EXPECT_EQ(value[0], '?');
    LibraryTextHider()->unhide(value);
    EXPECT_STREQ(value.str(), "user \"pass word\"");
}

TEST(XmlWriterElements, PairsFilenamesAndBanner)
{
    EXPECT_EQ(Element([](CXmlWriter& w) {
                  DStringList pairs;
                  for (const char* s : {"a", "1", "b", " ", "c", "caf\xC3\xA9\x1b", "odd"})
                      pairs.append(s);
                  // Seven strings are given but only a and c are written: b's value is blank and
                  // "odd" has no partner. The return value is the list's string count, 7. ESC in
                  // c's value becomes a blank, and é becomes &#233;.
                  EXPECT_EQ(w.writePairs(pairs), 7);
              }),
              "\r\n\t<a>1</a>\r\n\t<c>caf&#233; </c>\r\n");
    EXPECT_EQ(Element([](CXmlWriter& w) {
                  w.writeFilenameElement("f", "C:\\data\\sub\\x.txt");
                  w.fileName() = "C:\\data\\cfg.xml";
                  // Once fileName is set, a path under that file's folder is written relative to
                  // it. Before that, the path is written in full.
                  w.writeFilenameElement("g", "C:\\data\\sub\\x.txt");
              }),
              "\r\n\t<f>C:\\data\\sub\\x.txt</f>\r\n\t<g>sub\\x.txt</g>\r\n");

    CXmlWriter writer;
    writer.reset();
    // Each '-' in the banner text becomes '=', so no "--" ends up inside an XML comment. The empty
    // middle part adds no extra blank.
    writer.writeBanner("Table - v1", "", "x--y");
    const std::string rule = "<!-- " + std::string(75, '=') + " -->";
    std::string message = "Table = v1 x==y";
    message.resize(75, ' ');
    // The rule line and the message line each fill exactly 75 characters between "<!-- " and "
    // -->".
    EXPECT_EQ(Document(writer), "\r\n" + rule + "\r\n<!-- " + message + " -->\r\n" + rule + "\r\n");
    CXmlReader reader;
    writer.writeElement("A", "1");
    EXPECT_TRUE(reader.parse(Document(writer).c_str(), nullptr)) << reader.errorText().str();
    // A document that starts without a declaration but with a banner still parses, and yields one
    // element.
    EXPECT_EQ(reader.count(), 1);
}

TEST(XmlWriterBuffer, FullBlocksAndPendingText)
{
    CXmlWriter writer;
    writer.reset();
    const std::string text(2500, 'x');
    writer.appendText(text.c_str());
    EXPECT_EQ(writer.blockCount(), 2);
    // 2500 bytes leave two full blocks plus 500 pending bytes, so with full blocks kBlockSize is
    // 1000 here.
    EXPECT_EQ(writer.pending().length(), 500);
    EXPECT_EQ(Document(writer), text);

    std::string expected;
    writer.reset();
    for (int i = 0; i < 700; ++i) {
        const std::string piece(static_cast<size_t>(i % 37 + 1), static_cast<char>('a' + i % 26));
        writer.appendText(piece.c_str());
        expected += piece;
        // Pieces of 1 to 37 bytes must move into a new block as soon as pending text would fill
        // one, so pending never reaches kBlockSize.
        ASSERT_LT(writer.pending().length(), CXmlWriter::kBlockSize);
    }
    const std::string large(3333, 'L');
    writer.appendLarge(large.data(), static_cast<int64>(large.size()));
    expected += large;
    EXPECT_EQ(Document(writer), expected);
    // documentLength must count blocks, pending text and the large append together, matching the
    // 700 pieces plus the 3333 bytes.
    EXPECT_EQ(writer.documentLength(), static_cast<int64>(expected.size()));
}

TEST(XmlWriterBuffer, ReleaseTextBufferGivesEveryBlockBack)
{
    CountingAllocator allocator;
    {
        CXmlWriter writer(&allocator);
        const std::string text(25000, 'x');
        writer.beginElement("T");
        writer.appendText(text.c_str());
        ASSERT_GT(writer.blockCount(), 20);
        ASSERT_GT(allocator.outstanding(), 0);

        writer.releaseTextBuffer();
        // releaseTextBuffer returns every block to the writer's allocator and resets the block
        // count, the length and the nesting level.
        EXPECT_EQ(allocator.outstanding(), 0);
        EXPECT_EQ(writer.blockCount(), 0);
        EXPECT_EQ(writer.documentLength(), 0);
        EXPECT_EQ(writer.level(), 0);

        // The writer goes on with new storage.
        writer.startDocument();
        writer.appendText(text.c_str());
        EXPECT_EQ(Document(writer), kDeclaration + text);
    }
    EXPECT_EQ(allocator.outstanding(), 0);
    // foreignReturns stays 0, so every block freed went back to the allocator that supplied it,
    // including blocks taken after the release.
    EXPECT_EQ(allocator.foreignReturns, 0);
}

// An allocator that refuses every request after a number of them.
class RefusingAllocator : public IAllocator {
public:
    explicit RefusingAllocator(int allowed) : allowed_(allowed) {}
    void* allocate(int64 size) override
    {
        // Post-decrement: with allowed 2, the first two calls get memory and the third sees 0 and
        // gets null.
        if (allowed_-- <= 0)
            return nullptr;
        return std::malloc(static_cast<size_t>(size));
    }
    // Blocks come from std::malloc, so they are returned with std::free.
    void deallocate(void* block) override { std::free(block); }

private:
    int allowed_;
};

TEST(XmlWriterBuffer, ArenaFailureThrowsInsteadOfDroppingText)
{
    bool threw = false;
    // Allowance counts 0 to 7 are tried until one throws. Appending 20000 bytes must not succeed
    // on so few allocations, and running out must throw rather than lose text.
    for (int allowed = 0; allowed < 8 && !threw; ++allowed) {
        RefusingAllocator allocator(allowed);
        try {
            CXmlWriter writer(&allocator);
            const std::string text(20000, 'x');
            writer.appendText(text.c_str());
            ADD_FAILURE() << "20000 bytes written with " << allowed << " allocations";
        } catch (const allocator_bad_alloc&) {
            threw = true;
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
}

// Awkward values written by the writer read back by the reader. The reader trims values, so
// the values here have no white space at either end.
TEST(XmlRoundTrip, AwkwardValues)
{
    const std::vector<std::string> values = {
        "plain",
        "quotes \" and ' apostrophes",
        "a & b && c &amp; &#65; &lt;",
        "<tag>not a tag</tag>",
        "]]> alone",
        "x]]>y\nsecond ]]> line\r\nthird",
        "multi\r\nline\nvalue with <markup> & more",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87",
        "caf\xC3\xA9\nsecond line \xF0\x9F\x98\x80",
        "tab\there",
        "?looks hidden",
        std::string(3000, 'z') + "&" + std::string(1500, '<'),
    };
    for (bool utf8 : {false, true}) {
        CXmlWriter writer;
        writer.setWriteUtf8(utf8);
        writer.beginElement("Table");
        for (const std::string& v : values) {
            writer.beginElement("Item");
            writer.writeElement("Value", v.c_str());
            writer.endElement("Item");
        }
        writer.endElement("Table");
        CXmlReader reader;
        // Parsing with "Table" as the expected root, then looking for every Item within the whole
        // document range.
        ASSERT_TRUE(reader.parse(Document(writer).c_str(), "Table")) << reader.errorText().str();
        DArray<int> items;
        int doc[2];
        reader.findAllFields(items, "Item", reader.getDocumentRange(doc));
        ASSERT_EQ(items.count(), static_cast<int>(values.size()));
        for (int i = 0; i < items.count(); ++i) {
            int range[2];
            reader.getElementRange(range, items, i);
            DString value;
            ASSERT_EQ(reader.getField(range, "Value", value), 0);
            std::string expected = values[static_cast<size_t>(i)];
            // Only single-line values have tabs turned into blanks. Multi-line values go through
            // CDATA and keep their tabs.
            if (expected.find_first_of("\r\n") == std::string::npos) {
                for (char& c : expected)
                    c = c == '\t' ? ' ' : c; // single-line text: tabs are written as blanks
            }
            EXPECT_EQ(value.str(), expected) << i << " utf8 " << utf8;
        }
    }
}

// Control bytes, DEL, invalid UTF-8 and a lone surrogate each read back as a single blank.
TEST(XmlRoundTrip, InvalidTextReadsBackClean)
{
    const struct {
        std::string written;
        std::string read;
    } cases[] = {
        {"a\x01" "b\x1b" "c", "a b c"},
        {"bad \xC3( \xFF utf8", "bad  (   utf8"},
        {"lone \xED\xA0\xBD surrogate", "lone   surrogate"},
        {"keep\x7f" "del", "keep del"},
        {"line\x01\nbreak\x0b", "line \nbreak"},
    };
    for (const auto& c : cases) {
        CXmlWriter writer;
        writer.writeElement("v", c.written.c_str());
        CXmlReader reader;
        ASSERT_TRUE(reader.parse(Document(writer).c_str(), nullptr)) << reader.errorText().str();
        EXPECT_EQ(std::string(reader.value(0)), c.read) << c.written;
    }
}

} // namespace

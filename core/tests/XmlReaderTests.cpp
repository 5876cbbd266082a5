// CXmlReader: entries of well-formed documents (our own dialect and other writers' output),
// malformed and cut-off documents, encodings and the field lookups.
#include "DString.h"
#include "DStringList.h"
#include "XmlCharacters.h"
#include "XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One parsed element as the reader lists it. depth is 1 for the root. count is the number of
// entries in its subtree, itself included: a root with three children has 4.
struct Entry {
    std::string name;
    std::string value; // "" for an entry without value
    int depth;
    int count;

    // Lets EXPECT_EQ compare whole entry vectors; operator<< below prints them on failure.
    bool operator==(const Entry& o) const
    {
        return name == o.name && value == o.value && depth == o.depth && count == o.count;
    }
};

std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << e.name << ", \"" << e.value << "\", " << e.depth << ", " << e.count
              << "}";
}

// Reads every entry by index; a null value is stored as "" so it compares with the table.
std::vector<Entry> Entries(const CXmlReader& reader)
{
    std::vector<Entry> out;
    for (int i = 0; i < reader.count(); ++i) {
        const char* v = reader.value(i);
        out.push_back({reader.name(i), v ? v : "", reader.depth(i), reader.entryCount(i)});
    }
    return out;
}

// Passes an explicit byte count so NUL bytes and UTF-16 text reach the reader whole; the string
// overload would stop at the first NUL.
bool ParseBytes(CXmlReader& reader, const std::string& bytes, const char* root)
{
    return reader.parse(bytes.data(), static_cast<int64>(bytes.size()), root);
}

// A null root reads the whole document; otherwise only the first element of that name is listed.
struct EntriesCase {
    const char* what;
    std::string document;
    const char* root;
    std::vector<Entry> entries;
};

// Attributes, comments, processing instructions and CDATA markup never become entries. Values are
// trimmed, text after a child is dropped, and the root name is matched without case ("root" finds
// Root). Elements inside comments or CDATA are not candidates. Undefined entities stay literal
// text only when a document type names an external subset or a parameter entity. Declared entities
// are not expanded.
TEST(XmlReaderEntries, WellFormedDocuments)
{
    const std::vector<EntriesCase> cases = {
        {"children and empty elements", "<Root><A>x</A><B/><C></C></Root>", "Root",
         {{"Root", "", 1, 4}, {"A", "x", 2, 1}, {"B", "", 2, 1}, {"C", "", 2, 1}}},
        {"attributes are read over",
         "<Root a=\"1\" xmlns=\"urn:x\"><Item id='x>y' b=\"/\" >v</Item><E k=\"1\" /></Root>",
         "Root", {{"Root", "", 1, 3}, {"Item", "v", 2, 1}, {"E", "", 2, 1}}},
        {"references", "<A>  a &amp; b &#233; &#x41; &apos;&quot;&lt;&gt;  </A>", nullptr,
         {{"A", "a & b \xC3\xA9 A '\"<>", 1, 1}}},
        {"references with leading zeros and above the BMP",
         "<A>&#0065;&#x00042;&#x1F600;&#128512;</A>", nullptr,
         {{"A", "AB\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, 1}}},
        {"entities a document type may declare outside stay text",
         "<!DOCTYPE A SYSTEM \"a.dtd\"><A b='&nbsp;'>&nbsp;</A>", nullptr,
         {{"A", "&nbsp;", 1, 1}}},
        {"entities declared through a parameter entity stay text",
         "<!DOCTYPE A [<!ENTITY % p SYSTEM \"p.ent\"> %p;]><A>&x;</A>", nullptr,
         {{"A", "&x;", 1, 1}}},
        {"text after a child is not the parent's value", "<A>one<B>two</B>three</A>", nullptr,
         {{"A", "one", 1, 2}, {"B", "two", 2, 1}}},
        {"CDATA is kept as it is", "<A><![CDATA[ <x> & &amp; ]]></A>", nullptr,
         {{"A", "<x> & &amp;", 1, 1}}},
        {"comments and processing instructions",
         "<?xml version='1.0'?><!-- <Z>no</Z> --><A><!-- <B>x</B> -->v<?pi <C>?></A>", nullptr,
         {{"A", "v", 1, 1}}},
        {"root found outside comments",
         "<Doc><!-- <Root><X>1</X></Root> --><Root><Y>2</Y></Root></Doc>", "Root",
         {{"Root", "", 1, 2}, {"Y", "2", 2, 1}}},
        {"root found outside CDATA",
         "<Doc><T><![CDATA[<Root></Root>]]></T><Root a='1'><Z>3</Z></Root></Doc>", "root",
         {{"Root", "", 1, 2}, {"Z", "3", 2, 1}}},
        {"root not present", "<Doc><A>1</A></Doc>", "Root", {}},
        {"root as an empty element", "<Doc><Root/><Root><A>1</A></Root></Doc>", "Root",
         {{"Root", "", 1, 1}}},
        {"document type with an entity is never expanded",
         "<!DOCTYPE r [<!ENTITY e \"boom\"> <!-- ] > -->]><r>&e;</r>", nullptr,
         {{"r", "&e;", 1, 1}}},
        {"blank and line breaks trimmed", "<A>\r\n\t x y \r\n</A>", nullptr,
         {{"A", "x y", 1, 1}}},
        {"a quote inside a processing instruction of the document type",
         "<!DOCTYPE a [<?pi don't?>]><a/>", nullptr, {{"a", "", 1, 1}}},
        {"attributes, comments and processing instructions as XML allows them",
         "<?xml version='1.0'?><a b = '1'\n c=\"]]>\" d='&#x9;' C='2'><!----><?xml-stylesheet x?><?x?>v</a>",
         nullptr, {{"a", "v", 1, 1}}},
        {"long root name reads the whole document", "<A>1</A>", nullptr, {{"A", "1", 1, 1}}},
    };
    for (const EntriesCase& c : cases) {
        CXmlReader reader;
        // The error text is appended so a failing row shows why it failed.
        EXPECT_TRUE(reader.parse(c.document.c_str(), c.root)) << c.what << reader.errorText().str();
        EXPECT_EQ(Entries(reader), c.entries) << c.what;
    }
    CXmlReader reader;
    // A root name of 120 characters is not used as a filter: the whole document is read, as the
    // table's last row notes.
    EXPECT_TRUE(reader.parse("<A>1</A>", std::string(120, 'R').c_str()));
    EXPECT_EQ(reader.count(), 1);
}

// text() keeps only the chosen root's markup, without the declaration or the outer element. An
// absent root still parses successfully, with empty text and no entries.
TEST(XmlReaderEntries, RootFilterKeepsTheRootsText)
{
    CXmlReader reader;
    ASSERT_TRUE(reader.parse("<?xml version=\"1.0\"?>\r\n<Outer><Root><A>1</A></Root></Outer>",
                             "Root"));
    EXPECT_STREQ(reader.text().str(), "<Root><A>1</A></Root>");
    ASSERT_TRUE(reader.parse("<Outer><A>1</A></Outer>", "Root"));
    EXPECT_STREQ(reader.text().str(), "");
    EXPECT_EQ(reader.count(), 0);
}

TEST(XmlReaderEntries, NestingUpToTheLimit)
{
    auto nested = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i)
            s += "<e>";
        s += "v";
        for (int i = 0; i < levels; ++i)
            s += "</e>";
        return s;
    };
    CXmlReader reader;
    // kMaxDepth levels are accepted. The last entry has depth kMaxDepth because the root counts as
    // 1, and it carries the value "v".
    ASSERT_TRUE(reader.parse(nested(CXmlReader::kMaxDepth).c_str(), nullptr));
    EXPECT_EQ(reader.count(), CXmlReader::kMaxDepth);
    EXPECT_EQ(reader.depth(CXmlReader::kMaxDepth - 1), CXmlReader::kMaxDepth);
    EXPECT_STREQ(reader.value(CXmlReader::kMaxDepth - 1), "v");

    // One level more fails, and the entries already read are cleared.
    EXPECT_FALSE(reader.parse(nested(CXmlReader::kMaxDepth + 1).c_str(), nullptr));
    EXPECT_STREQ(reader.errorText().str(),
                 "XML Parsing Error:  Nesting level exceeds maximum allowed at offset  298");
    EXPECT_EQ(reader.count(), 0);
}

struct ErrorCase {
    std::string document;
    const char* error;
};

// Each malformed document must fail with the exact message form "XML Parsing Error:  <reason> at
// offset  <n>" and leave no entries. The offsets point at the offending spot: the '&' of a
// reference ("<A>&#0;" gives 3), the name in a closing tag ("<A>x</B>" gives 6, at B), and the bad
// byte in UTF-8 ("<A>ok\xFF" gives 5). In the entity row, "&e;" is declared and passes, so the
// error falls on "&f;" at 36. PUBLICATION and XSYSTEM contain the keywords only inside names, so
// undefined entities still fail there.
TEST(XmlReaderErrors, MalformedDocumentsFail)
{
    const std::vector<ErrorCase> cases = {
        {"</A>", "XML Parsing Error:  Unbalanced tags at offset  2"},
        {"<A>x</A></B>", "XML Parsing Error:  Unbalanced tags at offset  10"},
        {"<A><B>x</B>", "XML Parsing Error:  Unexpected end of document, element not closed at offset  11"},
        {"<A>x</A", "XML Parsing Error:  Unterminated tag at offset  5"},
        {"<A>x</B>", "XML Parsing Error:  Closing tag does not match the open element at offset  6"},
        {"<A><!-- x</A>", "XML Parsing Error:  Unterminated comment at offset  4"},
        {"<A><?pi x</A>", "XML Parsing Error:  Unterminated processing instruction at offset  4"},
        {"<A><![CDATA[x</A>", "XML Parsing Error:  Unterminated CDATA section at offset  4"},
        {"<A b=\"x>y</A>", "XML Parsing Error:  Unterminated tag at offset  1"},
        {"<A <B>x</B></A>", "XML Parsing Error:  Invalid tag at offset  1"},
        {"< A>x</A>", "XML Parsing Error:  Invalid tag at offset  1"},
        {"<A/ >x", "XML Parsing Error:  Invalid tag at offset  1"},
        {"<A>&#0;</A>", "XML Parsing Error:  Reference to a character XML does not allow at offset  3"},
        {"<A>&#1;</A>", "XML Parsing Error:  Reference to a character XML does not allow at offset  3"},
        {"<A>&#xD800;</A>", "XML Parsing Error:  Reference to a character XML does not allow at offset  3"},
        {"<A>&#x110000;</A>", "XML Parsing Error:  Reference to a character XML does not allow at offset  3"},
        {"<A>&#xDFFF;</A>", "XML Parsing Error:  Reference to a character XML does not allow at offset  3"},
        {"<A>&#xFFFE;</A>", "XML Parsing Error:  Reference to a character XML does not allow at offset  3"},
        {"<A b='&#0;'/>", "XML Parsing Error:  Reference to a character XML does not allow at offset  6"},
        {"<A b='&#1;'/>", "XML Parsing Error:  Reference to a character XML does not allow at offset  6"},
        {"<A b='&#xFFFE;'/>", "XML Parsing Error:  Reference to a character XML does not allow at offset  6"},
        {"<A b='&#xDFFF;'/>", "XML Parsing Error:  Reference to a character XML does not allow at offset  6"},
        {"<A b='&#x110000;'/>", "XML Parsing Error:  Reference to a character XML does not allow at offset  6"},
        {"<A b='1' b='2'/>", "XML Parsing Error:  Duplicate attribute at offset  9"},
        {"<A b=1/>", "XML Parsing Error:  Invalid attribute at offset  3"},
        {"<A b/>", "XML Parsing Error:  Invalid attribute at offset  3"},
        {"<A b='1'c='2'/>", "XML Parsing Error:  Invalid attribute at offset  8"},
        {"<A>a]]>b</A>", "XML Parsing Error:  \"]]>\" outside a CDATA section at offset  4"},
        {"<A><!-- a -- b --></A>", "XML Parsing Error:  \"--\" inside a comment at offset  10"},
        {"<A><!-- a ---></A>", "XML Parsing Error:  \"--\" inside a comment at offset  10"},
        {"<!DOCTYPE a [<!-- a -- b -->]><a/>", "XML Parsing Error:  \"--\" inside a comment at offset  20"},
        {" <?xml version='1.0'?><A/>", "XML Parsing Error:  XML declaration not at the start of the document at offset  2"},
        {"<A><?xml version='1.0'?></A>", "XML Parsing Error:  XML declaration not at the start of the document at offset  4"},
        {"<A><?XML x?></A>", "XML Parsing Error:  Reserved processing instruction target at offset  4"},
        {"<A><? x?></A>", "XML Parsing Error:  Processing instruction without a target at offset  4"},
        {"<!DOCTYPE A><!DOCTYPE A><A/>", "XML Parsing Error:  Second document type declaration at offset  13"},
        {"<A>&#99999999999999999999;</A>", "XML Parsing Error:  Reference to a character XML does not allow at offset  3"},
        {"<?xml version=\"1.0\"?>", "XML Parsing Error:  No element in the document at offset  21"},
        {"", "XML Parsing Error:  No element in the document at offset  0"},
        {" \r\n", "XML Parsing Error:  No element in the document at offset  3"},
        {"hello", "XML Parsing Error:  Text before the root element at offset  0"},
        {"<A>1</A><B>2</B>", "XML Parsing Error:  Second root element at offset  9"},
        {"<A/>\r\n<A/>", "XML Parsing Error:  Second root element at offset  7"},
        {"<A>x</A> y", "XML Parsing Error:  Text after the root element at offset  9"},
        {"<A>x</A>&amp;", "XML Parsing Error:  Text after the root element at offset  8"},
        {"<A>&nbsp;</A>", "XML Parsing Error:  Undefined entity at offset  3"},
        {"<A b='&nbsp;'/>", "XML Parsing Error:  Undefined entity at offset  6"},
        {"<!DOCTYPE PUBLICATION><PUBLICATION>&nbsp;</PUBLICATION>", "XML Parsing Error:  Undefined entity at offset  35"},
        {"<!DOCTYPE XSYSTEM ><XSYSTEM>&nbsp;</XSYSTEM>", "XML Parsing Error:  Undefined entity at offset  28"},
        {"<A/><![CDATA[x]]>", "XML Parsing Error:  Text after the root element at offset  5"},
        {"<![CDATA[x]]><A/>", "XML Parsing Error:  Text before the root element at offset  1"},
        {"<!DOCTYPE A [<!ENTITY e 'x'>]><A>&e;&f;</A>", "XML Parsing Error:  Undefined entity at offset  36"},
        {"<A>&amp b</A>", "XML Parsing Error:  Invalid reference at offset  3"},
        {"<A>a & b</A>", "XML Parsing Error:  Invalid reference at offset  5"},
        {"<A>&#X41;</A>", "XML Parsing Error:  Invalid reference at offset  3"},
        {"<A>&amp</A>", "XML Parsing Error:  Invalid reference at offset  3"},
        {"<A b='a<b'/>", "XML Parsing Error:  Invalid tag at offset  7"},
        {"<A>\xC3</A>", "XML Parsing Error:  Invalid UTF-8 at offset  3"},
        {"<A>\xC0\xAF</A>", "XML Parsing Error:  Invalid UTF-8 at offset  3"},
        {"<A>\xF4\x90\x80\x80</A>", "XML Parsing Error:  Invalid UTF-8 at offset  3"},
        {"<A>ok\xFF</A>", "XML Parsing Error:  Invalid UTF-8 at offset  5"},
        {"<A>\x80</A>", "XML Parsing Error:  Invalid UTF-8 at offset  3"},
        {"<A b='\x80'/>", "XML Parsing Error:  Invalid UTF-8 at offset  6"},
        {"<A>\xED\xA0\x80</A>", "XML Parsing Error:  Character XML does not allow at offset  3"},
        {"<A>\xEF\xBF\xBF</A>", "XML Parsing Error:  Character XML does not allow at offset  3"},
        {"<A>\x01</A>", "XML Parsing Error:  Character XML does not allow at offset  3"},
        {"<A><!ENTITY x \"y\"></A>", "XML Parsing Error:  Unknown markup declaration at offset  4"},
        {"<A><!DOCTYPE A></A>", "XML Parsing Error:  Document type declaration inside the document at offset  4"},
        {"<!DOCTYPE A [ <!ENTITY x \"y\">", "XML Parsing Error:  Unterminated document type declaration at offset  1"},
        {"<?xml version='1.0' encoding='windows-1252'?><A/>",
         "XML Parsing Error:  Unsupported document encoding (only UTF-8, US-ASCII, ISO-8859-1 and "
         "UTF-16 with a byte-order mark are read) at offset  0"},
        {"<?xml version='1.0' encoding='UTF-16'?><A/>",
         "XML Parsing Error:  Unsupported document encoding (only UTF-8, US-ASCII, ISO-8859-1 and "
         "UTF-16 with a byte-order mark are read) at offset  0"},
        {std::string("<\0A\0/\0>\0", 8),
         "XML Parsing Error:  NUL byte in the document (UTF-16 without a byte-order mark is not "
         "read) at offset  1"},
        {std::string("\xFF\xFE\0\0<\0\0\0", 8), "XML Parsing Error:  UTF-32 documents are not read at offset  0"},
        {std::string("\xFF\xFE<\0A\0/", 7), "XML Parsing Error:  UTF-16 text cut off at offset  6"},
        {std::string("\xFF\xFE<\0A\0\x00\xD8/\0>\0", 12),
         "XML Parsing Error:  Unpaired surrogate in UTF-16 text at offset  6"},
        {std::string("\xFF\xFE<\0A\0>\0x\0\0\0y\0<\0/\0A\0>\0", 22),
         "XML Parsing Error:  NUL character in UTF-16 text at offset  10"},
        {std::string("\xFE\xFF\0<\0A\0/\0>\0\0", 12),
         "XML Parsing Error:  NUL character in UTF-16 text at offset  10"},
    };
    for (const ErrorCase& c : cases) {
        CXmlReader reader;
        EXPECT_FALSE(ParseBytes(reader, c.document, nullptr)) << c.document;
        EXPECT_STREQ(reader.errorText().str(), c.error) << c.document;
        EXPECT_EQ(reader.count(), 0) << c.document;
    }
}

TEST(XmlReaderErrors, EveryCutOffPrefixFails)
{
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Table>\r\n\t<Item>\r\n\t\t<Name a=\"1\">"
        "A&amp;B &#233;</Name>\r\n\t\t<Notes><![CDATA[\r\nline 1\r\n]]>\r\n\t\t</Notes>\r\n"
        "\t\t<!-- c -->\r\n\t\t<Empty/>\r\n\t</Item>\r\n</Table>\r\n";
    // The prefixes run up to the end of "</Table>"; the CRLF after it is not needed for success,
    // as the last check shows.
    const size_t rootEnd = document.find("</Table>") + 8;
    CXmlReader reader;
    // The full document gives five entries: Table, Item, Name, Notes and Empty.
    ASSERT_TRUE(ParseBytes(reader, document, "Table")) << reader.errorText().str();
    EXPECT_EQ(reader.count(), 5);
    // Every cut-off prefix must fail and clear the entries left by the previous successful parse.
    for (size_t n = 1; n < rootEnd; ++n) {
        if (document.find_first_not_of(" \r\n\t") >= n)
            continue; // a blank text is empty, not cut off
        EXPECT_FALSE(ParseBytes(reader, document.substr(0, n), "Table")) << n;
        EXPECT_EQ(reader.count(), 0) << n;
    }
    EXPECT_TRUE(ParseBytes(reader, document.substr(0, rootEnd), "Table"));
}

// Null text is read as empty text. A blank text fails with or without a root filter.
TEST(XmlReaderErrors, EmptyTextFails)
{
    CXmlReader reader;
    EXPECT_FALSE(reader.parse(nullptr, nullptr));
    EXPECT_STREQ(reader.errorText().str(), "XML Parsing Error:  No element in the document at offset  0");
    EXPECT_FALSE(reader.parse(" \r\n", "Root"));
    EXPECT_EQ(reader.count(), 0);
}

// Documents written by Python 3's xml.etree.ElementTree (indent, then write) for one tree: a
// root with a namespace declaration and an attribute, a comment naming the root, a processing
// instruction, an item with an attribute, text with quotes, '&' and '<', non-ASCII text and
// empty elements written as "<X />".
const char kEtreeBody[] =
    "<KorvaneVersionInfo xmlns:k=\"urn:korvane\" generated=\"a &gt; b\">\n"
    "  <!-- published <KorvaneVersionInfo> table -->\n"
    "  <?app mode=\"x\"?>\n"
    "  <StartDate>2019/01/31</StartDate>\n"
    "  <Span>0x1A</Span>\n"
    "  <Item id=\"1\">\n"
    "    <Name>Korvane \"Lumivex\" &amp; &lt;Co&gt; it's</Name>\n"
    "    <Code>HL</Code>\n"
    "    <Version>3.2.100</Version>\n"
    "    <FileName>%s</FileName>\n"
    "    <FileSig />\n"
    "  </Item>\n"
    "  <Item />\n"
    "</KorvaneVersionInfo>";

// Puts the file name into the "%s" slot so each encoding can write it its own way: as references,
// raw UTF-8 or a Latin-1 byte.
std::string EtreeDocument(const char* declaration, const char* fileName)
{
    std::string body = kEtreeBody;
    body.replace(body.find("%s"), 2, fileName);
    return std::string(declaration) + body;
}

// Writes the byte-order mark, then pads each byte with a zero, low byte first for little-endian
// ("<" gives "<\0", or "\0<" big-endian). This only holds for ASCII input, which is why the UTF-16
// documents use references for the non-ASCII name.
std::string Utf16(const std::string& ascii, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) {
            out.push_back('\0');
            out.push_back(c);
        } else {
            out.push_back(c);
            out.push_back('\0');
        }
    }
    return out;
}

// All seven encodings must give the same entries, with and without the root filter. The Latin-1
// byte 0xE9 and the reference &#233; both become the UTF-8 bytes C3 A9. The utf-16 declaration is
// accepted here because a byte-order mark is present; without one it is rejected.
TEST(XmlReaderOtherWriters, PythonEtreeDocuments)
{
    const std::string name = "Caf\xC3\xA9 \xF0\x9F\x98\x80.msi";
    // write(encoding='us-ascii'), write(encoding='utf-8', xml_declaration=True),
    // write(encoding='utf-8'), write(encoding='iso-8859-1'), and the us-ascii form in UTF-16.
    const std::vector<std::string> documents = {
        EtreeDocument("", "Caf&#233; &#128512;.msi"),
        EtreeDocument("<?xml version='1.0' encoding='utf-8'?>\n", name.c_str()),
        EtreeDocument("", name.c_str()),
        EtreeDocument("<?xml version='1.0' encoding='iso-8859-1'?>\n", "Caf\xE9 &#128512;.msi"),
        "\xEF\xBB\xBF" + EtreeDocument("", name.c_str()),
        Utf16(EtreeDocument("<?xml version='1.0' encoding='utf-16'?>\n", "Caf&#233; &#128512;.msi"), false),
        Utf16(EtreeDocument("", "Caf&#233; &#128512;.msi"), true),
    };
    // Comments, the processing instruction and attributes give no entries. The root's count of 10
    // is itself plus nine descendants, and the first Item's 6 is itself plus five children.
    const std::vector<Entry> expected = {
        {"KorvaneVersionInfo", "", 1, 10}, {"StartDate", "2019/01/31", 2, 1},
        {"Span", "0x1A", 2, 1},           {"Item", "", 2, 6},
        {"Name", "Korvane \"Lumivex\" & <Co> it's", 3, 1},
        {"Code", "HL", 3, 1},             {"Version", "3.2.100", 3, 1},
        {"FileName", name, 3, 1},         {"FileSig", "", 3, 1},
        {"Item", "", 2, 1},
    };
    for (size_t i = 0; i < documents.size(); ++i) {
        CXmlReader reader;
        ASSERT_TRUE(ParseBytes(reader, documents[i], "KorvaneVersionInfo"))
            << i << reader.errorText().str();
        EXPECT_EQ(Entries(reader), expected) << i;
        ASSERT_TRUE(ParseBytes(reader, documents[i], nullptr)) << i;
        EXPECT_EQ(Entries(reader), expected) << i;
    }
}

// Parsed with root "T", the entries are T 0, Span 1, Item 2, Name 3, Blank 4, Down 5, item 6 and
// Name 7.
class XmlReaderLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(reader.parse("<T><Span>0x1A</Span><Item><Name>a</Name><Blank>  </Blank>"
                                 "<Down>http://x/a \"c:\\my dir\\b\" ./rel/c</Down></Item>"
                                 "<item><Name>b</Name></item></T>",
                                 "T"));
    }
    CXmlReader reader;
};

TEST_F(XmlReaderLookups, RangesAndFields)
{
    int doc[2];
    reader.getDocumentRange(doc);
    EXPECT_EQ(doc[0], 0);
    EXPECT_EQ(doc[1], 8);
    // A failed lookup returns the range's end value: 8 here, and -1 for the empty range {0, -1}
    // below. Names are matched without case, so "NAME" finds entry 3.
    EXPECT_EQ(reader.findField("", doc), 8);
    EXPECT_EQ(reader.findField("NAME", doc), 3);

    DArray<int> items;
    // "Item" also finds "item", so two elements are listed. The second range runs from its own
    // entry 6 to its Name child 7, and an index past the list gives {0, -1}.
    reader.findAllFields(items, "Item", doc);
    ASSERT_EQ(items.count(), 2);
    int second[2];
    reader.getElementRange(second, items, 1);
    EXPECT_EQ(second[0], 6);
    EXPECT_EQ(second[1], 7);
    int none[2];
    reader.getElementRange(none, items, 2);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(none[1], -1);
    EXPECT_EQ(reader.findField("Name", none), -1);
    DString value("kept");
    // A lookup in the empty range fails and leaves the output as it was.
    EXPECT_EQ(reader.getField(none, "Name", value), -1);
    EXPECT_STREQ(value.str(), "kept");
    EXPECT_EQ(reader.getField(second, "name", value), 0);
    EXPECT_STREQ(value.str(), "b");

    int first[2];
    reader.findElementRange(first, "ITEM");
    // Blank's value trims to "". getField succeeds with an empty string, while getFieldText gives
    // nullptr.
    EXPECT_EQ(reader.getField(first, "Blank", value), 0);
    EXPECT_STREQ(value.str(), "");
    EXPECT_EQ(reader.getFieldText(first, "Blank"), nullptr);
    EXPECT_STREQ(reader.getFieldText(first, "Name"), "a");

    int span = 7;
    // "0x1A" is read as hex, so the result is 26. A range without Span returns -1 and leaves the
    // variable unchanged.
    EXPECT_EQ(reader.readSpanField(doc, span), 0);
    EXPECT_EQ(span, 26);
    EXPECT_EQ(reader.readSpanField(second, span), -1);
    EXPECT_EQ(span, 26);

    DStringList values;
    reader.getFieldValues(doc, "name", values);
    ASSERT_EQ(values.count(), 2);
    EXPECT_STREQ(values.item(1), "b");
    DStringList pairs;
    // Pairs alternate name and value, and entries with a blank or no value are skipped. That
    // leaves Name a and Down with its text: four items.
    reader.getNonBlankPairs(first, pairs);
    ASSERT_EQ(pairs.count(), 4);
    EXPECT_STREQ(pairs.item(0), "Name");
    EXPECT_STREQ(pairs.item(2), "Down");

    ElementRange range;
    EXPECT_TRUE(range.isEmpty());
    EXPECT_EQ(reader.findField("Name", range.asArray()), -1);
}

// Without a file name getPathField fails and empties its output, while list fields are split
// unresolved. Blanks separate the paths, and double quotes keep "c:\my dir\b" as one path with the
// quotes removed.
TEST_F(XmlReaderLookups, Paths)
{
    int doc[2];
    reader.getDocumentRange(doc);
    DString path("x");
    EXPECT_EQ(reader.getPathField(doc, "Name", path), -1) << "no file name";
    EXPECT_STREQ(path.str(), "");
    DStringList paths;
    ASSERT_EQ(reader.getPathListField(doc, "Down", paths), 0);
    ASSERT_EQ(paths.count(), 3);
    EXPECT_STREQ(paths.item(2), "./rel/c");

    // Once a file name is set, relative paths resolve against its directory with backslashes
    // ("./rel/c" gives "C:\data\rel\c"). URLs, drive paths and "msg:\a/b" are kept as written. A
    // missing field returns -1 and empties the list.
    reader.setFileName("C:\\data\\cfg.xml");
    EXPECT_EQ(reader.getPathField(doc, "Name", path), 0);
    EXPECT_STREQ(path.str(), "C:\\data\\a");
    ASSERT_EQ(reader.getPathListField(doc, "Down", paths), 0);
    ASSERT_EQ(paths.count(), 3);
    EXPECT_STREQ(paths.item(0), "http://x/a");
    EXPECT_STREQ(paths.item(1), "c:\\my dir\\b");
    EXPECT_STREQ(paths.item(2), "C:\\data\\rel\\c");
    EXPECT_EQ(reader.getPathListField(doc, "Missing", paths), -1);
    EXPECT_EQ(paths.count(), 0);

    DStringList downloads;
    EXPECT_EQ(reader.readDownloadFromField(doc, downloads), -1);
    // The text constructor parses at once. DownloadFrom is split like a path list, so the quoted
    // URL containing a blank stays one item.
    CXmlReader r2("<A><DownloadFrom>http://a/ \"http://b/c d/\"</DownloadFrom>"
                  "<P>./sub/file.txt</P><U>https://h/x/y</U><M>msg:\\a/b</M></A>");
    r2.setFileName("C:\\data\\cfg.xml");
    r2.getDocumentRange(doc);
    ASSERT_EQ(r2.readDownloadFromField(doc, downloads), 0);
    ASSERT_EQ(downloads.count(), 2);
    EXPECT_STREQ(downloads.item(1), "http://b/c d/");
    ASSERT_EQ(r2.getPathField(doc, "P", path), 0);
    EXPECT_STREQ(path.str(), "C:\\data\\sub\\file.txt");
    ASSERT_EQ(r2.getPathField(doc, "U", path), 0);
    EXPECT_STREQ(path.str(), "https://h/x/y");
    ASSERT_EQ(r2.getPathField(doc, "M", path), 0);
    EXPECT_STREQ(path.str(), "msg:\\a/b");
}

// The dump prints the count, one line per entry (a missing value shows as a single blank), then
// the kept text.
TEST(XmlReaderDump, ListsEntriesAndKeptText)
{
    CXmlReader reader("<R><A>x</A></R>");
    DString out;
    reader.dump(out);
    EXPECT_STREQ(out.str(), "Count: 2\r\n"
                            " Field: \"R\" Value: \" \" Nest: 1 Entries: 2\r\n"
                            " Field: \"A\" Value: \"x\" Nest: 2 Entries: 1\r\n"
                            "Original data:\r\n<R><A>x</A></R>\r\n\r\n");
}

// The rows pin the edges of each range. Tab, LF, CR and 0x85 are allowed, while 0x7F to 0x84,
// surrogates, 0xFFFE, 0xFFFF and 0x10FFFF are rejected. IsXmlCharBmp adds the limit of 0xFFFF.
TEST(XmlCharacterRules, WriterCharactersAndFieldNumbers)
{
    const struct {
        uint32 c;
        bool xml;
    } chars[] = {{9, true},        {10, true},      {13, true},       {0, false},
                 {0x1B, false},    {0x20, true},    {0x7E, true},     {0x7F, false},
                 {0x80, false},    {0x85, true},    {0x9F, false},    {0xA0, true},
                 {0xD7FF, true},   {0xD800, false}, {0xDFFF, false},  {0xE000, true},
                 {0xFFFD, true},   {0xFFFE, false}, {0xFFFF, false},  {0x10000, true},
                 {0x10FFFE, true}, {0x10FFFF, false}, {0x110000, false}};
    for (const auto& c : chars) {
        EXPECT_EQ(IsXmlChar(c.c), c.xml) << std::hex << c.c;
        EXPECT_EQ(IsXmlCharBmp(c.c), c.xml && c.c <= 0xFFFF) << std::hex << c.c;
    }
    // Plain 7-bit text allows tab but no other control bytes and no byte of 0x80 or above; null
    // counts as plain.
    EXPECT_TRUE(IsPlain7BitText("plain\ttext"));
    EXPECT_TRUE(IsPlain7BitText(nullptr));
    EXPECT_FALSE(IsPlain7BitText("esc\x1b"));
    EXPECT_FALSE(IsPlain7BitText("caf\xC3\xA9"));
    // "0x" selects hex. The rows expect "0X1A", empty text and null all to give 0.
    EXPECT_EQ(ParseIntField("0x1A"), 26);
    EXPECT_EQ(ParseIntField("0X1A"), 0);
    EXPECT_EQ(ParseIntField("7"), 7);
    EXPECT_EQ(ParseIntField(""), 0);
    EXPECT_EQ(ParseIntField(nullptr), 0);
}

} // namespace

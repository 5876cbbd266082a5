/*
 * Covers the configuration tables' XML item writers and readers, their plain-text parsers,
 * ParseTableInteger, field splitting and the worker count. Each XML test writes one item inside
 * Table/Item through ItemDocument, then parses it through ItemRange. It then runs the matching
 * read function on the Item element's range and compares the fields.
 */
#include "ConfigTables.h"

#include "XmlReader.h"
#include "XmlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

DStringList Lines(const std::vector<const char*>& lines)
{
    DStringList list;
    for (const char* line : lines)
        list.append(line);
    return list;
}

// The list becomes a vector so that EXPECT_EQ can compare it as a whole and print both sides.
std::vector<std::string> Items(const DStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

// Writes one item as the children of an "Item" element, reads the document back and returns the
// reader with range set to that element.
template <typename Write>
std::string ItemDocument(Write write)
{
    CXmlWriter writer;
    writer.startDocument();
    writer.beginElement("Table");
    writer.beginElement("Item");
    write(writer);
    writer.endElement("Item");
    writer.endElement("Table");
    DString text;
    writer.getDocument(text);
    return text.str();
}

void ItemRange(CXmlReader& reader, const std::string& document, int range[2])
{
    // A failing ASSERT here ends only this helper, not the calling test. A range whose start is
    // not after its end means the Item element was found.
    ASSERT_TRUE(reader.parse(document.c_str(), nullptr)) << reader.errorText().str();
    reader.findElementRange(range, "Item");
    ASSERT_LE(range[0], range[1]);
}

} // namespace

TEST(ConfigTableXml, EveryItemKindRoundTrips)
{
    FileTypeItem type;
    type.Name = "Mail store";
    type.TypeId = 285;
    type.Filters.append("*.msg");
    // A filter containing a blank has to come back as one filter.
    type.Filters.append("two words");
    type.Flags = 0x41;
    FileTypeItem typeBack;
    {
        const std::string doc = ItemDocument([&](CXmlWriter& w) { writeFileTypeItem(type, w); });
        CXmlReader reader;
        int range[2];
        ItemRange(reader, doc, range);
        readFileTypeItem(typeBack, reader, range);
    }
    EXPECT_STREQ(typeBack.Name.str(), "Mail store");
    EXPECT_EQ(typeBack.TypeId, 285);
    EXPECT_EQ(Items(typeBack.Filters), (std::vector<std::string> {"*.msg", "two words"}));
    EXPECT_EQ(typeBack.Flags, 0x41);

    FileSplittingRule rule;
    rule.MatchType = 3;
    rule.Name = "Log";
    // The markup characters in the split mark must survive writing and reading unchanged.
    rule.SplitMark = "<<split & go>>";
    rule.Filters.append("*.log");
    FileSplittingRule ruleBack;
    // 99 is set in advance, so the check below proves the read overwrote MatchType.
    ruleBack.MatchType = 99;
    {
        const std::string doc = ItemDocument([&](CXmlWriter& w) { writeSplittingRule(rule, w); });
        // The written text keeps a fixed element order: Name before MatchType, Filters before
        // SplitMark.
        EXPECT_LT(doc.find("<Name>"), doc.find("<MatchType>"));
        EXPECT_LT(doc.find("<Filters>"), doc.find("<SplitMark>"));
        CXmlReader reader;
        int range[2];
        ItemRange(reader, doc, range);
        readSplittingRule(ruleBack, reader, range);
    }
    EXPECT_EQ(ruleBack.MatchType, 3);
    EXPECT_STREQ(ruleBack.Name.str(), "Log");
    EXPECT_STREQ(ruleBack.SplitMark.str(), "<<split & go>>");
    EXPECT_EQ(Items(ruleBack.Filters), (std::vector<std::string> {"*.log"}));

    TextFieldItem field;
    field.Name = "Subject";
    field.Start = "Subject:";
    // The end marker is a backslash followed by n, two characters, and it comes back as written.
    field.End = "\\n";
    field.Filters.append("*.eml");
    field.LinesToScan = 40;
    field.Flags = 8;
    TextFieldItem fieldBack;
    {
        const std::string doc = ItemDocument([&](CXmlWriter& w) { writeTextField(field, w); });
        CXmlReader reader;
        int range[2];
        ItemRange(reader, doc, range);
        readTextField(fieldBack, reader, range);
    }
    EXPECT_STREQ(fieldBack.Name.str(), "Subject");
    EXPECT_STREQ(fieldBack.Start.str(), "Subject:");
    EXPECT_STREQ(fieldBack.End.str(), "\\n");
    EXPECT_EQ(fieldBack.LinesToScan, 40);
    EXPECT_EQ(fieldBack.Flags, 8);
    // Flags 8 sets Switch3 on reading, as the Flags cases below also show.
    EXPECT_TRUE(fieldBack.Switch3);

    ThesaurusItem words;
    words.Name = "car";
    // The synonyms list includes the item's own name and a two-word entry.
    words.Synonyms.append("car");
    words.Synonyms.append("motor car");
    ThesaurusItem wordsBack;
    {
        const std::string doc = ItemDocument([&](CXmlWriter& w) { writeThesaurusItem(words, w); });
        CXmlReader reader;
        int range[2];
        ItemRange(reader, doc, range);
        readThesaurusItem(wordsBack, reader, range);
    }
    EXPECT_STREQ(wordsBack.Name.str(), "car");
    EXPECT_EQ(Items(wordsBack.Synonyms), (std::vector<std::string> {"car", "motor car"}));
}

TEST(ConfigTableXml, BlankFieldsAreNotWrittenAndMissingOnesKeepTheField)
{
    FileSplittingRule rule;
    rule.Name = "Only a name";
    const std::string doc = ItemDocument([&](CXmlWriter& w) { writeSplittingRule(rule, w); });
    // Blank fields write no element at all.
    EXPECT_EQ(doc.find("SplitMark"), std::string::npos);
    EXPECT_EQ(doc.find("Filters"), std::string::npos);

    FileSplittingRule target;
    target.SplitMark = "kept";
    target.Filters.append("emptied");
    CXmlReader reader;
    int range[2];
    ItemRange(reader, doc, range);
    readSplittingRule(target, reader, range);
    // A missing SplitMark element keeps the target's text, but a missing Filters element empties
    // the target's list.
    EXPECT_STREQ(target.SplitMark.str(), "kept");
    EXPECT_EQ(target.Filters.count(), 0);
    EXPECT_STREQ(target.Name.str(), "Only a name");
}

TEST(ConfigTableXml, FlagsGiveTheFourSwitches)
{
    // The switches follow from the Flags text. "0x6" is read as hexadecimal. "0" still sets
    // Switch4, so Switch4 is not a plain bit of Flags.
    struct Case {
        const char* flags;
        bool s1, s2, s3, s4;
    } cases[] = {
        {"0x6", true, true, false, false},
        {"8", false, false, true, true},
        {"2", true, false, false, false},
        {"0", false, false, false, true},
    };
    for (const Case& c : cases) {
        const std::string doc = std::string("<T><Item><Flags>") + c.flags + "</Flags></Item></T>";
        CXmlReader reader;
        int range[2];
        ItemRange(reader, doc, range);
        TextFieldItem item;
        readTextField(item, reader, range);
        EXPECT_EQ(item.Switch1, c.s1) << c.flags;
        EXPECT_EQ(item.Switch2, c.s2) << c.flags;
        EXPECT_EQ(item.Switch3, c.s3) << c.flags;
        EXPECT_EQ(item.Switch4, c.s4) << c.flags;
    }
}

TEST(ConfigTableXml, IntegersAreHexadecimalAfter0xElseDecimal)
{
    struct Case {
        const char* text;
        int32 value;
    } cases[] = {{"0x1F", 31}, {"0xffffffff", -1}, {"42abc", 42}, {"abc", 0}, {"0x", 0}, {"", 0}, {"-7", -7}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseTableInteger(c.text), c.value) << c.text;
}

TEST(ConfigTableText, FieldsKeepEmptyOnesAndQuotesGroup)
{
    TableFields fields;
    // Quotes group "b,c" into one field, empty and blank fields are kept, and the trailing comma
    // adds a sixth, empty field. Index 2 (empty), 4 (blank) and 6 (past the last field, 5) all
    // give -1 from TableFieldAsInt.
    SplitTableFields("a,'b,c',,d, ,", ",", '\'', fields);
    std::vector<std::string> texts;
    for (const DString& field : fields)
        texts.push_back(field.str());
    EXPECT_EQ(texts, (std::vector<std::string> {"a", "b,c", "", "d", " ", ""}));
    EXPECT_EQ(TableFieldAsInt(fields, 2), -1);
    EXPECT_EQ(TableFieldAsInt(fields, 4), -1);
    EXPECT_EQ(TableFieldAsInt(fields, 6), -1);

    // An empty field is an empty text in the item, a blank one keeps its blank.
    CFileSplittingRules rules;
    // An empty field stays an empty text and a blank field keeps its blank; neither line is
    // dropped.
    ASSERT_EQ(rules.parseLines(Lines({"Korvane File Splitting Rules", ",,*.txt,1", " , ,*.txt,1"})), 0);
    ASSERT_EQ(rules.count(), 2);
    EXPECT_STREQ(rules.at(0)->Name.str(), "");
    EXPECT_STREQ(rules.at(0)->SplitMark.str(), "");
    EXPECT_STREQ(rules.at(1)->Name.str(), " ");
    CTextFieldTable textFields;
    ASSERT_EQ(textFields.parseLines(Lines({"Korvane Text Field Table", "Name,,,3,,"})), 0);
    ASSERT_EQ(textFields.count(), 1);
    EXPECT_STREQ(textFields.at(0)->Start.str(), "");
    // An empty Flags field is read as -1.
    EXPECT_EQ(textFields.at(0)->Flags, -1);
}

TEST(ConfigTableText, SplittingRules)
{
    CFileSplittingRules rules;
    // The header matches ignoring case and surrounding blanks. A line of three fields is skipped,
    // and so is the empty line. The single-quoted filter field holds two filters, the second in
    // double quotes. A blank MatchType field gives -1.
    ASSERT_EQ(rules.parseLines(Lines({"  korvane file splitting rules ", "only,three,fields", "Mail,From ,'*.mbx,\"*.mail box\"',2",
                                      "", "Blank,mark,*.txt, "})),
              0);
    ASSERT_EQ(rules.count(), 2);
    EXPECT_STREQ(rules.at(0)->Name.str(), "Mail");
    EXPECT_STREQ(rules.at(0)->SplitMark.str(), "From ");
    EXPECT_EQ(Items(rules.at(0)->Filters), (std::vector<std::string> {"*.mbx", "*.mail box"}));
    EXPECT_EQ(rules.at(0)->MatchType, 2);
    EXPECT_EQ(rules.at(1)->MatchType, -1);

    // A wrong header returns -1 and empties the table. So does an empty list of lines.
    EXPECT_EQ(rules.parseLines(Lines({"Some other file", "a,b,c,1"})), -1);
    EXPECT_EQ(rules.count(), 0);
    EXPECT_EQ(rules.parseLines(DStringList()), -1);
}

TEST(ConfigTableText, TextFields)
{
    CTextFieldTable fields;
    // Fields are trimmed, and filters split on both ';' and blanks. The two-field line is dropped.
    ASSERT_EQ(fields.parseLines(Lines({"KORVANE TEXT FIELD TABLE", " Subject , Subject: , end ,12,a;b c,6", "short,line"})), 0);
    ASSERT_EQ(fields.count(), 1);
    const TextFieldItem& item = *fields.at(0);
    EXPECT_STREQ(item.Name.str(), "Subject");
    EXPECT_STREQ(item.Start.str(), "Subject:");
    EXPECT_STREQ(item.End.str(), "end");
    EXPECT_EQ(item.LinesToScan, 12);
    EXPECT_EQ(Items(item.Filters), (std::vector<std::string> {"a", "b", "c"}));
    EXPECT_EQ(item.Flags, 6);
    // The text parser sets no switches from Flags 6, whereas the XML read of "0x6" sets Switch1
    // and Switch2.
    EXPECT_FALSE(item.Switch1 || item.Switch2 || item.Switch3 || item.Switch4);
}

TEST(ConfigTableText, Thesaurus)
{
    CUserThesaurus thesaurus;
    // A blank line directly after the header ends the table, so "car auto" is never read, yet the
    // parse still returns 0.
    EXPECT_EQ(thesaurus.parseLines(Lines({"Korvane User Thesaurus", "", "car auto"})), 0);
    EXPECT_EQ(thesaurus.count(), 0);

    // Each line's first word is both the item's name and its first synonym. A later line whose
    // first word repeats ignoring case gets "#1", "#2" and so on. The blank line ends reading, so
    // the last line adds nothing.
    ASSERT_EQ(thesaurus.parseLines(Lines({" Korvane User Thesaurus ", "Word one \"two words\"", "WORD three", "word four",
                                          "  ", "after the blank line"})),
              0);
    ASSERT_EQ(thesaurus.count(), 3);
    EXPECT_STREQ(thesaurus.at(0)->Name.str(), "Word");
    EXPECT_EQ(Items(thesaurus.at(0)->Synonyms), (std::vector<std::string> {"Word", "one", "two words"}));
    EXPECT_STREQ(thesaurus.at(1)->Name.str(), "WORD#1");
    EXPECT_STREQ(thesaurus.at(2)->Name.str(), "word#2");

    // The all-lower-case header is rejected here, unlike the splitting rules' header, and the
    // table is left empty.
    EXPECT_EQ(thesaurus.parseLines(Lines({"korvane user thesaurus", "a b"})), -1);
    EXPECT_EQ(thesaurus.count(), 0);
}

TEST(ConfigTableText, Macros)
{
    CMacroTable macros;
    MacroItem earlier;
    earlier.Name = "kept";
    macros.add(earlier);
    // Text without the header, and blank text, both return -1. In both cases the earlier macro
    // stays.
    EXPECT_EQ(macros.parseText(DString("Some other text\nName = x\nExp = y\n")), -1);
    EXPECT_EQ(macros.parseText(DString("   ")), -1);
    EXPECT_EQ(macros.count(), 1);

    // A successful parse appends after the kept macro, giving kept, first, spread. A name may span
    // lines and keeps the line break. Trailing blanks are trimmed from names and expansions, and
    // the final Name with no Exp makes no macro.
    ASSERT_EQ(macros.parseText(DString("KORVANE MACROS\r\nName = first\r\nExp = a and b \r\n"
                                       "Name = spread\nover lines \nExp = c\nName = lonely")),
              0);
    ASSERT_EQ(macros.count(), 3);
    EXPECT_STREQ(macros.at(1)->Name.str(), "first");
    EXPECT_STREQ(macros.at(1)->Expansion.str(), "a and b");
    EXPECT_STREQ(macros.at(2)->Name.str(), "spread\nover lines");
    EXPECT_STREQ(macros.at(2)->Expansion.str(), "c");
}

// Each byte of the file lands in at most one name or expansion, so reading stays linear: a name
// ends where the next "Name = " begins, and the markers inside an expansion's line start nothing.
TEST(ConfigTableText, MacroNamesAndExpansionsNeverShareText)
{
    const struct {
        const char* text;
        std::vector<std::string> macros; // name, expansion, ...
    } rows[] = {
        {"Korvane Macros\nName = a\nName = b\nName = c\nExp = x\n", {"c", "x"}},
        {"Korvane Macros\nName = a Exp = 1 Name = b Exp = 2\nName = c\nExp = 3", {"a", "1 Name = b Exp = 2", "c", "3"}},
        {"Korvane Macros\nName = a\nExp = \nName = \nExp = z", {"a", "", "", "z"}},
    };
    for (const auto& row : rows) {
        CMacroTable macros;
        ASSERT_EQ(macros.parseText(DString(row.text)), 0) << row.text;
        std::vector<std::string> found;
        for (int i = 0; i < macros.count(); ++i) {
            found.push_back(macros.at(i)->Name.str());
            found.push_back(macros.at(i)->Expansion.str());
        }
        EXPECT_EQ(found, row.macros) << row.text;
    }

    // 2,000 names before one expansion: one macro, not 2,000 names of up to 20 KB each.
    std::string text = "Korvane Macros\n";
    // 2,000 Names before one Exp still give a single macro, named after the last Name.
    for (int i = 0; i < 2000; ++i)
        text += "Name = n" + std::to_string(i) + "\n";
    text += "Exp = e\n";
    CMacroTable macros;
    ASSERT_EQ(macros.parseText(DString(text.c_str())), 0);
    ASSERT_EQ(macros.count(), 1);
    EXPECT_STREQ(macros.at(0)->Name.str(), "n1999");
}

TEST(ConfigTableText, MappingsKeepWholeNames)
{
    struct Case {
        const char* line;
        int32 number;
        const char* from;
        const char* to;
    } cases[] = {
        {"5+alpha -> beta", 5, "alpha", "beta"},
        {"0+alpha -> beta", 0, "0+alpha", "beta"},
        {"alpha->beta", 0, "alpha", "beta"},
        {"a + b -> c", 0, "a + b", "c"},
    };
    for (const Case& c : cases) {
        CMappingTable table;
        ASSERT_EQ(table.parseLines(Lines({c.line})), 0) << c.line;
        ASSERT_EQ(table.count(), 1);
        EXPECT_EQ(table.at(0)->Number, c.number) << c.line;
        EXPECT_STREQ(table.at(0)->From.str(), c.from) << c.line;
        EXPECT_STREQ(table.at(0)->To.str(), c.to) << c.line;
    }

    CMappingTable table;
    // The "*" line and the line without an arrow are skipped. "-----" ends the table, so "after ->
    // end" is never read.
    EXPECT_EQ(table.parseLines(Lines({"* comment -> x", "no arrow", "x -> y", "-----", "after -> end"})), 0);
    ASSERT_EQ(table.count(), 1);
    EXPECT_STREQ(table.at(0)->From.str(), "x");
    // A text that yields no mapping returns -1.
    EXPECT_EQ(table.parseLines(Lines({"nothing here"})), -1);
}

TEST(ConfigTableText, TablesStartEmptyAfterAFailedRead)
{
    CMappingTable table;
    ASSERT_EQ(table.parseLines(Lines({"a -> b", "c -> d"})), 0);
    // A parse that returns -1 also drops the mappings of the earlier successful parse. at() past
    // the end gives nullptr.
    EXPECT_EQ(table.parseLines(Lines({"-----"})), -1);
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.at(0), nullptr);
}

TEST(WorkerCount, TwoThirdsOfTheProcessorsLimitedByMemory)
{
    struct Case {
        int processors;
        int64 memoryGiB;
        int workers;
    } cases[] = {{12, 64, 8}, {12, 16, 4}, {1, 64, 1}, {8, 2, 1}, {0, 0, 1}, {3, 8, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(WorkerCountFor(c.processors, c.memoryGiB), c.workers) << c.processors << " " << c.memoryGiB;
    EXPECT_GE(DefaultWorkerCount(), 1);
}

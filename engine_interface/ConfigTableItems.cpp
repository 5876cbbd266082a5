/*
 * Reads and writes configuration table items as the child elements of one XML element. Each read
 * function fetches its named fields within the given element range through ReadText, ReadInteger
 * and ReadList. Each write function emits one element per field. Integers are parsed by
 * ParseTableInteger, and readTextField refreshes the switch flags from Flags once every field has
 * been read.
 */
#include "ConfigTableItems.h"

#include "NumberFormat.h"
#include "TextCompare.h"
#include "XmlReader.h"
#include "XmlWriter.h"

namespace {

void ReadText(CXmlReader& reader, const int range[2], const char* name, DString& field)
{
    reader.getField(range, name, field);
}

// A missing element (getField not 0) leaves field unchanged.
void ReadInteger(CXmlReader& reader, const int range[2], const char* name, int32& field)
{
    DString value;
    if (reader.getField(range, name, value) == 0)
        field = ParseTableInteger(value.str());
}

// The list is cleared first, so a missing element leaves it empty rather than unchanged.
void ReadList(CXmlReader& reader, const int range[2], const char* name, DStringList& field)
{
    field.clear();
    DString value;
    if (reader.getField(range, name, value) == 0)
        field.appendQuotedTokens(value.str(), " \t\r\n", '"', false);
}

} // namespace

// A null text gives 0, and text starting with "0x" or "0X" is parsed as hexadecimal from the third
// character on.
int32 ParseTableInteger(const char* text)
{
    if (!text)
        return 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseHex(text + 2);
    return DString(text).toInt();
}

// For example, Flags 6 sets Switch1 and Switch2 and clears Switch4, while Flags 8 sets Switch3 and
// Switch4.
void TextFieldItem::deriveSwitches()
{
    Switch1 = (Flags & 2) != 0;
    Switch2 = (Flags & 4) != 0;
    Switch3 = (Flags & 8) != 0;
    Switch4 = (Flags & 6) == 0;
}

void readFileTypeItem(FileTypeItem& item, CXmlReader& reader, const int range[2])
{
    ReadText(reader, range, "Name", item.Name);
    ReadInteger(reader, range, "TypeId", item.TypeId);
    ReadList(reader, range, "Filters", item.Filters);
    ReadInteger(reader, range, "Flags", item.Flags);
}

void readSplittingRule(FileSplittingRule& item, CXmlReader& reader, const int range[2])
{
    ReadInteger(reader, range, "MatchType", item.MatchType);
    ReadText(reader, range, "Name", item.Name);
    ReadText(reader, range, "SplitMark", item.SplitMark);
    ReadList(reader, range, "Filters", item.Filters);
}

void readTextField(TextFieldItem& item, CXmlReader& reader, const int range[2])
{
    ReadText(reader, range, "Name", item.Name);
    ReadText(reader, range, "Start", item.Start);
    ReadText(reader, range, "End", item.End);
    ReadList(reader, range, "Filters", item.Filters);
    ReadInteger(reader, range, "LinesToScan", item.LinesToScan);
    ReadInteger(reader, range, "Flags", item.Flags);
    // The switches are derived last so they match the Flags just read; when the Flags element is
    // missing, they follow the earlier value.
    item.deriveSwitches();
}

void readThesaurusItem(ThesaurusItem& item, CXmlReader& reader, const int range[2])
{
    ReadText(reader, range, "Name", item.Name);
    ReadList(reader, range, "Synonyms", item.Synonyms);
}

void writeFileTypeItem(const FileTypeItem& item, CXmlWriter& writer)
{
    writer.writeElement("Name", item.Name.str());
    writer.writeElement("TypeId", item.TypeId);
    writer.writeElement("Filters", item.Filters);
    writer.writeElement("Flags", item.Flags);
}

void writeSplittingRule(const FileSplittingRule& item, CXmlWriter& writer)
{
    writer.writeElement("Name", item.Name.str());
    writer.writeElement("MatchType", item.MatchType);
    writer.writeElement("Filters", item.Filters);
    writer.writeElement("SplitMark", item.SplitMark.str());
}

void writeTextField(const TextFieldItem& item, CXmlWriter& writer)
{
    writer.writeElement("Name", item.Name.str());
    writer.writeElement("Start", item.Start.str());
    writer.writeElement("End", item.End.str());
    writer.writeElement("Filters", item.Filters);
    writer.writeElement("LinesToScan", item.LinesToScan);
    writer.writeElement("Flags", item.Flags);
}

void writeThesaurusItem(const ThesaurusItem& item, CXmlWriter& writer)
{
    writer.writeElement("Name", item.Name.str());
    writer.writeElement("Synonyms", item.Synonyms);
}

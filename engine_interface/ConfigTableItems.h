#pragma once
// The item records of the engine's configuration tables (file types, file splitting rules, text
// fields, the user thesaurus, search macros and text mappings), and the readers and writers of
// one item as the child elements of an XML element.
//
// XML integers are written in decimal and read as hexadecimal after "0x", else as decimal (0
// when there are no digits). Lists are written joined by blanks (items with a blank quoted) and
// read split on blank, tab, CR and LF with double quotes grouping. A blank text or list is not
// written. A missing element leaves its field as it was; lists are emptied first.

#include "DString.h"
#include "DStringList.h"
#include "Types.h"

class CXmlReader;
class CXmlWriter;

struct FileTypeItem {
    DString Name;
    int32 TypeId = 0;
    DStringList Filters;
    int32 Flags = 0;
};

struct FileSplittingRule {
    int32 MatchType = 1;
    DString Name;
    DString SplitMark;
    DStringList Filters;
};

struct TextFieldItem {
    DStringFixedBuffer<80> Name;
    DStringFixedBuffer<80> Start;
    DStringFixedBuffer<80> End;
    DStringList Filters;
    int32 LinesToScan = 0;
    int32 Flags = 0;
    // Derived from Flags when read from XML: bit value 2, bit value 4, bit value 8, and
    // neither 2 nor 4.
    bool Switch1 = false;
    bool Switch2 = false;
    bool Switch3 = false;
    bool Switch4 = false;

    void deriveSwitches();
};

struct ThesaurusItem {
    DString Name;
    DStringList Synonyms;
};

struct MacroItem {
    DString Name;
    DString Expansion;
};

struct MappingItem {
    DString From;
    DString To;
    int32 Number = 0;
};

// An integer element's value: "0x" and hexadecimal digits, else leading decimal digits; 0 when
// there are none.
int32 ParseTableInteger(const char* text);

void readFileTypeItem(FileTypeItem& item, CXmlReader& reader, const int range[2]);
void readSplittingRule(FileSplittingRule& item, CXmlReader& reader, const int range[2]);
void readTextField(TextFieldItem& item, CXmlReader& reader, const int range[2]);
void readThesaurusItem(ThesaurusItem& item, CXmlReader& reader, const int range[2]);

void writeFileTypeItem(const FileTypeItem& item, CXmlWriter& writer);
void writeSplittingRule(const FileSplittingRule& item, CXmlWriter& writer);
void writeTextField(const TextFieldItem& item, CXmlWriter& writer);
void writeThesaurusItem(const ThesaurusItem& item, CXmlWriter& writer);

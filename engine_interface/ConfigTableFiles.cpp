// The configuration tables' plain-text files.
#include "ConfigTables.h"

namespace {

// The table's parseLines on the file's lines (blank lines kept); -1 with the table emptied when
// the file cannot be read.
template <typename Table>
int ReadLinesInto(Table& table, const char* filename)
{
    DStringList lines;
    if (lines.loadFromFile(filename, true) != 0) {
        table.clear();
        return -1;
    }
    return table.parseLines(lines);
}

} // namespace

int CFileSplittingRules::readText(const char* filename)
{
    return ReadLinesInto(*this, filename);
}

int CTextFieldTable::readText(const char* filename)
{
    return ReadLinesInto(*this, filename);
}

int CUserThesaurus::readText(const char* filename)
{
    return ReadLinesInto(*this, filename);
}

int CMacroTable::readText(const char* filename)
{
    DString text;
    if (text.loadFromFile(filename, 0) != 0)
        return -1;
    return parseText(text);
}

int CMappingTable::readText(const char* filename)
{
    return ReadLinesInto(*this, filename);
}

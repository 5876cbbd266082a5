// The configuration tables' plain-text files.
#include "ConfigTables.h"

int CFileSplittingRules::readText(const char* filename)
{
    DStringList lines;
    if (lines.loadFromFile(filename, true) != 0) {
        clear();
        return -1;
    }
    return parseLines(lines);
}

int CTextFieldTable::readText(const char* filename)
{
    DStringList lines;
    if (lines.loadFromFile(filename, true) != 0) {
        clear();
        return -1;
    }
    return parseLines(lines);
}

int CUserThesaurus::readText(const char* filename)
{
    DStringList lines;
    if (lines.loadFromFile(filename, true) != 0) {
        clear();
        return -1;
    }
    return parseLines(lines);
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
    DStringList lines;
    if (lines.loadFromFile(filename, true) != 0) {
        clear();
        return -1;
    }
    return parseLines(lines);
}

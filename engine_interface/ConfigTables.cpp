#include "ConfigTables.h"

#include "TextCompare.h"

#include <cstdlib>
#include <cstring>
#include <thread>

const char CFileSplittingRules::kHeader[] = "Korvane File Splitting Rules";
const char CTextFieldTable::kHeader[] = "Korvane Text Field Table";
const char CUserThesaurus::kHeader[] = "Korvane User Thesaurus";
const char CMacroTable::kHeader[] = "Korvane Macros";

namespace {

bool IsTrimmedNoCase(const char* line, const char* header)
{
    DString trimmed(line);
    trimmed.trim();
    return CompareNoCase(trimmed.str(), header) == 0;
}

void TrimmedItem(const DStringList& fields, int index, DString& out)
{
    out = fields.item(index);
    out.trim();
}

// The text after marker's first occurrence at or after from, up to its end; -1 when absent.
int64 FindAfter(const DString& text, const char* marker, int64 from)
{
    const int64 at = text.find(marker, from);
    return at < 0 ? -1 : at + static_cast<int64>(std::strlen(marker));
}

} // namespace

void SplitTableFields(const char* line, const char* delimiters, char quote, DStringList& fields)
{
    fields.clear();
    if (!line)
        return;
    DString field;
    bool quoted = false;
    for (const char* p = line;; ++p) {
        const char c = *p;
        if (c == quote && quote != 0) {
            quoted = !quoted;
            continue;
        }
        if (c == 0 || (!quoted && std::strchr(delimiters, c) != nullptr)) {
            fields.append(field.str(), static_cast<ptrdiff_t>(field.length()));
            field.clear();
            if (c == 0)
                return;
            continue;
        }
        field.append(c);
    }
}

int CFileSplittingRules::parseLines(const DStringList& lines)
{
    clear();
    if (lines.count() == 0 || !IsTrimmedNoCase(lines.item(0), kHeader))
        return -1;
    DStringList fields;
    for (int i = 1; i < lines.count(); ++i) {
        if (IsBlank(lines.item(i)))
            continue;
        SplitTableFields(lines.item(i), ",", '\'', fields);
        if (fields.count() < 4)
            continue;
        FileSplittingRule rule;
        rule.Name = fields.item(0);
        rule.SplitMark = fields.item(1);
        rule.Filters.appendQuotedTokens(fields.item(2), ",", '"', false);
        rule.MatchType = fields.itemAsInt(3);
        add(rule);
    }
    return 0;
}

int CTextFieldTable::parseLines(const DStringList& lines)
{
    clear();
    if (lines.count() == 0 || CompareNoCase(lines.item(0), kHeader) != 0)
        return -1;
    DStringList fields;
    for (int i = 1; i < lines.count(); ++i) {
        if (IsBlank(lines.item(i)))
            continue;
        SplitTableFields(lines.item(i), ",", '\'', fields);
        if (fields.count() < 6)
            continue;
        TextFieldItem item;
        TrimmedItem(fields, 0, item.Name);
        TrimmedItem(fields, 1, item.Start);
        TrimmedItem(fields, 2, item.End);
        item.LinesToScan = fields.itemAsInt(3);
        item.Filters.appendQuotedTokens(fields.item(4), ";, ", '"', false);
        item.Flags = fields.itemAsInt(5);
        add(item);
    }
    return 0;
}

int CUserThesaurus::findName(const char* name) const
{
    for (int i = 0; i < count(); ++i) {
        if (CompareNoCase(items_[i].Name.str(), name) == 0)
            return i;
    }
    return -1;
}

int CUserThesaurus::parseLines(const DStringList& lines)
{
    clear();
    if (lines.count() == 0)
        return -1;
    DString header(lines.item(0));
    header.trim();
    if (std::strcmp(header.str(), kHeader) != 0)
        return -1;
    int duplicates = 0;
    for (int i = 1; i < lines.count(); ++i) {
        if (IsBlank(lines.item(i)))
            break;
        ThesaurusItem item;
        item.Synonyms.appendQuotedTokens(lines.item(i), " \r\n\t", '"', false);
        if (item.Synonyms.count() == 0)
            continue;
        item.Name = item.Synonyms.item(0);
        if (findName(item.Name.str()) >= 0)
            item.Name << '#' << ++duplicates;
        add(item);
    }
    return 0;
}

int CMacroTable::parseText(const DString& text)
{
    const int64 headerLength = static_cast<int64>(std::strlen(kHeader));
    if (text.isBlank() || text.length() < headerLength || !EqualNoCase(text.str(), kHeader, headerLength))
        return -1;
    for (int64 nameAt = text.find("Name = "); nameAt >= 0; nameAt = text.find("Name = ", nameAt + 1)) {
        const int64 nameStart = nameAt + 7;
        const int64 expMarker = text.find("Exp = ", nameStart);
        if (expMarker < 0)
            continue;
        const int64 expStart = FindAfter(text, "Exp = ", nameStart);
        int64 expEnd = text.find("\n", expStart);
        if (expEnd < 0)
            expEnd = text.length();
        MacroItem item;
        item.Name.assignText(text.str() + nameStart, expMarker - nameStart);
        item.Name.trim();
        item.Expansion.assignText(text.str() + expStart, expEnd - expStart);
        item.Expansion.trim();
        add(item);
    }
    return 0;
}

int CMappingTable::parseLines(const DStringList& lines)
{
    clear();
    for (int i = 0; i < lines.count(); ++i) {
        const char* line = lines.item(i);
        if (line[0] == '*')
            continue;
        if (std::strstr(line, "-----"))
            break;
        MappingItem item;
        const char* plus = std::strchr(line, '+');
        const int number = plus ? std::atoi(line) : 0;
        const char* text = line;
        if (number != 0) {
            item.Number = number;
            text = plus + 1;
        }
        const char* arrow = std::strstr(text, "->");
        if (!arrow)
            continue;
        // The whole text before the arrow is the name, so "alpha->beta" keeps "alpha".
        item.From.assignText(text, arrow - text);
        item.From.trim();
        item.To = arrow + 2;
        item.To.trim();
        add(item);
    }
    return count() == 0 ? -1 : 0;
}

int WorkerCountFor(int processors, int64 memoryGiB)
{
    int64 workers = static_cast<int64>(processors) * 2 / 3;
    if (memoryGiB / 4 < workers)
        workers = memoryGiB / 4;
    return workers <= 0 ? 1 : static_cast<int>(workers);
}

int DefaultWorkerCount()
{
    return WorkerCountFor(static_cast<int>(std::thread::hardware_concurrency()), InstalledMemoryGiB());
}

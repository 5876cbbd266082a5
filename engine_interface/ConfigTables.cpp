/*
 * Reads the engine's plain-text configuration tables into their item tables and works out a
 * default worker count from processors and memory. Each line-based parser checks the first line
 * against its class's header. It then splits every further line with SplitTableFields and reads
 * the fields as text or through TableFieldAsInt. The macro table instead scans the whole text for
 * name and expansion markers. All parsers but the macro one empty their table before reading, so a
 * failed parse leaves it empty.
 */
#include "ConfigTables.h"

#include "TextCompare.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

// Each table file must open with its class's header line, and the parsers below compare against
// these texts.
const char CFileSplittingRules::kHeader[] = "Korvane File Splitting Rules";
const char CTextFieldTable::kHeader[] = "Korvane Text Field Table";
const char CUserThesaurus::kHeader[] = "Korvane User Thesaurus";
const char CMacroTable::kHeader[] = "Korvane Macros";

namespace {

// Lets a header line carry leading or trailing blanks before it is compared.
bool IsTrimmedNoCase(const char* line, const char* header)
{
    DString trimmed(line);
    trimmed.trim();
    return CompareNoCase(trimmed.str(), header) == 0;
}

// The index is not checked here, so callers must keep it below fields.size().
void TrimmedField(const TableFields& fields, size_t index, DString& out)
{
    out = fields[index];
    out.trim();
}

} // namespace

void SplitTableFields(const char* line, const char* delimiters, char quote, TableFields& fields)
{
    fields.clear();
    // A null line gives no fields at all, while an empty line gives one empty field.
    if (!line)
        return;
    fields.emplace_back();
    // While quoted, delimiters count as text; each quote character flips the state and is dropped,
    // so "a,'b,c',,d" split at ',' with quote '\'' gives "a", "b,c", "" and "d". A quote of 0
    // turns grouping off.
    bool quoted = false;
    for (const char* p = line; *p; ++p) {
        const char c = *p;
        if (c == quote && quote != 0)
            quoted = !quoted;
        else if (!quoted && std::strchr(delimiters, c) != nullptr)
            fields.emplace_back();
        else
            fields.back().append(c);
    }
}

int32 TableFieldAsInt(const TableFields& fields, size_t index)
{
    // Example: for fields "x", "" and "12", index 1 (blank) gives -1, index 2 gives 12 and index 3
    // (missing) gives -1.
    return index >= fields.size() || fields[index].isBlank() ? -1 : fields[index].toInt();
}

int CFileSplittingRules::parseLines(const DStringList& lines)
{
    clear();
    // Unlike the text-field table, blanks around the header line are allowed here.
    if (lines.count() == 0 || !IsTrimmedNoCase(lines.item(0), kHeader))
        return -1;
    TableFields fields;
    // Lines with fewer than four fields are skipped and extra fields are ignored; name and split
    // mark are kept untrimmed.
    for (int i = 1; i < lines.count(); ++i) {
        if (IsBlank(lines.item(i)))
            continue;
        SplitTableFields(lines.item(i), ",", '\'', fields);
        if (fields.size() < 4)
            continue;
        FileSplittingRule rule;
        rule.Name = fields[0];
        rule.SplitMark = fields[1];
        // Field 2 is split again at commas, with double quotes grouping; it holds commas only when
        // the line quoted it with single quotes, as in "n,m,'a,b',1".
        rule.Filters.appendQuotedTokens(fields[2].str(), ",", '"', false);
        // MatchType is -1 when the field is blank.
        rule.MatchType = TableFieldAsInt(fields, 3);
        add(rule);
    }
    return 0;
}

int CTextFieldTable::parseLines(const DStringList& lines)
{
    clear();
    // Here the first line must equal the header apart from case, with nothing around it, because
    // this test does not trim.
    if (lines.count() == 0 || CompareNoCase(lines.item(0), kHeader) != 0)
        return -1;
    TableFields fields;
    for (int i = 1; i < lines.count(); ++i) {
        if (IsBlank(lines.item(i)))
            continue;
        SplitTableFields(lines.item(i), ",", '\'', fields);
        // Six fields are needed; the text fields are trimmed, and the filters are split at
        // semicolons, commas and spaces.
        if (fields.size() < 6)
            continue;
        TextFieldItem item;
        TrimmedField(fields, 0, item.Name);
        TrimmedField(fields, 1, item.Start);
        TrimmedField(fields, 2, item.End);
        item.LinesToScan = TableFieldAsInt(fields, 3);
        item.Filters.appendQuotedTokens(fields[4].str(), ";, ", '"', false);
        item.Flags = TableFieldAsInt(fields, 5);
        add(item);
    }
    return 0;
}

// A linear scan in item order, so among equal names the earliest wins.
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
    // After trimming, this header test is case-sensitive.
    if (std::strcmp(header.str(), kHeader) != 0)
        return -1;
    int duplicates = 0;
    for (int i = 1; i < lines.count(); ++i) {
        // A blank line ends the list, and lines after it are not read.
        if (IsBlank(lines.item(i)))
            break;
        ThesaurusItem item;
        // Every whitespace-separated token, with double quotes grouping, is a synonym; the first
        // one also names the item.
        item.Synonyms.appendQuotedTokens(lines.item(i), " \r\n\t", '"', false);
        if (item.Synonyms.count() == 0)
            continue;
        item.Name = item.Synonyms.item(0);
        // A name already taken gets '#' and a running count shared by all names: a second "car"
        // line becomes "car#1", and a later repeat of "bus" becomes "bus#2".
        if (findName(item.Name.str()) >= 0)
            item.Name << '#' << ++duplicates;
        add(item);
    }
    return 0;
}

int CMacroTable::parseText(const DString& text)
{
    const int64 headerLength = static_cast<int64>(std::strlen(kHeader));
    // The text must begin with the header apart from case, with nothing before it.
    if (text.isBlank() || text.length() < headerLength || !EqualNoCase(text.str(), kHeader, headerLength))
        return -1;
    // One pass: every byte of the text lands in at most one name or expansion. A name runs from
    // its "Name = " to the next "Exp = "; when another "Name = " comes first, that one takes the
    // name's place. After an expansion the search goes on at the end of its line.
    static const char kName[] = "Name = ";
    static const char kExp[] = "Exp = ";
    const std::string_view all(text.str(), static_cast<size_t>(text.length()));
    size_t nameAt = all.find(kName);
    while (nameAt != std::string_view::npos) {
        size_t nameStart = nameAt + sizeof(kName) - 1;
        const size_t expAt = all.find(kExp, nameStart);
        if (expAt == std::string_view::npos)
            break;
        const std::string_view beforeExp = all.substr(0, expAt);
        // Example: in "Name = a Name = b Exp = x" the name kept is "b"; a "Name = " after the "Exp
        // = " lies outside beforeExp and is not seen here.
        for (size_t next = beforeExp.find(kName, nameStart); next != std::string_view::npos;
             next = beforeExp.find(kName, nameStart))
            nameStart = next + sizeof(kName) - 1;
        const size_t expStart = expAt + sizeof(kExp) - 1;
        // The expansion runs to the end of its line, or to the end of the text on the last line.
        size_t expEnd = all.find('\n', expStart);
        if (expEnd == std::string_view::npos)
            expEnd = all.size();
        MacroItem item;
        item.Name.assignText(all.data() + nameStart, static_cast<int64>(expAt - nameStart));
        item.Name.trim();
        item.Expansion.assignText(all.data() + expStart, static_cast<int64>(expEnd - expStart));
        item.Expansion.trim();
        add(item);
        // The search resumes after the expansion's line, so a "Name = " inside an expansion is
        // never taken as a new name.
        nameAt = all.find(kName, expEnd);
    }
    return 0;
}

int CMappingTable::parseLines(const DStringList& lines)
{
    clear();
    for (int i = 0; i < lines.count(); ++i) {
        const char* line = lines.item(i);
        // Lines starting with '*' are skipped, and a line holding "-----" ends the table.
        if (line[0] == '*')
            continue;
        if (std::strstr(line, "-----"))
            break;
        MappingItem item;
        const char* plus = std::strchr(line, '+');
        // atoi reads the line's leading digits only when the line holds a '+': "3+alpha->beta"
        // gives Number 3, From "alpha" and To "beta". When the number reads as 0, the whole line,
        // '+' included, stays the text.
        const int number = plus ? std::atoi(line) : 0;
        const char* text = line;
        if (number != 0) {
            item.Number = number;
            text = plus + 1;
        }
        const char* arrow = std::strstr(text, "->");
        // Lines without "->" add nothing.
        if (!arrow)
            continue;
        // The whole text before the arrow is the name, so "alpha->beta" keeps "alpha".
        item.From.assignText(text, arrow - text);
        item.From.trim();
        item.To = arrow + 2;
        item.To.trim();
        add(item);
    }
    // An empty result, for example when every line was skipped, gives -1.
    return count() == 0 ? -1 : 0;
}

int WorkerCountFor(int processors, int64 memoryGiB)
{
    // Example: 8 processors and 16 GiB give 8*2/3=5, capped at 16/4=4; 1 processor, or under 4
    // GiB, gives 0, which is raised to 1.
    int64 workers = static_cast<int64>(processors) * 2 / 3;
    if (memoryGiB / 4 < workers)
        workers = memoryGiB / 4;
    return workers <= 0 ? 1 : static_cast<int>(workers);
}

int DefaultWorkerCount()
{
    // hardware_concurrency may return 0 when it cannot tell, and WorkerCountFor turns that into 1.
    return WorkerCountFor(static_cast<int>(std::thread::hardware_concurrency()), InstalledMemoryGiB());
}

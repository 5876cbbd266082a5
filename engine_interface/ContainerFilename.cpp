/*
 * Keeps the composite name of a document nested in containers as one string, together with the
 * offsets where its levels begin, and converts it to and from the display form. Every member that
 * changes the text ends with reindex, so levelStarts_ stays in step with the '>' characters. Reads
 * use those offsets through levelSpan and getLevelEx. Free functions test names for container
 * form, take their container path and decode URLs. Another fills a found document's display texts
 * from the engine's item.
 */
#include "ContainerFilename.h"

#include "EngineDocItem.h"
#include "NumberFormat.h"
#include "PathFunctions.h"
#include "TextCompare.h"

#include <cstring>

namespace {

// The length is kept separately and must equal the separator's, because setFromDisplayName steps
// over the separator by this count.
const char kDisplaySeparator[] = " -> ";
const int64 kDisplaySeparatorLength = 4;

int HexValue(char c)
{
    return HexDigitValue(static_cast<unsigned char>(c));
}

// Reads hexadecimal digits up to the first other character or end: "1f,2" gives 31. Values past 64
// bits wrap.
uint64 ReadHex(const char* p, const char* end)
{
    uint64 value = 0;
    for (; p < end && HexValue(*p) >= 0; ++p)
        value = value * 16 + static_cast<uint64>(HexValue(*p));
    return value;
}

// Unlike strchr, the search is bounded by end and does not stop at a null byte; it gives null when
// c is absent.
const char* FindIn(const char* begin, const char* end, char c)
{
    const void* found = std::memchr(begin, c, static_cast<size_t>(end - begin));
    return static_cast<const char*>(found);
}

// Copies the text through set instead of assigning the whole field.
void CopyField(DStringField& target, const DStringField& source)
{
    target.set(source.text.str());
}

} // namespace

CContainerFilename::CContainerFilename() : levelStarts_(32) {}

CContainerFilename::~CContainerFilename() = default;

void CContainerFilename::setText(const char* storedName)
{
    assignText(storedName ? storedName : "", -1);
    reindex();
}

void CContainerFilename::setText(const CContainerFilename& other)
{
    if (&other != this)
        assign(other);
    reindex();
}

// Example: "C:\a.zip>1f|b.zip>0|r.pdf" has '>' at 8 and 17, so the level starts are 9 and 18.
void CContainerFilename::reindex()
{
    levelStarts_.clear();
    const char* text = str();
    for (int64 i = 0; i < length(); ++i) {
        if (text[i] == '>')
            levelStarts_.append(i + 1);
    }
}

void CContainerFilename::levelSpan(int i, const char*& begin, const char*& end) const
{
    const char* text = str();
    begin = text + levelStarts_[i];
    // A level other than the last ends at the next level's start minus 1, its '>'; the last level
    // ends with the text.
    end = i + 1 < levelCount() ? text + levelStarts_[i + 1] - 1 : text + length();
}

int CContainerFilename::getLevel(int i, int64& id, DString* name) const
{
    int64 wideId = 0;
    int subId = 0;
    if (getLevelEx(i, wideId, subId, name) != 0)
        return -1;
    // Only the low 32 bits of the id are kept, so 0x100000001 reads as 1.
    id = static_cast<uint32>(wideId);
    return 0;
}

int CContainerFilename::getLevelEx(int i, int64& id, int& subId, DString* name) const
{
    if (i < 0 || i >= levelCount())
        return -1;
    const char* begin;
    const char* end;
    levelSpan(i, begin, end);
    const char* bar = FindIn(begin, end, '|');
    const char* numbersEnd = bar ? bar : end;
    // Digits stop at the ',' or '|', so ">1f,2|x" gives id 31, subId 2 and name "x". A level
    // without '|' reads all of its text as numbers and has an empty name.
    id = *begin == '|' ? 0 : static_cast<int64>(ReadHex(begin, numbersEnd));
    // The comma search is bounded by numbersEnd, so a ',' inside the name is never read as a
    // second number.
    const char* comma = FindIn(begin, numbersEnd, ',');
    subId = comma ? static_cast<int>(static_cast<uint32>(ReadHex(comma + 1, numbersEnd))) : 0;
    if (name) {
        if (bar)
            name->assignText(bar + 1, end - bar - 1);
        else
            name->clear();
    }
    return 0;
}

void CContainerFilename::appendLevel(int64 id, const char* name)
{
    appendLevelWith(id, nullptr, name);
}

void CContainerFilename::appendLevel(int64 id, int subId, const char* name)
{
    appendLevelWith(id, &subId, name);
}

void CContainerFilename::appendLevelWith(int64 id, const int* subId, const char* name)
{
    // Built apart and appended at once: the name may point into the text, which each append
    // moves or overwrites.
    DString level;
    level.append('>');
    level.appendHex(static_cast<unsigned long long>(id));
    if (subId) {
        level.append(',');
        level.appendHex(static_cast<unsigned int>(*subId));
    }
    level.append('|');
    level.append(name);
    append(level);
    reindex();
}

int CContainerFilename::removeLastLevel()
{
    if (levelCount() == 0)
        return 0;
    // Truncating at the last level's start minus 1 drops its '>' as well: "a.zip>1|b" has its
    // start at 6 and becomes "a.zip".
    truncate(levelStarts_[levelCount() - 1] - 1);
    reindex();
    return levelCount();
}

void CContainerFilename::getContainerPath(DString& out) const
{
    const int64 first = find('>');
    // find gives a negative value when the text has no '>'.
    out.assignText(str(), first < 0 ? length() : first);
}

void CContainerFilename::getInnermostName(DString& out) const
{
    out.clear();
    int64 id = 0;
    if (levelCount() > 0)
        getLevel(levelCount() - 1, id, &out);
}

void CContainerFilename::getDisplayName(DString& out, const char* lastName)
{
    // A name with no recorded offsets is scanned again before use.
    if (levelCount() == 0)
        reindex();
    getContainerPath(out);
    DString name;
    for (int i = 0; i < levelCount(); ++i) {
        int64 id = 0;
        getLevel(i, id, &name);
        if (i == levelCount() - 1 && !IsBlank(lastName))
            name = lastName;
        // The separator goes only between two non-blank pieces, so "C:\a.zip>1f|b.zip>0|r.pdf"
        // shows as "C:\a.zip -> b.zip -> r.pdf", and a blank container path adds no leading
        // separator.
        if (!out.isBlank() && !name.isBlank())
            out.append(kDisplaySeparator);
        out.append(name);
    }
}

void CContainerFilename::setFromDisplayName(const char* displayText)
{
    const DString display(displayText ? displayText : "");
    // Text without " -> " is taken as a stored form, unchanged.
    if (display.find(kDisplaySeparator) < 0) {
        setText(display.str());
        return;
    }
    clear();
    // clear here is the base string's and leaves the offsets, so they are emptied by hand.
    levelStarts_.clear();
    DString part;
    int64 from = 0;
    for (int64 at = display.find(kDisplaySeparator); at >= 0; at = display.find(kDisplaySeparator, from)) {
        part.assignText(display.str() + from, at - from);
        // While the text is still blank, a part becomes the container path; later parts and the
        // last one become levels with id 0, so "C:\a.zip -> b.zip -> r.pdf" gives
        // "C:\a.zip>0|b.zip>0|r.pdf".
        if (isBlank())
            assignText(part.str(), part.length());
        else
            appendLevel(0, part.str());
        from = at + kDisplaySeparatorLength;
    }
    appendLevel(0, display.str() + from);
    reindex();
}

void CContainerFilename::replaceContainerPath(const char* newPath)
{
    if (levelCount() == 0)
        return;
    // The levels, from the first '>' on, are copied out before the path is overwritten:
    // "old.zip>1|x" with "new.zip" gives "new.zip>1|x".
    DString rest(str() + find('>'));
    assignText(newPath ? newPath : "", -1);
    append(rest);
    reindex();
}

bool IsContainerName(const char* name)
{
    return !IsBlank(name) && (std::strchr(name, '>') != nullptr || std::strstr(name, kDisplaySeparator) != nullptr);
}

bool IsContainerName(const wchar_t* name)
{
    if (!name)
        return false;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p == L'>')
            return true;
        // Evaluation stops at the first mismatch, so characters past a terminator met in p[1] or
        // p[2] are never read.
        if (p[0] == L' ' && p[1] == L'-' && p[2] == L'>' && p[3] == L' ')
            return true;
    }
    return false;
}

bool ContainerPathOf(DString& out, const char* name)
{
    if (!IsContainerName(name)) {
        out.assignText(name ? name : "", -1);
        return false;
    }
    CContainerFilename composite;
    composite.setText(name);
    composite.getContainerPath(out);
    return true;
}

void UnescapeIfUrl(const char* text, DString& out)
{
    const char* source = text ? text : "";
    if (!IsUrl(source)) {
        out.assignText(source, -1);
        return;
    }
    DString decoded;
    for (const char* p = source; *p; ++p) {
        // "a%20b" becomes "a b", while "%zz" is copied unchanged because its characters are not
        // hexadecimal digits.
        if (*p == '%' && HexValue(p[1]) >= 0 && HexValue(p[2]) >= 0) {
            decoded.append(static_cast<char>(HexValue(p[1]) * 16 + HexValue(p[2])));
            p += 2;
        } else {
            decoded.append(*p);
        }
    }
    out.assign(decoded);
}

// Copies through operator=, so the fields are first default-made and then set.
DocumentDisplayTexts::DocumentDisplayTexts(const DocumentDisplayTexts& other)
{
    *this = other;
}

DocumentDisplayTexts& DocumentDisplayTexts::operator=(const DocumentDisplayTexts& other)
{
    if (this == &other)
        return *this;
    CopyField(urlText, other.urlText);
    CopyField(fileName, other.fileName);
    CopyField(shownName, other.shownName);
    CopyField(itemName, other.itemName);
    CopyField(shownTitle, other.shownTitle);
    titleForPdf = other.titleForPdf;
    titleForHtml = other.titleForHtml;
    return *this;
}

void FillDocumentDisplayTexts(DocumentDisplayTexts& texts, const EngineDocItem& item)
{
    // All five are emptied first, so an item without a file name leaves nothing from an earlier
    // fill.
    texts.urlText.set(nullptr);
    texts.fileName.set(nullptr);
    texts.shownName.set(nullptr);
    texts.itemName.set(nullptr);
    texts.shownTitle.set(nullptr);
    if (!item.fileName)
        return;
    // The two switches are inputs read from texts itself, set by the caller before the fill.
    const bool forPdf = texts.titleForPdf != 0;
    const bool forHtml = texts.titleForHtml != 0;
    texts.itemName.set(item.fileName);
    texts.shownName.set(item.displayName(forPdf, forHtml));
    // urlText is filled through its text member and then published, while the other four go
    // through set.
    UnescapeIfUrl(item.furtherText, texts.urlText.text);
    texts.urlText.publish();
    texts.fileName.set(item.fileName);
    DString title(item.titleText(forPdf, forHtml));
    title.trim();
    texts.shownTitle.set(title.str());
}

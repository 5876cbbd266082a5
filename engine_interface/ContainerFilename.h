#pragma once
// CContainerFilename: the composite name of a document inside other files. Stored form: the
// container file's path, then per nesting level '>', an id in lower-case hexadecimal, optionally
// ',' and a second hexadecimal number, then '|' and the entry's name ("C:\a.zip>1f|docs\in.zip>0|
// report.pdf"). Every '>' starts a level. The display form joins the container path and the
// entry names with " -> ".
//
// DocumentDisplayTexts: the texts a results list shows for one found document.

#include "DArray.h"
#include "DFilename.h"
#include "DString.h"
#include "DStringField.h"
#include "Types.h"

struct EngineDocItem;

// The text changes only through the members below, which keep the level offsets on it: the
// string operations of the base that would change it alone are not reachable from outside. A
// text argument may point into the name's own text.
class CContainerFilename : private DFilename {
public:
    CContainerFilename();
    ~CContainerFilename() override;

    using DString::isBlank;
    using DString::isEmpty;
    using DString::length;
    using DString::str;
    const DFilename& text() const { return *this; }
    // For each level in order, the offset of the character after its '>'.
    const DArray<int64>& levelStarts() const { return levelStarts_; }

    // The text becomes storedName (null: empty); the levels are found again.
    void setText(const char* storedName);
    void setText(const CContainerFilename& other);
    // Records the offset after every '>' of the text, left to right.
    void reindex();
    int levelCount() const { return levelStarts_.count(); }
    // Level i's id (read as a 32-bit number; 0 when the level has none) and, when name is given,
    // its entry name. -1, id and name untouched, when i is outside 0..levelCount-1.
    int getLevel(int i, int64& id, DString* name) const;
    // The same with a 64-bit id and the second number (0 when there is none).
    int getLevelEx(int i, int64& id, int& subId, DString* name) const;
    void appendLevel(int64 id, const char* name);
    void appendLevel(int64 id, int subId, const char* name);
    // Cuts the last level off, its '>' included, so that the text keeps counting the levels
    // that remain. The new level count.
    int removeLastLevel();
    // The text before the first '>'; the whole text when it has none.
    void getContainerPath(DString& out) const;
    // The last level's name; empty without levels.
    void getInnermostName(DString& out) const;
    // The display form; lastName (when not blank) stands for the last level's name.
    void getDisplayName(DString& out, const char* lastName);
    // The stored form of a display form; the ids are 0.
    void setFromDisplayName(const char* displayText);
    // With levels: newPath takes the place of the container path.
    void replaceContainerPath(const char* newPath);

private:
    DArray<int64> levelStarts_;

    // Appends a level; the second number only when subId is given.
    void appendLevelWith(int64 id, const int* subId, const char* name);
    // The level's text: from its start up to the next '>' or the end.
    void levelSpan(int i, const char*& begin, const char*& end) const;
};

// Not blank and holding '>' or " -> ".
bool IsContainerName(const char* name);
// Holding '>' or " -> ".
bool IsContainerName(const wchar_t* name);
// out = the container path of a container name (true), else name itself (false).
bool ContainerPathOf(DString& out, const char* name);
// For a URL ("letters://"), out = text with every '%' and two hexadecimal digits decoded;
// otherwise out = text.
void UnescapeIfUrl(const char* text, DString& out);

struct DocumentDisplayTexts {
    DocumentDisplayTexts() = default;
    DocumentDisplayTexts(const DocumentDisplayTexts& other);
    DocumentDisplayTexts& operator=(const DocumentDisplayTexts& other);

    DStringField urlText;
    DStringField fileName;
    DStringField shownName;
    DStringField itemName;
    DStringField shownTitle;
    int32 titleForPdf = 1;
    int32 titleForHtml = 1;
};

// Empties the five texts; when the item has a file name fills them from the item.
void FillDocumentDisplayTexts(DocumentDisplayTexts& texts, const EngineDocItem& item);

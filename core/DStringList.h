#pragma once
// DStringList: a list of UTF-8 items in one multi-string block (see MultiStringList.h), with
// number and pair access. The text forms (splitting and joining) are in StringListText.cpp.

#include "DString.h"
#include "MultiStringList.h"

class DStringList : public MultiStringList<char> {
public:
    // A 2048-byte block and 32 table slots.
    DStringList();
    // The items of a multi-string block, up to its first empty item.
    explicit DStringList(const char* block);
    // A block of blockSize bytes (below 128: 128; otherwise at least 256, raised by the growth
    // rule) and max(slots, 1) table slots.
    explicit DStringList(ptrdiff_t blockSize, int slots = 32);

    using MultiStringList<char>::append;
    // The decimal form of value.
    void appendInt(int value);
    // name and value as two items, only when both hold a character other than white space.
    void appendPair(const char* name, const char* value);

    // -1 when the item is missing or blank; otherwise its leading number by the atoi rules
    // (saturated to the int range).
    int32 itemAsInt(int index) const;

    // The list read as pairs (items 0 and 1, 2 and 3, ...): the index of the first name equal
    // to name ignoring ASCII case, a leading "**" on either side skipped; -1 when none. Values
    // are never compared.
    int32 findPairName(const char* name) const;
    // The value after that name; false when the name is missing or has no value item.
    bool getPairValue(const char* name, DString& value) const;

    // ---- Text forms (StringListText.cpp) ----
    // Appends the pieces of text between characters of delimiters. A delimiter stores the piece
    // when it holds a character other than white space; with keepBlank also an empty or blank
    // piece (as a blank item). Without keepBlank a blank piece is kept as the start of the next
    // one. The last piece is stored only when it is not blank. A null text appends nothing.
    void appendTokens(const char* text, const char* delimiters, bool keepBlank);
    void appendTokens(const char* text, char delimiter, bool keepBlank);
    // As appendTokens, but quote characters delimit quoted stretches in which delimiters are
    // text; see StringListText.cpp for the rules. Quoted pieces are always stored; an empty
    // unquoted piece only with keepEmpty and a delimiter other than the blank.
    void appendQuotedTokens(const char* text, const char* delimiters, char quote, bool keepEmpty);
    // Appends the items to out, separator (a blank when 0) between them. With quote, an item
    // that holds the separator or the quote, or is blank, is enclosed in quotes with its quotes
    // doubled, so that appendQuotedTokens with the same separator and quote gives the items back.
    void join(DString& out, char separator, char quote) const;
    // Appends the items with the separator text between them (", " when null). With quote every
    // item is enclosed in quotes; quotes inside are written as quoteReplacement when that is not
    // 0, else doubled.
    void joinQuoted(DString& out, const char* separator, char quote, char quoteReplacement) const;
    // Empties the list and appends the lines of text: a line ends at LF, CR or NUL (a pair of two
    // different ones is one break). Blank lines are kept only with keepBlank; a break at the end
    // opens no further line; an empty text gives one blank item with keepBlank.
    void setLines(const DString& text, bool keepBlank);
    // The name/value pairs of a URL query ("a=1&b&c=%41") as alternating items; an empty value
    // is stored as one blank. A blank query changes nothing. "%00" stays as text.
    void parseQuery(const char* query);
    // Appends the pairs as name=value texts joined by '&', each percent-encoded.
    void toQuery(DString& out) const;
    // The file's lines (read as by DString::loadTextFromFile); -1, the list unchanged, when the
    // file cannot be read. Defined with the file stream.
    int32 loadFromFile(const char* fileName, bool keepBlankLines);
    int32 loadFromFile(const wchar_t* fileName, bool keepBlankLines);
    // The items joined by "\r\n" (none after the last) saved as DString::saveToFile does.
    uint32 saveToFile(const char* fileName) const;
    // For each pair a line "    name: value\n"; a last name without value shows "<null>".
    void dumpPairs(DString& out) const;
};

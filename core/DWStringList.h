#pragma once
// DWStringList: the UTF-16 twin of DStringList (see MultiStringList.h); registry multi-string
// values are read into and written from it. The text forms are in StringListText.cpp.

#include "DWString.h"
#include "MultiStringList.h"

class DWStringList : public MultiStringList<wchar_t> {
public:
    // A 2048-unit block and 32 table slots.
    DWStringList();
    // A block of units units (below 128: 128; otherwise raised by the growth rule).
    explicit DWStringList(ptrdiff_t units);
    // The items of a multi-string block, up to its first empty item.
    explicit DWStringList(const wchar_t* block);

    void assign(const DWStringList& other) { *this = other; }

    using MultiStringList<wchar_t>::append;
    // The UTF-16 form of a UTF-8 text as one item; null gives a blank item.
    void append(const char* utf8);
    // name and value as two items, only when both hold a character other than white space.
    void appendPair(const wchar_t* name, const wchar_t* value);
    void appendPair(const char* name, const char* value);

    // -1 when the item is missing or blank; otherwise the number the first 19 units give by the
    // atoi rules (units above 127 read as '?').
    int32 itemAsInt(int index) const;

    // ---- Text forms (StringListText.cpp), as for DStringList ----
    void appendTokens(const wchar_t* text, const wchar_t* delimiters, bool keepBlank);
    void appendTokens(const wchar_t* text, wchar_t delimiter, bool keepBlank);
    void appendQuotedTokens(const wchar_t* text, const wchar_t* delimiters, wchar_t quote,
                            bool keepEmpty = false);
    void join(DWString& out, wchar_t separator, wchar_t quote) const;
    // Every item enclosed in quote when it is not 0, quotes inside doubled; ", " when separator
    // is null.
    void joinQuoted(DWString& out, const wchar_t* separator, wchar_t quote) const;
};

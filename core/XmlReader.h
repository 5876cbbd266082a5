#pragma once
// CXmlReader: reads a small XML document into a flat table with one entry per element, in the
// order of the elements' start tags, and looks fields up by element name inside entry ranges.
//
// An entry has the element's name (attributes are read over and not kept), its value (the text
// between its start tag and the next tag of any kind, references decoded, CDATA kept as it is,
// trimmed), its depth (the outermost element is 1) and its entry count (the entries it spans,
// itself included). For a well-formed document the entries i+1 .. i+count-1 are the
// descendants of entry i. An empty-element tag (<B/>) is an entry with an empty value.
//
// The document must be well-formed enough to be read exactly: a tag, comment, processing
// instruction or CDATA section cut off by the end, elements left open, a closing tag that does
// not match the open element, nesting of 100 levels, a second root element or text outside the
// root, invalid UTF-8 or a character XML does not allow (also as a reference, in text or in an
// attribute value), an ampersand that starts no complete reference, a reference to an
// undeclared entity, an attribute without '=' and a quoted value or given twice, "]]>" in text,
// "--" inside a comment, an XML declaration anywhere but at the start, a second document type
// declaration, and a document without any element (an empty text included) are errors. Entity references are never expanded beyond the five predefined ones and
// character references: an entity the document type declaration declares (or may declare
// outside the document) stays text as "&name;". The declaration is skipped, and nothing is ever
// fetched. Text is UTF-8; a byte-order mark is read (UTF-16 is
// converted), and a declared encoding other than UTF-8, US-ASCII or ISO-8859-1 is refused.
//
// An entry range is a pair of ints {first, last}, both inclusive; {0, -1} is the empty range.

#include "DArray.h"
#include "DString.h"
#include "DStringList.h"
#include "Types.h"

class CTextHider;

class CXmlReader {
public:
    // The deepest nesting a document may have: elements open at once.
    static constexpr int kMaxDepth = 99;
    // Documents up to this size have their entry tables sized before they are read.
    static constexpr int64 kLargestReservedDocument = 64 * 1024 * 1024;

    CXmlReader();
    // As the default constructor, then parse(text, nullptr).
    explicit CXmlReader(const char* text);
    ~CXmlReader();
    CXmlReader(const CXmlReader&) = delete;
    CXmlReader& operator=(const CXmlReader&) = delete;

    // Clears the reader and reads the NUL-terminated text (null: empty). With a non-blank
    // rootName (shorter than 120 bytes) only the first element of that name (ASCII case
    // ignored, found outside comments and CDATA) and its descendants become entries, and text()
    // keeps that element's text; when there is none the reader has no entries and the result is
    // true. The whole document is checked all the same. False, with errorText() set and no
    // entries, when the document is malformed (see the top of this file).
    bool parse(const char* text, const char* rootName);
    // The same for length bytes, which may start with a byte-order mark (UTF-8 or UTF-16).
    bool parse(const char* text, int64 length, const char* rootName);
    // Clears the reader and parses the whole file (at most 1 GiB). 0 and fileName() set; -1 when
    // the name is blank, the file cannot be read, its text is blank or does not parse (the
    // parse error is written to the debug log with the file's name). Defined with the files of
    // the system library.
    int loadFile(const char* fileName, const char* rootName);
    // Empties the text and the entries; fileName and errorText stay.
    void clear();

    // ---- Entries ----
    int count() const { return names_.count(); }
    // The entry's name; "" outside 0..count-1.
    const char* name(int index) const { return names_.item(index); }
    // The entry's value; null when it has none (blank) or the index is outside 0..count-1.
    const char* value(int index) const;
    // 0 outside 0..count-1.
    int depth(int index) const;
    int entryCount(int index) const;

    // ---- Lookups (names compare ignoring ASCII case; ranges as at the top of this file) ----
    // The first entry of that name in the range; -1 when none.
    int findField(const char* name, const int range[2]) const;
    // out becomes the indexes of every entry of that name in the range, in order; returns out.
    DArray<int>& findAllFields(DArray<int>& out, const char* name, const int range[2]) const;
    DArray<int>& findAllFieldsInDocument(DArray<int>& out, const char* name) const;
    // {0, count}: the last index is one past the last entry, which reads an empty name and value.
    int* getDocumentRange(int out[2]) const;
    // The element of matches[which] with its descendants; {0, -1} when which is outside matches.
    int* getElementRange(int out[2], const DArray<int>& matches, int which) const;
    // The range of the first element of that name in range; {0, -1} when none.
    int* findFirstElementRange(int out[2], const char* name, const int range[2]) const;
    int* findElementRange(int out[2], const char* name) const;

    // 0 with value = the field's value (emptied when blank); -1, value unchanged, when there is
    // no field of that name in the range.
    int getField(const int range[2], const char* name, DString& value) const;
    // The field's value text; null when the field is missing or blank.
    const char* getFieldText(const int range[2], const char* name) const;
    // "Span" read by ParseIntField; -1, out unchanged, when it is missing.
    int readSpanField(const int range[2], int& out) const;
    // out is emptied, then "DownloadFrom" split at blanks, tabs, CR and LF with '"' quoting;
    // -1 when the field is missing.
    int readDownloadFromField(const int range[2], DStringList& out) const;
    // The field's value as a path: a leading "./" or ".\" removed; unless it is a URL or begins
    // with "msg:\", slashes become backslashes and a relative path is made absolute on the
    // folder of fileName(). 0; -1 with path emptied when the field is missing or blank or the
    // reader has no file name.
    int getPathField(const int range[2], const char* name, DString& path) const;
    // paths is emptied, then the field's value split into quoted tokens, each treated as by
    // getPathField (without the "msg:\" exception) when the reader has a file name. -1 when there
    // are no tokens.
    int getPathListField(const int range[2], const char* name, DStringList& paths) const;
    // Appends the name and the value of each entry in the range whose name and value are both
    // non-blank.
    void getNonBlankPairs(const int range[2], DStringList& out) const;
    // Appends the non-blank value of each entry of that name in the range, in order.
    void getFieldValues(const int range[2], const char* name, DStringList& out) const;
    // A relative path becomes absolute on the folder of fileName() (when both are non-blank).
    void makePathAbsolute(DString& path) const;
    // Appends a listing of the entries and the kept text.
    void dump(DString& out) const;

    const DString& text() const { return text_; }
    // The file the document came from: set by loadFile, or by a caller that parsed a file's
    // text itself. The path lookups resolve relative paths on its folder.
    const DString& fileName() const { return fileName_; }
    void setFileName(const char* fileName) { fileName_ = fileName; }
    const DString& errorText() const { return errorText_; }
    // The library's text hider, for callers that reveal hidden values; the reader never calls it.
    CTextHider* textHider() const { return textHider_; }

private:
    friend class XmlScanner;

    // Scans the document's UTF-8 text into entries; false (error reported, no entries) when it
    // is malformed.
    bool parseEntries(const char* document, int64 length, const char* rootName);
    // Sets errorText to "XML Parsing Error: ", message, detail and more joined by blanks (null
    // pieces left out); returns false.
    bool reportError(const char* message, const char* detail, const char* more);
    // reportError with the offset's decimal digits as detail.
    bool reportError(const char* message, int64 offset);
    void addEntry(const char* name, int64 nameLength, const char* value, int64 valueLength,
                  int depth);
    // Room in the entry tables for the start tags of a document of length bytes.
    void reserveEntries(const char* document, int64 length);
    // Path rules of getPathField and getPathListField.
    bool resolvePath(DString& path, bool allowMessagePaths) const;

    DString text_;
    DArray<int> depths_;
    DArray<int> entryCounts_;
    DStringList names_;
    DStringList values_;
    DString fileName_;
    CTextHider* textHider_;
    DString errorText_;
};

// True when text begins with the whole prefix.
bool HasPrefix(const char* prefix, const char* text);

// Reads the reference that starts at p ("&") within end. Recognised: "&#" decimal digits ";",
// "&#x" hexadecimal digits ";" (leading zeros allowed, any number of digits), "&amp;", "&lt;",
// "&gt;", "&quot;" and "&apos;". Returns the bytes the reference takes with *codePoint set
// (0x110000 when the number is larger than any code point), or 0 when it is not recognised.
int DecodeXmlReference(const char* p, const char* end, uint32* codePoint);

// A code point a character reference may stand for in XML 1.0: 9, 10, 13, 0x20-0xD7FF,
// 0xE000-0xFFFD, 0x10000-0x10FFFF.
bool IsXmlReferenceChar(uint32 codePoint);

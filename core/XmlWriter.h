#pragma once
// CXmlWriter: builds a UTF-8 XML document in memory, element by element, in the dialect
// CXmlReader reads: the declaration, one element per line indented by one tab per level, CR LF
// line ends, no attributes, element names made valid, text escaped or, when it spans lines, in
// a CDATA section. Empty elements are written as a start tag directly followed by its end tag.
//
// Every path cleans the text: a byte that starts no valid UTF-8 sequence and a code point XML
// does not allow (IsXmlChar) are written as a blank. Code points above 127 are written as
// decimal character references, or as UTF-8 with setWriteUtf8(true); inside a CDATA section
// always as UTF-8, since references are not read there.
//
// The text lives in blocks of 1000 bytes taken from an arena, so a large document never needs
// one contiguous buffer. When no block can be had the allocation exception is thrown; no text
// is dropped.

#include "CMemAllocator8.h"
#include "DArray.h"
#include "DFilename.h"
#include "DSegmentedArray.h"
#include "DString.h"
#include "DString32.h"
#include "DStringList.h"
#include "DWString.h"
#include "Types.h"

class CTextHider;
class DWStringList;
struct DDateTime;
template <typename T>
class DPagedArray;

class CXmlWriter {
public:
    static constexpr int kBlockSize = 1000;
    static constexpr int64 kArenaBlockSize = 8064;
    static const char kDeclaration[];

    // An empty document holding the declaration. Blocks come from allocator (null: the heap).
    explicit CXmlWriter(IAllocator* allocator = nullptr);
    ~CXmlWriter();
    CXmlWriter(const CXmlWriter&) = delete;
    CXmlWriter& operator=(const CXmlWriter&) = delete;

    // Empties the document, the declaration too, and sets the level to 0.
    void reset();
    // reset, then the declaration.
    void startDocument();
    // Empties the document and gives the text buffer's memory back: the pending text's
    // storage, every arena block and the block list's segments. The writer stays usable.
    void releaseTextBuffer();
    // Writes the document into the file (created or emptied). 0; -1 when the file cannot be
    // created or a write fails (the file is closed either way and may hold part of the
    // document). Defined with the files of the system library.
    int saveToFile(const char* fileName) const;
    // Replaces out by the whole document.
    void getDocument(DString& out) const;
    int64 documentLength() const;

    // ---- Elements ----
    // A new line indented by the level, "<" the valid name ">"; the level rises. The first
    // name given while rootName() is blank becomes the root name.
    void beginElement(const char* name);
    // The level drops; after a child element or a CDATA section the end tag gets its own
    // indented line. "</" the valid name ">" and CR LF.
    void endElement(const char* name);
    // Element text: escaped ("&amp;", "&lt;", "&gt;"; tab, CR and LF as blanks) when it holds no
    // line break, else a CDATA section on lines of its own ("]]>" inside is split across two
    // sections, so every byte reads back).
    void writeText(const char* text);
    // One character of element text (not escaped): 9, 10 and 13 as they are, other code points
    // XML does not allow as a blank, 32-127 as the byte, above as a reference or UTF-8.
    void writeChar(int codePoint);

    // Whole elements. A value that formats to a blank text writes nothing at all; text that is
    // not plain 7-bit text is cleaned first (invalid UTF-8 dropped, non-XML characters blanks).
    void writeElement(const char* name, const char* text);
    // The items joined by blanks, an item with a blank (or a quote, or blank) in double quotes.
    void writeElement(const char* name, const DStringList& list);
    void writeElement(const char* name, int value);
    void writeElement(const char* name, int64 value);
    // Each value in decimal followed by one blank; nothing for count 0.
    void writeElement(const char* name, const int* values, int count);
    void writeElement(const char* name, const DArray<int>& values);
    void writeElement(const char* name, const DPagedArray<int>& values);
    // "0x", the lower-case hexadecimal digits (negative values as their 32-bit pattern) and a
    // blank for each value.
    void writeHexElement(const char* name, const DArray<int>& values);
    // UTF-16 items joined as for DStringList, as UTF-8.
    void writeElement(const char* name, const DWStringList& list);
    // "yyyy-mm-dd hh:mm:ssZ". Defined with the files of the system library.
    void writeElement(const char* name, const DDateTime& time);
    // The joined items hidden by the text hider (when set).
    void writeHiddenElement(const char* name, const DStringList& list);
    // path relative to the folder of fileName() when both are non-blank; else as given.
    void writeFilenameElement(const char* name, const char* path);
    // beginElement, writeText, endElement without any check.
    void writeRawElement(const char* name, const char* text);
    // One element per pair (items 0, 2, ... names, 1, 3, ... values) whose value is non-blank.
    // Returns the number of items.
    int writePairs(const DStringList& pairs);
    // A boxed comment: a rule line, the message (the texts joined by blanks, padded to 75
    // characters, '-' written as '='), a rule line.
    void writeBanner(const char* text, const char* text2, const char* text3);

    // ---- The text buffer ----
    // Moves full blocks out of the pending text. Throws when a block cannot be had.
    bool flush();
    // Appends a NUL-terminated text.
    void appendText(const char* text);
    bool appendLarge(const char* data, int64 length);
    // CR LF unless the last byte written is a line feed.
    void ensureLineStart();
    // ensureLineStart, then one tab per open element.
    void indent();
    // The valid XML form of name (kept in a work string of the writer).
    const char* makeXmlName(const char* name);

    // ---- State ----
    bool writeUtf8() const { return writeUtf8_; }
    void setWriteUtf8(bool on) { writeUtf8_ = on; }
    int level() const { return level_; }
    const DString& rootName() const { return rootName_; }
    // The file the document is meant for; writeFilenameElement writes paths relative to its
    // folder. saveToFile neither sets nor reads it.
    DFilename& fileName() { return fileName_; }
    CTextHider* textHider() const { return textHider_; }
    void setTextHider(CTextHider* hider) { textHider_ = hider; }
    int blockCount() const { return blocks_.count(); }
    const DString& pending() const { return pending_; }
    // The last byte of the document; 0 when it is empty.
    char lastByte() const;

private:
    void appendBytes(const char* data, int64 length);
    void appendChar(char c) { appendBytes(&c, 1); }
    const char* blockAt(int index) const;
    // A 1000-byte block from the arena, appended to the block list.
    char* newBlock();
    // The text with every code point XML does not allow, and every byte that starts no UTF-8
    // sequence, as a blank.
    const char* cleanText(const char* text);
    // Writes name with text when text is plain 7-bit text, else with its cleaned form.
    void writeCleanElement(const char* name, const char* text);
    // Code points of text (invalid bytes as -1), surrogate pairs combined.
    template <typename Visit>
    static void ForEachCodePoint(const char* text, Visit visit);

    bool writeUtf8_ = false;
    CTextHider* textHider_;
    DString rootName_;
    DSegmentedArray<char*> blocks_;
    Arenas::CMemAllocator8 arena_;
    DString pending_;
    DString numberText_;
    DWString wideText_;
    DString nameText_;
    int level_ = 0;
    DFilename fileName_;
    DString32 codePoints_;
    DString cleanedText_;
    DStringList workList_;
    DString joinedText_;
};

// The XML name characters of UTF-16 units (a surrogate half is neither).
bool IsXmlNameStartChar(uint16 unit);
bool IsXmlNameChar(uint16 unit);
// Every UTF-16 unit that is not an XML character (each surrogate half counts as not allowed)
// becomes "?"; true when any unit was replaced.
bool ReplaceNonXmlChars(DWString& text);

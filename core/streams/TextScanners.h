#pragma once
// Cursors over a text held in memory as a range of bytes: they skip classes of characters and
// cut out words, numbers, fields and lines as sub-ranges without copying. A token is again a
// cursor of the same type over the token's range. Character classes are ASCII only.
//
// CTextCursor (begin, current, end) and CTextScanner (end, begin, current) differ in member order
// and in nextLine: CTextScanner's current is taken to sit on the last character of the previous
// line. A CTextScanner with a null current does nothing.

#include "DString.h"
#include "Types.h"

bool IsNumberChar(char c);
bool IsLineEnd(char c);
// The first two characters are both not NUL.
bool HasTwoChars(const char* text);
// Decodes the UTF-8 character at text into one 16-bit unit (characters beyond U+FFFF are cut to
// 16 bits); length receives the sequence length the first byte announces. False for a NUL in the
// sequence, a stray continuation byte as first byte or a missing continuation byte.
bool DecodeUtf8Char(const char* text, uint16& unit, int& length);

// The forward operations both cursor types share (their members differ only in order).
template <typename Cursor>
struct TextCursorSteps {
    // Advances to the first alphanumeric character or the end; returns current.
    const char* skipToAlnum();
    void skipAlnum();
    void skipToLetter();
    void skipLetters();
    // The next run of alphanumeric characters (letters); false when there is none.
    bool nextWord(Cursor& out);
    bool nextLetters(Cursor& out);
    // Advances while the character is in set (a NUL byte counts as in it); returns current.
    const char* skipChars(const char* set);

private:
    Cursor& self() { return static_cast<Cursor&>(*this); }
};

struct CTextCursor : TextCursorSteps<CTextCursor> {
    const char* begin = nullptr;
    const char* current = nullptr;
    const char* end = nullptr;

    CTextCursor() = default;
    CTextCursor(const char* text, int64 length) : begin(text), current(text), end(text + length) {}

    int64 remaining() const { return current && end > current ? end - current : 0; }

    // Past the next line end (a CR LF or LF CR pair counts as one); null when nothing is left.
    const char* nextLine();
    // out = the line with its end; returns the new current.
    const char* readLine(DString& out);

    bool nextField(char separator, CTextCursor& out);
    const char* find(const char* marker) const;
    const char* findNoCase(const char* marker) const;
    bool nextUntil(const char* marker, CTextCursor& out);
    bool isBlank() const;
    const char* trimEnd();
    bool nextNumber(CTextCursor& out);
    // The next run of number characters as a double, read in the C locale whatever the user's
    // locale; false without a run or for a run longer than 79 characters.
    bool readNumber(double& out);
    bool copyWord(char* buffer, int64 size);
    bool findAlnum();
    bool findLetter();
    bool findDigit();
    bool findSpace();
    bool skipUtf8Char();
    uint16 nextUtf8Char();
    // length < 0: up to the NUL.
    bool isValidUtf8(int64 length, bool allowTruncatedEnd) const;
};

struct CTextScanner : TextCursorSteps<CTextScanner> {
    const char* end = nullptr;
    const char* begin = nullptr;
    const char* current = nullptr;

    CTextScanner() = default;
    CTextScanner(const char* text, int64 length) : end(text + length), begin(text), current(text) {}

    const char* nextLine();
    const char* readLine(DString& out);
    bool startsWith(const char* text) const;
};

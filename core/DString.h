#pragma once
// DString: the library's growable, always NUL-terminated byte string (UTF-8 by convention).

#include "AllocatorClientForVector.h"
#include "Types.h"

#include <cstring>
#include <iosfwd>

class DCalendarTime;

class DString {
public:
    // An ordinary empty string: a block of 128 bytes.
    DString();
    // Empty; a block of 128 bytes, or exactly reserve + 1 bytes when that is more.
    explicit DString(int64 reserve);
    DString(const DString& other);
    DString(DString&& other);
    DString(const char* text);
    // Works in the caller's buffer when it is not null and holds at least 2 bytes; otherwise
    // takes a block of its own (513 bytes, or 1024 when size is 1).
    DString(char* buffer, int64 size);
    // Wraps a caller's buffer that already holds text. holdsText with size < 0: the text is
    // NUL-terminated. With size >= 0: exactFill takes all size bytes as text (the buffer must
    // hold size + 1 bytes), otherwise the bytes before the first NUL within size - 1 bytes.
    DString(char* buffer, int64 size, bool holdsText, bool exactFill);
    // As DString(buffer, size), with blocks of its own taken from allocator.
    DString(IAllocator* allocator, char* buffer, int64 size);
    virtual ~DString();

    DString& operator=(const DString& other);
    DString& operator=(DString&& other);
    DString& operator=(const char* text);
    void assign(const DString& other);
    // Empties the string, then appends length bytes of text (length < 0: up to the NUL). When
    // text is the string's own text, only a length of 0..length() acts: it cuts the text there.
    // Returns str().
    const char* assignText(const char* text, int64 length);
    // Empties the string, then stores the UTF-8 form of text (null or empty: stays empty).
    void assignWideText(const wchar_t* text);

    // Storage. tryReserve makes room for n text bytes and the NUL; false when memory is
    // exhausted, the string unchanged. reserve throws std::bad_alloc instead.
    bool tryReserve(int64 n);
    void reserve(int64 n);
    // Gives the block back; the next growth gets a new one.
    void freeStorage();

    // Never null: a string without a block reads as the empty text.
    const char* str() const { return buffer_.data() ? buffer_.data() : ""; }
    // The block itself, for calls that write into it (then setLength or syncLength); null when
    // there is no block.
    char* data() { return buffer_.data(); }
    int64 length() const { return length_; }
    int64 maxLength() const { return buffer_.capacity() > 0 ? buffer_.capacity() - 1 : 0; }
    int64 getMaxLength() const { return maxLength(); }
    int64 capacity() const { return buffer_.capacity(); }
    bool isEmpty() const { return length_ == 0; }
    bool ownsBlock() const { return buffer_.owns(); }
    IAllocator* allocator() const { return buffer_.allocator(); }
    char lastChar() const { return length_ > 0 ? buffer_.data()[length_ - 1] : 0; }
    char operator[](int64 i) const { return str()[i]; }

    void clear();
    // Length = n clamped to 0..maxLength, NUL written there.
    const char* setLength(int64 n);
    // Length = the bytes before the first NUL within maxLength bytes.
    int64 syncLength();
    void terminate();

    // Appending. Null or empty input appends nothing; std::bad_alloc when no room can be made.
    // What fits the block is appended inline; growth takes the out-of-line path.
    void append(const char* data, int64 n)
    {
        if (data && n > 0 && n < buffer_.capacity() - length_) {
            char* const block = buffer_.data();
            if (n == 1)
                block[length_] = *data;
            else
                std::memmove(block + length_, data, static_cast<size_t>(n));
            length_ += n;
            block[length_] = 0;
            return;
        }
        appendGrowing(data, n);
    }
    bool tryAppend(const char* data, int64 n);
    void append(const char* text)
    {
        if (text)
            append(text, static_cast<int64>(std::strlen(text)));
    }
    void append(const DString& other) { append(other.str(), other.length()); }
    void append(char c)
    {
        if (length_ + 1 < buffer_.capacity()) {
            char* const block = buffer_.data();
            block[length_++] = c;
            block[length_] = 0;
            return;
        }
        appendCharGrowing(c);
        syncWithBuffer();
    }
    // Appends one byte without the NUL after it; more text must follow at once.
    void appendNoTerminate(char c)
    {
        if (length_ + 1 < buffer_.capacity())
            buffer_.data()[length_++] = c;
        else
            appendCharGrowing(c);
    }
    DString& operator<<(const char* text)
    {
        append(text);
        return *this;
    }
    DString& operator<<(const DString& other)
    {
        append(other);
        return *this;
    }
    DString& operator<<(char c)
    {
        append(c);
        return *this;
    }
    // Numbers in decimal, unsigned ones without a sign.
    DString& operator<<(int value)
    {
        append(value);
        return *this;
    }
    DString& operator<<(unsigned int value)
    {
        append(value);
        return *this;
    }
    DString& operator<<(long value)
    {
        append(value);
        return *this;
    }
    DString& operator<<(unsigned long value)
    {
        append(value);
        return *this;
    }
    DString& operator<<(long long value)
    {
        append(value);
        return *this;
    }
    DString& operator<<(unsigned long long value)
    {
        append(value);
        return *this;
    }

    // Editing.
    void insert(const char* text, int64 pos);
    void remove(int64 pos, int64 count);
    // n >= 0 keeps the first n bytes; n < 0 removes -n bytes from the end.
    void truncate(int64 n);
    void truncateAt(char c);
    // Cuts the text at the first occurrence of pattern; null (text unchanged) when absent.
    const char* truncateAt(const char* pattern);

    // Numbers (decimal unless said).
    void append(int value);
    void append(unsigned int value);
    void append(long value) { append(static_cast<long long>(value)); }
    void append(unsigned long value) { append(static_cast<unsigned long long>(value)); }
    void append(long long value);
    void append(unsigned long long value);
    void append(double value);
    void appendDouble(double value, const char* format);
    // Lower-case hexadecimal without prefix; negative values as their bit pattern.
    void appendHex(int value);
    void appendHex(unsigned int value);
    void appendHex(long value) { appendHex(static_cast<long long>(value)); }
    void appendHex(unsigned long value) { appendHex(static_cast<unsigned long long>(value)); }
    void appendHex(long long value);
    void appendHex(unsigned long long value);
    // Decimal in groups of three digits; a null separator means ",".
    void appendGrouped(long long value, const char* separator);
    void appendGrouped(int value, const char* separator);
    void appendGrouped(unsigned int value, const char* separator);
    // Hexadecimal in groups of four digits, a '-' before the magnitude of a negative value.
    void appendHexGrouped(long long value, const char* separator);
    // The log's number form: "4,096 (0x1000)", "305,419,896 (0x1234 5678)", "-1 (0x-1)".
    void appendValue(long long value);
    // The digits with separator before every further group of groupSize; the new length.
    int64 appendDigitGroups(const char* digits, int groupSize, const char* separator);
    // |value| in decimal, left-padded with '0' to width or cut to width; nothing when width >= 64.
    void appendZeroPadded(int value, int width);
    void appendTime(int hours, int minutes, int seconds);
    // yyyy, separator, mm, separator, dd (zero-padded; signs dropped).
    void appendDate(int year, int month, int day, char separator);
    // Two lower-case hex digits per byte, "\r\n" after every 32 bytes.
    void appendHexDump(const void* data, int64 count);
    // Replaces the text with the bytes written as hexadecimal pairs (white space skipped).
    void assignHexDecoded(const char* hex);
    void padLeft(int width, char fill);
    void padTo(int64 width, char fill);
    // The text read by the atoi rules; values beyond the int range saturate.
    int toInt() const;

    // ---- UTF-16 text, the ANSI code page and code points (DStringWide.cpp) ----
    // The UTF-8 form of a NUL-terminated UTF-16 text (null = empty); the block is sized as for
    // the copy constructor from 5 x units + 12 bytes (allocator_bad_alloc when that overflows).
    DString(const wchar_t* text);
    // Replaces the text by the UTF-8 form of length UTF-16 units (length < 0: up to the NUL);
    // null or length 0 gives the empty text. Each unit is encoded on its own (a surrogate pair
    // gives two 3-byte sequences). std::bad_alloc when the string cannot grow. Returns str().
    const char* assignWide(const wchar_t* text, int64 length);
    const char* assignWide(const wchar_t* text) { return assignWide(text, -1); }
    DString& operator=(const wchar_t* text);
    // Appends the UTF-8 form; null or length 0 appends nothing.
    void appendWide(const wchar_t* text, int64 length);
    DString& operator<<(const wchar_t* text);
    // The general (non-ASCII) paths of appendWide and assignWide.
    void appendWideAsUtf8(const wchar_t* text, int64 length);
    const char* assignWideAsUtf8(const wchar_t* text, int64 length);
    // Replaces the text by the ANSI code-page form (length < 0: up to the NUL); null or a first
    // unit of 0 gives the empty text; characters the page cannot show become '?'.
    void assignWideAsAnsi(const wchar_t* text, int64 length);
#ifdef _WIN32
    // A new BSTR (SysAllocStringLen) of the UTF-16 form of the text; the caller frees it with
    // SysFreeString. (BSTR is wchar_t* on Windows.)
    wchar_t* toBSTR() const;
#endif
    // Appends each code point as UTF-8 (1-4 bytes, surrogate values as 3 bytes, 0 as a NUL
    // byte); values above 0x10FFFF and negative values are skipped.
    void appendCodePoints(const int* codePoints, ptrdiff_t count);
    // The calendar time's date, a blank and its time (defined with the calendar time).
    void appendDateTime(const DCalendarTime& time);
    // ---- end of the UTF-16 block ----

    // ---- Comparison and search (DStringSearch.cpp) ----
    // Byte indexes; -1 means not found. Case is ignored for ASCII letters only. Start positions
    // below 0 count as 0.
    bool endsWith(const char* suffix) const;
    bool endsWithNoCase(const char* suffix) const;
    // With skipLeadingBlank the text's leading white space is skipped first, unless prefix
    // itself begins with white space.
    bool startsWithNoCase(const char* prefix, bool skipLeadingBlank = false) const;
    // -1 for NUL.
    int64 find(char ch) const;
    // -1 for a null or empty text.
    int64 find(const char* text, int64 start = 0) const;
    int64 findNoCase(const char* text, int64 start = 0) const;
    bool contains(const char* text) const;
    // Ignoring ASCII case; false for a null or empty text.
    bool containsNoCase(const char* text) const { return findNoCase(text, 0) != -1; }
    // The first byte at or after start that occurs in chars.
    int64 findFirstOf(const char* chars, int64 start = 0) const;
    int64 findLast(char ch) const;
    int64 findLast(const char* text) const;
    // Empty or only white space.
    bool isBlank() const;

    // ---- Escaping (DStringEscaping.cpp) ----
    // Appends text with '"', '&', '\'', '<', '>' and control bytes as HTML references; a line
    // feed as "<BR>" when newlineAsBreak, a carriage return dropped.
    void appendHtmlEscaped(const char* text, bool newlineAsBreak);
    // In place, line feeds as "<BR>".
    void htmlEscape();
    // Appends an XML attribute: a blank, name, '=' and the value in double quotes, the value
    // written by appendHtmlEscaped (no "<BR>") so that no byte of it can end the quotes.
    void appendAttribute(const char* name, const char* value);
    // The value in decimal.
    void appendAttribute(const char* name, int64 value);
    // Appends text with every byte but ASCII letters and digits as '%' and two lower-case hex
    // digits.
    void appendPercentEncoded(const char* text);
    void percentEncode();
    // As appendPercentEncoded, but also keeps / \ : . - _ ? & = and bytes of 0x80 and above.
    void appendUrlEncoded(const char* text);
    void urlEncode();
    // Replaces the text by length bytes of text (length < 0: up to the NUL) URL-decoded: '%' and
    // two hex digits give that byte, '+' a blank. A '%' without two hex digits stays, and so
    // does "%00": a decoded NUL would cut the text short for some readers and not for others.
    void assignUrlDecoded(const char* text, int64 length);
    // assignUrlDecoded of the own text when it holds '%' or '+'.
    void urlDecode();
    // urlDecode for texts whose escapes may stand for ANSI code-page bytes: when the text was
    // 7-bit before and the decoded bytes are not valid UTF-8, they are read as ANSI text.
    void decodeUrlText();

    // ---- Trimming and editing (DStringEditing.cpp) ----
    // White space is 9 to 13 and 32; the no-break space is the UTF-8 pair C2 A0. The trims from
    // the right take the length from the NUL-terminated text first.
    void trimRight();
    void trimLeft();
    void trim();
    void trimLeftNbsp();
    void trimRightNbsp();
    // Every run of white space becomes one blank; with dropLeading a leading run goes.
    void collapseWhiteSpace(bool dropLeading);
    // Replaces the text by t1 (when not null), then a blank and each of t2 to t6 that is not null.
    void setSpaceSeparated(const char* t1, const char* t2, const char* t3, const char* t4,
                           const char* t5, const char* t6);
    // Removes one c at the start if present, then one c at the end if present.
    void trimChar(char c);
    void trimChar(char first, char last);
    // Removes open and close when the text has at least 2 bytes and is wrapped in them.
    void unquote(char quote);
    void unquote(char open, char close);
    // ASCII letters only; other bytes stay.
    void toLower();
    void toUpper();
    void toLowerAscii() { toLower(); }
    // Every occurrence of from becomes to (null to: removed); inserted text is not searched
    // again. Null or empty from: nothing.
    void replaceAll(const char* from, const char* to);
    void replaceAllNoCase(const char* from, const char* to);
    // Each byte from[i] becomes to[i]; with a null or empty to every byte of from is removed.
    void translateChars(const char* from, const char* to);
    void removeChar(char c);
    // Reverses the bytes.
    void reverse();
    // The variable's value (read in UTF-16 on Windows, stored as UTF-8) as the text; returns
    // the text, or null when the name is blank or the value is missing, empty or blank.
    const char* getEnvironmentVariable(const char* name);
    // Replaces every %NAME% reference of the process environment by its value, however long the
    // result; a blank text, or one the system cannot expand, stays as it is. Defined in the
    // system library.
    void expandEnvironment();
    // ---- Standard streams (DStringStreams.cpp) ----
    // Replaces the text by the characters read until the stream ends or fails, at most
    // maxLength of them when maxLength > 0; trailing NUL bytes are not counted. -1 (string
    // unchanged) when room for maxLength bytes cannot be made first; std::bad_alloc when the
    // text cannot grow later. Otherwise 0.
    int32 readStream(std::istream& in, int maxLength);
    // Reads one line into the present block without growing it: at most maxLength() - 1 bytes
    // up to the stream's newline; a longer line leaves the stream failed with the rest unread.
    // Trailing white space is cut.
    void readLine(std::istream& in);
    // ---- Whole files (defined with the file stream, in the system library) ----
    // Replaces the text by the file's bytes, at most maxLength when 0 < maxLength. -1 (text
    // empty) when the file cannot be opened or fully read, or holds more than 1 GiB.
    int32 loadFromFile(const char* fileName, ptrdiff_t maxLength);
    int32 loadFromFile(const wchar_t* fileName, ptrdiff_t maxLength);
    // As loadFromFile, then a UTF-8 mark is dropped and UTF-16LE with its mark becomes UTF-8.
    int32 loadTextFromFile(const char* fileName, ptrdiff_t maxLength);
    int32 loadTextFromFile(const wchar_t* fileName, ptrdiff_t maxLength);
    // Writes the bytes as they are (no mark, no line-end conversion), replacing the file or
    // after its last byte. 0, or the system error of the first failure (open, write or close).
    uint32 saveToFile(const char* fileName, bool append) const;
    uint32 saveToFile(const wchar_t* fileName, bool append) const;
    // As saveToFile; a failure throws DFileException for "writing text file".
    void saveToFileOrThrow(const char* fileName, bool append) const;

    // Appends text (length < 0: up to the NUL) safe for one log line: bytes 0x20-0x7F as they are
    // ("%" before a hex digit doubled), every other byte as "%" and two upper-case hex digits; CR
    // and LF kept unless escapeLineBreaks.
    void appendLogEscaped(const char* text, int64 length, bool escapeLineBreaks);
    // The same for UTF-16: units U+0020-U+D7FF (but U+200C-U+200F) as UTF-8, others as "U+XXXX"
    // (256 and above) or "%XX".
    void appendLogEscapedWide(const wchar_t* text, int64 length, bool escapeLineBreaks);

    // The system's message for code (-1: the thread's last error), trailing white space removed,
    // then " (code)"; just "(code)" when the system has no message. Code 0 changes nothing.
    void setSystemErrorText(int code);

    // ---- Paths and URLs (DStringPaths.cpp; free functions in PathFunctions.h) ----
    // A separator is a backslash or a slash. Backslashes are written into file-system paths,
    // slashes into URLs. The out-strings may be this string itself.
    bool isUrl() const;
    // Drive path: its first 3 characters; UNC path: '\\server\share'; a leading separator:
    // that one character; exactly a letter and ':': that and a backslash; otherwise empty.
    void getRoot(DString& root) const;
    // getRoot without the trailing separator of a root of 2 or more characters ('C:\' -> 'C:').
    void getRootNoSeparator(DString& root) const;
    // The text before the last separator; that separator when it is the first character, and
    // kept when it ends a "://" ('http://host' -> 'http://'); empty without separator.
    void getFolder(DString& folder) const;
    // The text after the last separator; all of it when there is none.
    void getFileName(DString& name) const;
    void splitPath(DString& folder, DString& name) const;
    // Keeps the text after the last separator; the new length, -1 (unchanged) without one.
    int64 stripDirectory();
    // Cuts the text at its last separator, which stays in 'C:\'. Its index; -1 (unchanged)
    // without one, 0 for the empty text.
    int64 removeLastComponent();
    // The first separator of the text; a backslash when there is none.
    char separatorChar() const;
    bool hasSeparator() const;

    // The extension (PathFunctions.h, FindExtensionDot) without its '.'; empty when none.
    void getExtension(DString& ext) const;
    // Replaces the extension by ext (one leading '.' skipped; empty ext removes it with its
    // '.'), or adds it when there is none. Nothing for the empty text.
    DString& setExtension(const char* ext);
    // Appends '.' unless ext starts with one, then ext.
    void appendExtension(const char* ext);
    // The extension equals ext (one leading '.' skipped), ignoring case.
    bool hasExtension(const char* ext) const;
    // 'name.ext' -> 'name' a b '.ext'; a name without extension gets no '.'.
    void insertBeforeExtension(const char* a, const char* b);

    // Appends name, with a separator in between unless the text is empty, ends in one or name
    // starts with one: a slash for a URL, else a backslash.
    DString& appendPath(const char* name);
    // Every backslash and slash becomes separator.
    void convertSlashes(char separator);
    // Rebuilds the path from its components with backslashes: "." dropped, ".." removes the
    // component before it (never the root; leading ".." of a relative path are dropped),
    // doubled separators gone. A trailing separator comes back only with keepTrailingSeparator.
    void normalizePath(bool keepTrailingSeparator);
    // A relative text becomes baseFolder joined with it; its leading "..\" each remove one
    // component of baseFolder, never its root. Other texts are not changed.
    void makeAbsolutePath(const char* baseFolder);
    // The body of makeAbsolutePath: the result is built in work, then copied into the text.
    void resolveRelativePath(const char* baseFolder, DString& work);
    // An absolute text becomes relative to baseFolder ("..\" for each further base component);
    // unchanged when they share no leading component. The same path gives ".".
    void makeRelativePath(const char* baseFolder);
    // Turns the text into a name the file system accepts: characters it refuses replaced,
    // white space tidied, trailing dots and blanks cut, "_" before a reserved device name or a
    // blank result. A blank text stays as it is.
    void makeValidFileName();
    // The short (8.3) form from the system; unchanged when there is none.
    void toShortPath();

    // Replaces the text (null = empty) with every backslash turned into a slash.
    void assignWithForwardSlashes(const char* text);
    // Cuts the text at its first '?'.
    void cutAtQuery();

protected:
    // Writes the NUL after the text into the current block.
    void syncWithBuffer();

private:
    // The appends that may need a larger block.
    void appendGrowing(const char* data, int64 n);
    void appendCharGrowing(char c);
    void initOwnBlock(int64 capacity);
    void initCallerBlock(char* buffer, int64 size);
    void appendDigits(const char* digits);

    AllocatorClientForVector<char> buffer_;
    int64 length_ = 0;
};

// Empties text, then text.readLine(in).
std::istream& operator>>(std::istream& in, DString& text);
// The text up to its NUL; the stream's width and fill apply.
std::ostream& operator<<(std::ostream& out, const DString& text);

inline const char* TextOf(const DString* s)
{
    return s ? s->str() : nullptr;
}
inline const char* TextOf(const char* s)
{
    return s;
}

// A DString that starts on a buffer of N bytes inside the object and moves to the heap when the
// text outgrows it.
template <int N>
class DStringFixedBuffer : public DString {
    static_assert(N >= 2, "the inline buffer holds at least one byte and the NUL");

public:
    DStringFixedBuffer() : DString(inlineBuffer_, N) { clearInline(); }
    DStringFixedBuffer(const char* text) : DString(inlineBuffer_, N)
    {
        clearInline();
        append(text);
    }
    DStringFixedBuffer(const DString& other) : DString(inlineBuffer_, N)
    {
        clearInline();
        append(other);
    }
    DStringFixedBuffer(const DStringFixedBuffer& other) : DString(inlineBuffer_, N)
    {
        clearInline();
        append(other);
    }
    using DString::operator=;
    DStringFixedBuffer& operator=(const DStringFixedBuffer& other)
    {
        assign(other);
        return *this;
    }
    bool usesInlineBuffer() const { return str() == inlineBuffer_; }

private:
    void clearInline()
    {
        for (int i = 0; i < N; ++i)
            inlineBuffer_[i] = 0;
    }

    char inlineBuffer_[N];
};

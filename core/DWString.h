#pragma once
// DWString: the library's UTF-16 text: a growable, NUL-terminated buffer of
// 16-bit units used wherever Windows takes or returns wide text. On Windows wchar_t is a
// UTF-16 unit; in the host build (wchar_t of 32 bits) each wchar_t still holds one UTF-16 unit.
//
// The conversions from UTF-8 and the ANSI code page are in DWStringEncodings.cpp;
// search, comparison, wildcard and escaping members are declared in their own block below and
// live in DWStringSearch.cpp.

#include "AllocatorClientForVector.h"
#include "Types.h"

#include <cstddef>
#include <iosfwd>

// Units before the NUL; 0 for null.
ptrdiff_t WideTextLength(const wchar_t* text);
// Copies count units; source and target may overlap.
void CopyUnits(wchar_t* dest, const wchar_t* src, ptrdiff_t count);

class DWString {
public:
    // ---- Construction ----
    DWString();
    explicit DWString(ptrdiff_t capacity);
    DWString(const DWString& other);
    DWString(const wchar_t* text);
    // A UTF-8 text (null counts as empty).
    DWString(const char* text);
    ~DWString();

    static DWString fromUtf8(const char* text);
    static DWString fromAnsi(const char* text);

    // ---- Capacity ----
    // Grows to hold n units and the NUL, keeping the text; allocator_bad_alloc on failure.
    void reserve(ptrdiff_t n);
    // As reserve; false (nothing changed) when memory is exhausted.
    bool tryReserve(ptrdiff_t n);
    // Empties the text; replaces the buffer unless its capacity is greater than n + 1.
    void clearAndReserve(ptrdiff_t n);

    // ---- Assignment ----
    void assign(const wchar_t* text);
    void assign(const wchar_t* text, ptrdiff_t length);
    void assign(const DWString& other);
    DWString& operator=(const wchar_t* text);
    DWString& operator=(const DWString& other);
    // Empties, then appends count units one by one (NUL units included).
    void assignUnits(const wchar_t* units, ptrdiff_t count);
    // The file's bytes as UTF-16LE units (a first U+FEFF dropped, an odd last byte ignored);
    // -1 (text empty) when the file cannot be read. Defined with the file stream.
    int32 loadFromFile(const char* fileName, ptrdiff_t maxLength);
    int32 loadFromFile(const wchar_t* fileName, ptrdiff_t maxLength);
    // Replaces the file with the mark FF FE and the units in little-endian order. 0, or -1 when
    // the file cannot be created or written. Defined with the file stream.
    int32 saveToFileUtf16(const char* fileName) const;
    int32 saveToFileUtf16(const wchar_t* fileName) const;
    void clear();
    // Length = n clamped to 0..maxLength, NUL written there.
    void setLength(ptrdiff_t n);

    // ---- UTF-8 and ANSI text (DWStringEncodings.cpp) ----
    // length < 0: up to the NUL; null gives the empty text. 7-bit fast path, else assignUtf8.
    void assign(const char* text, ptrdiff_t length);
    // The general UTF-8 path of assign (const char*, length).
    void assignUtf8(const char* text, ptrdiff_t length);
    // Copies bytes 1..0x7F as units; false and the empty text at a byte 0 or >= 0x80.
    bool assignAscii(const char* text, ptrdiff_t length);
    // A NUL-terminated text in the ANSI code page; null or empty gives the empty text.
    void assignAnsi(const char* text);

    // ---- Appending ----
    void append(wchar_t unit);
    // The byte as the unit of the same value 0..255 (never sign-extended).
    void append(char ch);
    // Each byte as by append (char); no UTF-8 decoding. Null appends nothing.
    DWString& appendAscii(const char* text);
    // Null appends nothing; n < 0 means up to the NUL.
    void append(const wchar_t* text, ptrdiff_t n);
    void append(const wchar_t* text);
    DWString& operator<<(const wchar_t* text);
    void append(int value);
    DWString& operator<<(int value);

    // ---- Editing in place ----
    void insert(const wchar_t* text, ptrdiff_t pos);
    void remove(ptrdiff_t pos, ptrdiff_t count);
    // n >= 0 keeps the first n units; n < 0 removes -n units from the end.
    void truncate(ptrdiff_t n);
    void replaceAll(const wchar_t* from, const wchar_t* to);
    void replaceFirst(const wchar_t* from, const wchar_t* to);
    // to == 0 (from != 0) removes every from.
    void replaceChar(wchar_t from, wchar_t to);
    bool changeChar(wchar_t from, wchar_t to);
    // A null or empty to deletes every unit found in from.
    void translateChars(const wchar_t* from, const wchar_t* to);
    void trimLeft();
    ptrdiff_t trimRight();
    void trim();
    ptrdiff_t collapseWhiteSpace();
    void padTo(ptrdiff_t n, wchar_t fill);
    void toLower();
    void toUpper();
    // Every unit through the C run time's locale-aware upper-casing (towupper), in place.
    void makeUpper();
    void swapByteOrder();

    // ---- Access ----
    const wchar_t* str() const { return text_; }
    wchar_t* data() { return text_; }
    ptrdiff_t length() const { return static_cast<ptrdiff_t>(length_); }
    ptrdiff_t maxLength() const { return static_cast<ptrdiff_t>(maxLength_); }
    ptrdiff_t capacity() const { return static_cast<ptrdiff_t>(buffer_.capacity()); }
    bool isEmpty() const { return length_ == 0; }
    // The last unit; 0 for an empty string.
    wchar_t lastChar() const { return length_ > 0 ? text_[length_ - 1] : 0; }
    wchar_t operator[](ptrdiff_t i) const { return text_[i]; }
    // min(length, size) units, the rest of out zero-filled; no NUL when the text fills out.
    void copyTo(wchar_t* out, ptrdiff_t size) const;
#ifdef _WIN32
    // A new BSTR (SysAllocStringLen) of the text; null when the system cannot allocate it. The
    // caller frees it with SysFreeString. (BSTR is wchar_t* on Windows; declared so to keep
    // <windows.h> out of this header.)
    wchar_t* toBstr() const;
#endif

    // ---- Search and comparison (DWStringSearch.cpp) ----
    // Unit indexes; -1 means not found. Case is ignored for ASCII letters only. Start positions
    // below 0 count as 0.
    // Empty or only U+0009-U+000D and U+0020.
    bool isBlank() const;
    // As isBlank, also counting U+00A0, U+2000-U+200B, U+2028, U+2029, U+202F, U+205F and
    // U+3000 as white space.
    bool isBlankUnicode() const;
    bool startsWith(const wchar_t* prefix) const;
    bool endsWith(const wchar_t* suffix) const;
    // -1 for a null or empty text.
    ptrdiff_t find(const wchar_t* text, ptrdiff_t start = 0) const;
    ptrdiff_t findNoCase(const wchar_t* text, ptrdiff_t start = 0) const;
    ptrdiff_t find(wchar_t unit, ptrdiff_t start) const;
    // -1 for unit 0.
    ptrdiff_t findLast(wchar_t unit) const;

    // ---- Paths (DWStringPaths.cpp): the rules of the DString path members, on units ----
    // The extension without its '.'; empty when none.
    void getExtension(DWString& ext) const;
    // The extension equals ext (one leading '.' skipped), ignoring ASCII case.
    bool hasExtension(const wchar_t* ext) const;
    // Appends '.' unless ext starts with one, then ext.
    void appendExtension(const wchar_t* ext);
    // Appends name, with a separator unit in between unless the text is empty, ends in one or
    // name starts with one: a slash for a URL, else a backslash.
    void appendPath(const wchar_t* name);
    // DString::makeValidFileName on the UTF-8 form.
    void makeValidFileName();

private:
    // Grows the buffer to hold units units keeping the text; allocator_bad_alloc on failure.
    void growKeeping(int64 units);
    void syncAfterGrowth();

    AllocatorClientForVector<wchar_t> buffer_;
    wchar_t* text_ = nullptr;
    int64 length_ = 0;
    int64 maxLength_ = 0;
};

// The 2 x length bytes of the UTF-16 text, low byte of each unit first (DStringStreams.cpp).
std::ostream& operator<<(std::ostream& out, const DWString& text);

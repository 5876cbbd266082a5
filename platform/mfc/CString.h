#pragma once
// CString: the framework's text class as our code uses it: UTF-16 text over std::wstring, with
// the search, slicing and comparison members the code calls. Indexes are in UTF-16 units; a
// search that finds nothing answers -1.

#include <string>

class CString {
public:
    CString() = default;
    // Null counts as the empty text.
    CString(const wchar_t* text) : text_(text ? text : L"") {}
    CString(const wchar_t* text, int length) : text_(text ? text : L"", text && length > 0 ? length : 0) {}

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    const wchar_t* GetString() const { return text_.c_str(); }
    operator const wchar_t*() const { return text_.c_str(); }
    // The unit at index; 0 outside the text.
    wchar_t GetAt(int index) const { return index >= 0 && index < GetLength() ? text_[index] : L'\0'; }

    CString& operator=(const wchar_t* text);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(const CString& other);
    CString& operator+=(wchar_t unit);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const wchar_t* b);
    friend CString operator+(const wchar_t* a, const CString& b);
    bool operator==(const CString& other) const { return text_ == other.text_; }
    bool operator!=(const CString& other) const { return text_ != other.text_; }
    bool operator==(const wchar_t* other) const { return text_ == (other ? other : L""); }
    bool operator!=(const wchar_t* other) const { return !(*this == other); }

    // Searches from start (below 0: 0); -1 when not found or start lies beyond the text.
    int Find(wchar_t unit, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t unit) const;
    // Counts and positions are clamped to the text.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

private:
    explicit CString(std::wstring text) : text_(std::move(text)) {}

    std::wstring text_;
};

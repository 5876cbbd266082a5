/*
 * Implements CString's appending, concatenation, search and slicing over the wrapped std::wstring.
 * Null pointers count as empty text, and int indexes are clamped before they become size_t
 * positions.
 */
#include "CString.h"

#include <algorithm>

CString& CString::operator=(const wchar_t* text)
{
    text_ = text ? text : L"";
    return *this;
}

CString& CString::operator+=(const wchar_t* text)
{
    if (text)
        text_ += text;
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    text_ += other.text_;
    return *this;
}

CString& CString::operator+=(wchar_t unit)
{
    text_ += unit;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    // The friend operators build their results through the private std::wstring constructor.
    return CString(a.text_ + b.text_);
}

CString operator+(const CString& a, const wchar_t* b)
{
    return CString(a.text_ + (b ? b : L""));
}

CString operator+(const wchar_t* a, const CString& b)
{
    return CString((a ? a : L"") + b.text_);
}

int CString::Find(wchar_t unit, int start) const
{
    // A single unit is searched as a one-unit string, so both overloads share the same range
    // checks.
    return Find(std::wstring(1, unit).c_str(), start);
}

int CString::Find(const wchar_t* text, int start) const
{
    start = std::max(start, 0);
    // A start equal to the length is still allowed: Find(L"", 3) on "abc" answers 3.
    if (!text || start > GetLength())
        return -1;
    const size_t at = text_.find(text, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t unit) const
{
    const size_t at = text_.rfind(unit);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const
{
    // Left(-2) gives empty text, and Left(10) on "abc" gives "abc".
    return CString(text_.substr(0, static_cast<size_t>(std::clamp(count, 0, GetLength()))));
}

CString CString::Mid(int first) const
{
    // Passing the whole length lets the count clamp down to whatever follows first.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // The count is clamped to what remains after first: on "abcdef", Mid(4, 10) takes 2 units and
    // gives "ef".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(text_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

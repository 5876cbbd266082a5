// Path members of DWString: extensions, joining and valid file names on UTF-16 units.
#include "DWString.h"

#include "DString.h"
#include "PathFunctions.h"
#include "TextCompare.h"

#include <cstdint>
#include <optional>

namespace {

// True only when p points inside s's block of capacity() units. A null p or an unallocated block
// gives false.
bool LiesIn(const DWString& s, const wchar_t* p)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t block = reinterpret_cast<uintptr_t>(s.str());
    return p && block && at >= block && at < block + static_cast<uintptr_t>(s.capacity()) * sizeof(wchar_t);
}

// text, or a copy of it when it lies inside s, which is about to change.
const wchar_t* StableText(const DWString& s, const wchar_t* text, std::optional<DWString>& copy)
{
    // Text outside s is used as it is, and a null text is used as the empty text. Text inside s is
    // copied, because appending may move or overwrite the block.
    if (!LiesIn(s, text))
        return text ? text : L"";
    copy.emplace(text);
    return copy->str();
}

// Drops one leading dot only: ".txt" and "txt" both give "txt", and "..txt" gives ".txt".
const wchar_t* SkipOneDot(const wchar_t* ext)
{
    return !ext ? L"" : (ext[0] == L'.' ? ext + 1 : ext);
}

} // namespace

void DWString::getExtension(DWString& ext) const
{
    const ptrdiff_t dot = FindExtensionDot(str(), length());
    // A dot at index d leaves the units after it; with d = 1 in "a.txt", ext becomes "txt". When
    // ext is this string, the part up to and including the dot is removed in place.
    if (dot < 0)
        ext.clear();
    else if (&ext == this)
        ext.remove(0, dot + 1);
    else
        ext.assign(str() + dot + 1, length() - dot - 1);
}

bool DWString::hasExtension(const wchar_t* ext) const
{
    const ptrdiff_t dot = FindExtensionDot(str(), length());
    // Without a dot the own extension counts as empty, so only an ext that is empty after its one
    // leading dot is skipped can match.
    const ptrdiff_t ownLength = dot >= 0 ? length() - dot - 1 : 0;
    const wchar_t* wanted = SkipOneDot(ext);
    return WideTextLength(wanted) == ownLength && EqualNoCase(str() + length() - ownLength, wanted, ownLength);
}

void DWString::appendExtension(const wchar_t* ext)
{
    std::optional<DWString> copy;
    const wchar_t* e = StableText(*this, ext, copy);
    if (e[0] != L'.')
        append(L'.');
    append(e);
}

void DWString::appendPath(const wchar_t* name)
{
    std::optional<DWString> copy;
    const wchar_t* component = StableText(*this, name, copy);
    const wchar_t* s = str() ? str() : L"";
    // The separator is a slash only when IsUrl holds and neither IsDrivePath nor IsUncPath does.
    // No separator is added to an empty string, or when either side already has one at the join.
    const wchar_t separator = (IsDrivePath(s) || IsUncPath(s) || !IsUrl(s)) ? L'\\' : L'/';
    if (length() > 0 && !IsPathSeparator(s[length() - 1]) && !IsPathSeparator(component[0]))
        append(separator);
    append(component);
}

void DWString::makeValidFileName()
{
    DString name;
    name.assignWide(str(), length());
    name.makeValidFileName();
    assign(name.str(), static_cast<ptrdiff_t>(name.length()));
}

// Classification of path and URL texts, extension tests, reserved device names and the folder
// queries. The byte and unit forms share one template each.
#include "PathFunctions.h"

#include "CopyText.h"
#include "SystemFolders.h"
#include "TextCompare.h"

#include <cstring>

namespace {

template <typename T>
ptrdiff_t LengthOf(const T* text)
{
    // A null text counts as length 0.
    ptrdiff_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

template <typename T>
bool IsAsciiLetter(T c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <typename T>
bool DrivePath(const T* p)
{
    // Each test stops at the NUL, so no byte past the end is read.
    return p && IsAsciiLetter(p[0]) && p[1] == ':' && IsPathSeparator(p[2]);
}

template <typename T>
bool UncPath(const T* p)
{
    // Needs two backslashes, a third unit that is neither NUL nor a backslash, and a fourth that
    // is not NUL. The search for another backslash then starts at the fourth unit. Example:
    // "\\server\share" passes these checks and finds the backslash after "server".
    if (!p || p[0] != '\\' || p[1] != '\\' || p[2] == 0 || p[2] == '\\' || p[3] == 0)
        return false;
    for (const T* q = p + 3; *q; ++q) {
        if (*q == '\\')
            return true;
    }
    return false;
}

template <typename T>
bool Url(const T* p)
{
    if (!p)
        return false;
    // Any run of ASCII letters is skipped, including an empty one, so "://x" counts as a URL.
    while (IsAsciiLetter(*p))
        ++p;
    return p[0] == ':' && p[1] == '/' && p[2] == '/';
}

template <typename T>
bool RelativePath(const T* p)
{
    // A null path counts as relative, like the empty one.
    if (!p)
        return true;
    return !IsPathSeparator(p[0]) && !DrivePath(p) && !UncPath(p) && !Url(p);
}

template <typename T>
bool HttpUrl(const T* p)
{
    if (!p)
        return false;
    // Compared unit by unit, so a text shorter than the prefix stops at its NUL.
    auto startsWith = [p](const char* prefix) {
        for (ptrdiff_t i = 0; prefix[i]; ++i) {
            if (ToLowerAscii(p[i]) != static_cast<T>(prefix[i]))
                return false;
        }
        return true;
    };
    if (startsWith("http://"))
        return p[7] != 0;
    return startsWith("https://");
}

template <typename T>
bool StopsExtensionSearch(T c)
{
    switch (c) {
    case ' ': case '\\': case '/': case '?': case '"': case '\'':
    case '<': case '>': case ',': case ':': case ';':
        return true;
    default:
        return false;
    }
}

template <typename T>
ptrdiff_t ExtensionDot(const T* text, ptrdiff_t length)
{
    const ptrdiff_t kWindow = 12;
    if (!text)
        return -1;
    // Only the last 12 units are searched. Example: "archive.tar" with length 11 finds the '.' at
    // index 7; "dir.d\file" meets the backslash before any '.' and gives -1.
    const ptrdiff_t first = length > kWindow ? length - kWindow : 0;
    for (ptrdiff_t i = length - 1; i >= first; --i) {
        if (text[i] == '.')
            return i;
        if (StopsExtensionSearch(text[i]))
            return -1;
    }
    return -1;
}

const char* SkipOneDot(const char* ext)
{
    return !ext ? "" : (ext[0] == '.' ? ext + 1 : ext);
}

// Each name, the last one included, is followed by a '|', so the lookup below always finds an end
// and compares whole entries.
const char kReservedDeviceNames[] =
    "CON|PRN|AUX|NUL|COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|COM9|LPT1|LPT2|LPT3|LPT4|LPT5|LPT6|LPT7|LPT8|LPT9|";

} // namespace

bool IsDrivePath(const char* path) { return DrivePath(path); }
bool IsDrivePath(const wchar_t* path) { return DrivePath(path); }
bool IsUncPath(const char* path) { return UncPath(path); }
bool IsUncPath(const wchar_t* path) { return UncPath(path); }
bool IsUrl(const char* text) { return Url(text); }
bool IsUrl(const wchar_t* text) { return Url(text); }
bool IsRelativePath(const char* path) { return RelativePath(path); }
bool IsRelativePath(const wchar_t* path) { return RelativePath(path); }
bool IsHttpUrl(const char* text) { return HttpUrl(text); }
bool IsHttpUrl(const wchar_t* text) { return HttpUrl(text); }

bool IsDot(const char* text)
{
    return text && std::strcmp(text, ".") == 0;
}

bool IsDotDot(const char* text)
{
    return text && std::strcmp(text, "..") == 0;
}

const char* FindFileNamePart(const char* path, bool lastCharCounts)
{
    const ptrdiff_t n = LengthOf(path);
    // A single character without lastCharCounts would leave nothing to search.
    if (n == 0 || (n == 1 && !lastCharCounts))
        return nullptr;
    // Example: "a\b\" without lastCharCounts starts at 'b' and returns "b\". With lastCharCounts,
    // the trailing backslash is found first and the result points at the closing NUL.
    for (ptrdiff_t i = lastCharCounts ? n - 1 : n - 2; i >= 0; --i) {
        if (IsPathSeparator(path[i]))
            return path + i + 1;
    }
    return path;
}

ptrdiff_t FindExtensionDot(const char* text, ptrdiff_t length)
{
    return ExtensionDot(text, length);
}

ptrdiff_t FindExtensionDot(const wchar_t* text, ptrdiff_t length)
{
    return ExtensionDot(text, length);
}

bool NameHasExtension(const char* name, const char* ext)
{
    ext = SkipOneDot(ext);
    const ptrdiff_t n = LengthOf(name);
    const ptrdiff_t k = LengthOf(ext);
    // Example: "file.TXT" and ".txt" give n 8 and k 3, a '.' at index 4, and "TXT" equal to "txt".
    // An empty ext matches only a name that ends in '.'.
    return n >= k + 1 && name[n - k - 1] == '.' && EqualNoCase(name + n - k, ext, k);
}

bool SameExtension(const char* a, const char* b)
{
    return CompareNoCase(SkipOneDot(a), SkipOneDot(b)) == 0;
}

bool IsReservedDeviceName(const char* name)
{
    // Seven bytes keep at most the first six characters and a NUL.
    char head[7] = {};
    CopyText(head, name, sizeof head);
    // A '.' after three or four characters cuts the name there: "AUX.txt" becomes "AUX" and
    // "com9.tar.gz" becomes "com9". "CONSOLE" stays six characters long and fails the length test.
    if (head[3] == '.')
        head[3] = 0;
    else if (head[3] != 0 && head[4] == '.')
        head[4] = 0;
    const size_t n = std::strlen(head);
    if (n != 3 && n != 4)
        return false;
    for (size_t i = 0; i < n; ++i)
        head[i] = ToUpperAscii(head[i]);
    // A whole entry of the list: at its start or after a '|', and followed by '|'.
    for (const char* entry = kReservedDeviceNames; *entry;) {
        const char* end = std::strchr(entry, '|');
        if (static_cast<size_t>(end - entry) == n && std::memcmp(entry, head, n) == 0)
            return true;
        entry = end + 1;
    }
    return false;
}

void GetTempFilePath(DString& path, const char* fileName)
{
    ReadTempFolder(path);
    // A blank answer from the system falls back to the root of drive C.
    if (path.isBlank())
        path = "c:\\";
    if (!IsBlank(fileName))
        path.appendPath(fileName);
}

void GetCurrentFolder(DString& out)
{
    ReadCurrentFolder(out);
}

#include "FileSystem.h"

#include "DWString.h"
#include "DebugLog.h"
#include "UniqueHandle.h"

#include <cstring>

namespace {

// The UTF-16 form of a UTF-8 path with the long-name prefix where it needs one.
DWString LongWidePath(const char* path)
{
    DWString wide;
    wide.assign(path ? path : "", -1);
    AddLongPathPrefix(wide, false);
    return wide;
}


// The longest name Windows gives back (UTF-16 units, the NUL included).
const DWORD kLongestName = 32768;

// out = the text of a folder call that answers the units written, or the size it needs (the NUL
// included) when the buffer is too small; the buffer grows to that size.
template <typename Call>
void ReadFolder(Call call, DString& out)
{
    out.clear();
    DWString buffer;
    UINT units = MAX_PATH;
    while (units < kLongestName) {
        buffer.reserve(static_cast<ptrdiff_t>(units));
        const UINT answer = call(buffer.data(), units + 1);
        if (answer == 0)
            return;
        if (answer <= units) {
            out.assignWide(buffer.str(), static_cast<int64>(answer));
            return;
        }
        units = answer;
    }
}

} // namespace

bool FileExists(const char* path)
{
    return GetPathAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsExistingFile(const char* path)
{
    const DWORD attributes = GetPathAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const char* path)
{
    // GetPathAttributes collapses doubled backslashes and drops a trailing one (AddLongPathPrefix).
    const DWORD attributes = GetPathAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int64 GetFileSizeByName(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(LongWidePath(path).str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return -1;
    return (static_cast<int64>(data.nFileSizeHigh) << 32) + data.nFileSizeLow;
}

uint32 GetModulePath(HMODULE module, DString& out)
{
    out.clear();
    DWString buffer;
    // GetModuleFileNameW fills the whole buffer when the name does not fit: try again larger.
    for (DWORD units = MAX_PATH; units <= kLongestName; units *= 2) {
        buffer.reserve(static_cast<ptrdiff_t>(units));
        const DWORD answer = GetModuleFileNameW(module, buffer.data(), units);
        if (answer == 0)
            return 0;
        if (answer < units) {
            out.assignWide(buffer.str(), static_cast<int64>(answer));
            return answer;
        }
    }
    return 0;
}

void GetWindowsFolder(DString& out)
{
    ReadFolder([](wchar_t* buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); }, out);
}

void GetSystemFolder(DString& out)
{
    ReadFolder([](wchar_t* buffer, UINT size) { return GetSystemDirectoryW(buffer, size); }, out);
}

void GetProgramPath(DString& out)
{
    GetModulePath(nullptr, out);
}

void GetProgramFolder(DString& out)
{
    GetProgramPath(out);
    out.removeLastComponent();
}

int32 MakeDirectoryTree(const char* path)
{
    if (DirectoryExists(path) || MakeDirectory(path))
        return 1;
    DString parent(path ? path : "");
    parent.removeLastComponent();
    if (std::strcmp(parent.str(), path ? path : "") == 0)
        return 0;
    MakeDirectoryTree(parent.str());
    // Somebody else may have made it meanwhile.
    return MakeDirectory(path) || DirectoryExists(path) ? 1 : 0;
}

BOOL CopyFileLogged(const char* source, const char* target, bool failIfExists)
{
    const BOOL copied = CopyFileW(LongWidePath(source).str(), LongWidePath(target).str(), failIfExists);
    if (!copied && IsDebugLogOn()) {
        const DWORD error = GetLastError();
        DString line("CopyFile failed: ");
        line << '"' << TextOrEmpty(source) << '"' << " --> " << '"' << TextOrEmpty(target) << '"' << ' ';
        DString message;
        message.setSystemErrorText(static_cast<int>(error));
        line << message;
        DebugLog(line.str());
        SetLastError(error);
    }
    return copied;
}

BOOL CopyFileWithTimes(const char* source, const char* target, bool failIfExists)
{
    DFileTimes times;
    {
        DFile file;
        if (file.open(source, ModeRead | ModeShareWrite) == 0)
            times = file.fileTimes();
    }
    const BOOL copied = CopyFileLogged(source, target, failIfExists);
    if (copied && times.valid)
        SetFileTimesByName(target, times);
    return copied;
}

bool SetFileTimesByName(const char* path, const DFileTimes& times)
{
    // Changing times needs only FILE_WRITE_ATTRIBUTES, which a read-only file grants too, so
    // its attributes are never touched.
    const UniqueFileHandle file(OpenFileHandle(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    return file && times.applyToHandle(file.get());
}

void NormalizeLongPath(DString& path)
{
    const DWString wide = LongWidePath(path.str());
    path.assignWide(wide.str(), static_cast<int64>(wide.length()));
}

bool ClearReadOnlyAttribute(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    DebugLog("  fixing file attribute");
    if (!SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY)) {
        DebugLog("  set failed -- error = ", static_cast<int32>(GetLastError()));
        return false;
    }
    return true;
}

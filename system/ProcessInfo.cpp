/*
 * Answers questions about the running process through Win32 calls (its token's elevation, its
 * program folder, its manifest, file times) and starts programs elevated through the shell. Paths
 * come from GetProgramPath as UTF-8 and become CString through DWString. GetModuleFolder is the
 * base for the folder helpers and for LaunchElevated. Failing system calls give false, CTime() or
 * the fallback time rather than an error report.
 */
#include "ProcessInfo.h"

#include "DWString.h"
#include "DebugLog.h"
#include "UniqueHandle.h"
#include "FileSystem.h"
#include "PathFunctions.h"
#include "RegistryUtilities.h"
#include "TextCompare.h"
#include "VersionInfoEx.h"

#include <algorithm>
#include <exception>
#include <shellapi.h>

namespace {

// The signature of ChangeWindowMessageFilterEx, looked up at run time by AllowWindowMessage.
typedef BOOL(WINAPI* ChangeWindowMessageFilterExFunction)(HWND, UINT, DWORD, void*);

bool IsSeparator(wchar_t unit)
{
    return unit == L'\\' || unit == L'/';
}

// The last backslash or slash; -1 without one.
int LastSeparator(const CString& path)
{
    // ReverseFind gives -1 when the character is missing, so max picks whichever separator comes
    // later: "a/b\c" gives 3.
    return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
}

} // namespace

bool IsWindows64Bit()
{
    return IsWin64();
}

bool IsElevatedToken(DWORD elevated, TOKEN_ELEVATION_TYPE type)
{
    return elevated != 0 && (type == TokenElevationTypeDefault || type == TokenElevationTypeFull);
}

bool IsProcessElevated()
{
    UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_READ, token.put()))
        return false;
    TOKEN_ELEVATION elevation {};
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    // Both queries must succeed, since IsElevatedToken accepts the flag only together with the
    // default or full type.
    if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size))
        return false;
    if (!GetTokenInformation(token.get(), TokenElevationType, &type, sizeof(type), &size))
        return false;
    return IsElevatedToken(elevation.TokenIsElevated, type);
}

bool LaunchElevated(const wchar_t* file, const wchar_t* parameters, const wchar_t* folder)
{
    const CString programFolder = GetModuleFolder();
    const CString workFolder = IsBlank(folder) ? programFolder : CString(folder);
    CString target(file);
    // A relative file is prefixed with the program folder and a backslash: "setup.exe" becomes
    // "C:\app\setup.exe" for the folder "C:\app".
    if (IsRelativePath(file))
        target = programFolder + L"\\" + target;
    // "runas" asks the shell for elevation; systems before Vista get a plain "open".
    const wchar_t* verb = VersionInfoEx().isVistaOrLater() ? L"runas" : L"open";

    SHELLEXECUTEINFOW execute {};
    execute.cbSize = sizeof(execute);
    execute.lpVerb = verb;
    execute.lpFile = target;
    execute.lpParameters = parameters;
    execute.lpDirectory = workFolder;
    execute.nShow = SW_SHOW;
    const BOOL started = ShellExecuteExW(&execute);
    DebugLog("ShellExecute returned: ", static_cast<int32>(started));
    return started != FALSE;
}

bool RelaunchElevated(const wchar_t* parameters, const wchar_t* folder)
{
    DString program;
    GetProgramPath(program);
    return LaunchElevated(DWString(program.str()).str(), parameters, folder);
}

CString GetModuleFolder()
{
    DString path;
    GetProgramPath(path);
    CString folder(DWString(path.str()).str());
    const int separator = LastSeparator(folder);
    // A separator at position 0, or none, leaves the whole path; "C:\app\tool.exe" gives "C:\app".
    if (separator > 0)
        folder = folder.Left(separator);
    return folder;
}

CString GetProgramFolder()
{
    return GetModuleFolder();
}

void GetModuleFolder(CString& out)
{
    out = GetModuleFolder();
}

CString GetProgramFolderFile(const wchar_t* name)
{
    CString path = GetModuleFolder();
    const wchar_t* tail = name ? name : L"";
    // With folder "C:\app", "data.ini" gives "C:\app\data.ini" and "\data.ini" is appended as it
    // is; a folder that uses "/" gets "/" as its added separator.
    if (!IsSeparator(tail[0])) {
        const int separator = LastSeparator(path);
        if (separator < 0)
            path += L'\\';
        else if (separator != path.GetLength() - 1)
            path += path.GetAt(separator);
    }
    path += tail;
    return path;
}

void GetProgramFolderFile(const char* name, DString& out)
{
    GetProgramFolder(out);
    out.appendPath(name);
}

bool HasSegmentHeapManifest(HMODULE module)
{
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    if (!resource)
        return false;
    const DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    // The search is a byte scan bounded by size, since the resource bytes need not end with a NUL.
    if (!bytes || size == 0)
        return false;
    static const char kWord[] = "SegmentHeap";
    const DWORD wordLength = sizeof(kWord) - 1;
    // at + wordLength <= size keeps every compare inside the resource; a resource shorter than the
    // word never enters the loop.
    for (DWORD at = 0; at + wordLength <= size; ++at) {
        if (memcmp(bytes + at, kWord, wordLength) == 0)
            return true;
    }
    return false;
}

void AllowWindowMessage(HWND window, unsigned message, unsigned action)
{
    // GetModuleHandleW only finds an already loaded user32.dll; nothing is loaded here.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32)
        return;
    auto change = reinterpret_cast<ChangeWindowMessageFilterExFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")));
    if (change)
        change(window, message, action, nullptr);
}

void AcceptDroppedFiles(HWND window)
{
    DragAcceptFiles(window, TRUE);
    // 1 is the action value that allows the message (MSGFLT_ALLOW).
    const unsigned kAllow = 1;
    AllowWindowMessage(window, WM_DROPFILES, kAllow);
    AllowWindowMessage(window, WM_COPYDATA, kAllow);
    // The message that carries the dropped data between integrity levels.
    AllowWindowMessage(window, 0x49, kAllow);
}

bool GetFindLastWriteTime(CFileFind& finder, CTime& time)
{
    try {
        // The fallback is stored first, so time holds it whenever GetLastWriteTime fails or
        // throws.
        time = CTime(1971, 1, 1, 1, 1, 1);
        return finder.GetLastWriteTime(time) != FALSE;
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        return false;
    }
}

CTime FileTimeToLocalTime(const FILETIME& fileTime)
{
    if (fileTime.dwHighDateTime == 0 && fileTime.dwLowDateTime == 0)
        return CTime();
    try {
        SYSTEMTIME utc;
        SYSTEMTIME local;
        if (!FileTimeToSystemTime(&fileTime, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
            return CTime();
        // Fields outside these ranges give CTime() instead of reaching the CTime constructor.
        if (local.wYear < 1970 || local.wMonth < 1 || local.wMonth > 12 || local.wDay < 1 || local.wDay > 31 ||
            local.wHour > 23 || local.wMinute > 59 || local.wSecond > 59)
            return CTime();
        // The last argument -1 lets the system decide whether daylight saving time applies.
        return CTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, -1);
    } catch (...) {
        return CTime();
    }
}

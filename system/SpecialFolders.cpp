/*
 * Finds per-user folders. Documents and LocalAppDataLow come from SHGetKnownFolderPath, looked up
 * in shell32.dll at run time, with SHGetFolderPathW as the fallback. The low-integrity temp folder
 * is built from LocalAppDataLow or TEMP and created when missing. A test hook set through
 * SetKnownFolderLookupForTesting replaces only the LocalAppDataLow lookup.
 */
#include "SpecialFolders.h"

#include "DFile.h"
#include "DebugLog.h"
#include "DynamicLib.h"
#include "Environment.h"
#include "PathFunctions.h"
#include "TextEncodings.h"

#include <shlobj.h>

namespace {

// FOLDERID_LocalAppDataLow.
const GUID kLocalAppDataLowId = {0xA520A1A4, 0x1780, 0x4FF6, {0xBD, 0x18, 0x16, 0x73, 0x43, 0xC5, 0xAF, 0x16}};
// FOLDERID_Documents.
const GUID kDocumentsId = {0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};

using KnownFolderPathFunction = HRESULT(WINAPI*)(const GUID& id, DWORD flags, HANDLE token, PWSTR* path);

// Null means the real lookup is used.
bool (*g_knownFolderLookup)(PWSTR*, HRESULT*) = nullptr;

// Frees a path the shell allocated.
class ShellPath {
public:
    // Frees on every path, including after a failed call; freeing null does nothing.
    ~ShellPath() { CoTaskMemFree(path_); }
    PWSTR* address() { return &path_; }
    const wchar_t* get() const { return path_; }

private:
    PWSTR path_ = nullptr;
};

// SHGetKnownFolderPath of shell32.dll, looked up at run time, for the folder id; false when the
// library or the function is missing.
bool CallKnownFolderPath(const GUID& id, PWSTR* path, HRESULT* result)
{
    // The function pointer is used only while shell is alive in this scope.
    const DynamicLib shell("shell32.dll", false);
    const auto function = reinterpret_cast<KnownFolderPathFunction>(shell.getProcAddress("SHGetKnownFolderPath", false));
    if (!function)
        return false;
    *result = function(id, 0, nullptr, path);
    return true;
}

} // namespace

bool GetKnownFolderPathDynamic(PWSTR* path, HRESULT* result)
{
    if (g_knownFolderLookup)
        return g_knownFolderLookup(path, result);
    return CallKnownFolderPath(kLocalAppDataLowId, path, result);
}

bool GetDocumentsFolder(DString& out)
{
    out.clear();
    ShellPath path;
    HRESULT result = E_FAIL;
    // Needs the function, a success code and a non-null path; a path that converts to empty gives
    // false.
    if (CallKnownFolderPath(kDocumentsId, path.address(), &result) && SUCCEEDED(result) && path.get()) {
        out.assignWideText(path.get());
        return !out.isEmpty();
    }
    // SHGetFolderPathW writes at most MAX_PATH units; the buffer is larger and zero-filled.
    DWideTextBuffer buffer;
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buffer.data())))
        return false;
    out.assignWideText(buffer.data());
    return !out.isEmpty();
}

bool GetLocalAppDataLowFolder(DWString& out)
{
    out.clear();
    ShellPath path;
    HRESULT result = E_FAIL;
    // Success returns true even when the path is empty.
    if (GetKnownFolderPathDynamic(path.address(), &result) && SUCCEEDED(result)) {
        out.assign(path.get());
        return true;
    }
    // SHGetFolderPathW writes at most MAX_PATH units; the buffer is larger and zero-filled.
    DWideTextBuffer buffer;
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer.data())))
        return false;
    out.assign(buffer.data());
    return true;
}

bool GetLowIntegrityTempFolder(DString& out)
{
    out.clear();
    DWString folder;
    // TEMP is read only when both lookups fail; otherwise Temp goes under LocalAppDataLow.
    if (GetLocalAppDataLowFolder(folder)) {
        if (!folder.isEmpty())
            out.assignWide(folder.str());
        out.appendPath("Temp");
    } else {
        ReadEnvironmentVariable("TEMP", out);
    }
    // A blank or relative result is refused before anything is created.
    if (out.isBlank() || IsRelativePath(out.str()))
        return false;
    return MakeFolderIfMissing(out.str());
}

bool MakeFolderIfMissing(const char* path)
{
    DWORD attributes = GetPathAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // ERROR_ALREADY_EXISTS is tolerated when the folder appears between the check and the
        // create; attributes are then read again.
        if (!MakeDirectory(path) && GetLastError() != ERROR_ALREADY_EXISTS) {
            DebugLogError("MakeFolderIfMissing: cannot create", path, "");
            return false;
        }
        attributes = GetPathAttributes(path);
    }
    // Files and reparse points, such as links and junctions, are refused as well as missing paths.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        DebugLog("MakeFolderIfMissing: not a plain folder:", path);
        return false;
    }
    return true;
}

void SetKnownFolderLookupForTesting(bool (*lookup)(PWSTR* path, HRESULT* result))
{
    // Null restores the real lookup.
    g_knownFolderLookup = lookup;
}

#include "DFileVersionInfo.h"

#include "DStringList.h"
#include "DWString.h"
#include "DebugLog.h"
#include "VersionInfoEx.h"

#include <cstring>
#include <vector>
#include <windows.h>
#include <winver.h>

namespace {

// Version resources larger than this are not taken for real.
const DWORD kLargestResource = 0x100000;

// found = the full path of name along the system's search path; false when it is not found.
bool SearchFile(const wchar_t* name, DWString& found)
{
    DWORD units = MAX_PATH;
    for (;;) {
        found.clearAndReserve(static_cast<ptrdiff_t>(units));
        const DWORD answer = SearchPathW(nullptr, name, nullptr, units, found.data(), nullptr);
        if (answer == 0)
            return false;
        if (answer < units) {
            found.setLength(static_cast<ptrdiff_t>(answer));
            return true;
        }
        // Too small: the answer is the room needed, the NUL included.
        units = answer;
    }
}

// The version resource of the file at path; false when it has none or an unlikely size.
bool LoadVersionBlock(const DWString& path, std::vector<BYTE>& block)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.str(), &ignored);
    if (size < 1 || size > kLargestResource)
        return false;
    block.assign(size, 0);
    return GetFileVersionInfoW(path.str(), 0, size, block.data()) != FALSE;
}

// The value of subBlock, with its length in bytes; null unless at least minBytes of it lie
// within the block.
const BYTE* QueryValue(const std::vector<BYTE>& block, const wchar_t* subBlock, UINT unitSize, UINT minBytes,
                       UINT* bytes)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), subBlock, &value, &length) || !value)
        return nullptr;
    const BYTE* start = static_cast<const BYTE*>(value);
    const BYTE* end = block.data() + block.size();
    if (start < block.data() || start >= end)
        return nullptr;
    // Texts are measured in UTF-16 units, everything else in bytes.
    const uint64 wanted = static_cast<uint64>(length) * unitSize;
    const uint64 available = static_cast<uint64>(end - start);
    *bytes = static_cast<UINT>(wanted < available ? wanted : available);
    return *bytes >= minBytes ? start : nullptr;
}

// The fixed part of the version resource in block.
const VS_FIXEDFILEINFO* FixedFileInfo(const std::vector<BYTE>& block)
{
    UINT bytes = 0;
    const BYTE* value = QueryValue(block, L"\\", 1, sizeof(VS_FIXEDFILEINFO), &bytes);
    const VS_FIXEDFILEINFO* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(value);
    return fixed && fixed->dwSignature == VS_FFI_SIGNATURE ? fixed : nullptr;
}

void LogVersionField(const char* label, uint32 value)
{
    DebugLog(label, value);
}

} // namespace

void DFileVersionInfo::clear()
{
    major = minor = build = revision = 0;
    fileDate.clear();
    fileName.clear();
    valid = false;
    is64Bit = false;
}

bool DFileVersionInfo::read(const wchar_t* name)
{
    clear();
    if (!name || !name[0])
        return false;
    // Everything below reads the file found, so that the version and the path belong together.
    DWString path;
    if (!SearchFile(name, path))
        return false;

    std::vector<BYTE> block;
    if (!LoadVersionBlock(path, block))
        return false;
    const VS_FIXEDFILEINFO* fixed = FixedFileInfo(block);
    if (!fixed)
        return false;
    major = HIWORD(fixed->dwFileVersionMS);
    minor = LOWORD(fixed->dwFileVersionMS);
    build = HIWORD(fixed->dwFileVersionLS);
    revision = LOWORD(fixed->dwFileVersionLS);

    fileName.assignWide(path.str(), path.length());
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (GetFileAttributesExW(path.str(), GetFileExInfoStandard, &attributes))
        fileDate.setFromFileTime(&attributes.ftLastWriteTime);
    DWORD binaryType = 0;
    is64Bit = GetBinaryTypeW(path.str(), &binaryType) && binaryType == SCS_64BIT_BINARY;
    valid = true;
    return true;
}

bool DFileVersionInfo::isAtLeast(const char* version) const
{
    DStringList pieces;
    pieces.appendTokens(version, '.', false);
    const int32 wanted[4] = {pieces.itemAsInt(0), pieces.count() > 1 ? pieces.itemAsInt(1) : 0,
                             pieces.count() > 2 ? pieces.itemAsInt(2) : 0,
                             pieces.count() > 3 ? pieces.itemAsInt(3) : 0};
    const int32 own[4] = {major, minor, build, revision};
    for (int i = 0; i < 4; ++i) {
        if (own[i] != wanted[i])
            return own[i] > wanted[i];
    }
    return true;
}

void DFileVersionInfo::GetVersionText(DString& out) const
{
    if (!valid) {
        out << ' ';
        return;
    }
    out << major << '.' << minor;
    if (build != 0 || revision != 0)
        out << '.' << build;
    if (revision != 0)
        out << '.' << revision << ' ';
}

void DFileVersionInfo::GetShortVersionText(DString& out) const
{
    if (valid)
        out << major << '.' << minor;
    else
        out << ' ';
}

void DFileVersionInfo::GetFullVersionText(DString& out) const
{
    if (!valid) {
        out << "Not found";
        return;
    }
    out << major << '.' << minor << '.' << build << '.' << revision << ' ';
    fileDate.appendUtcText(out);
}

bool ReadVersionString(const wchar_t* fileName, const wchar_t* name, DString& value)
{
    value.clear();
    DWString path;
    std::vector<BYTE> block;
    if (!fileName || !name || !SearchFile(fileName, path) || !LoadVersionBlock(path, block))
        return false;
    // The first language and code page the resource lists.
    UINT bytes = 0;
    const BYTE* translation = QueryValue(block, L"\\VarFileInfo\\Translation", 1, 4, &bytes);
    if (!translation)
        return false;
    WORD language = 0;
    WORD codePage = 0;
    std::memcpy(&language, translation, 2);
    std::memcpy(&codePage, translation + 2, 2);
    // "\StringFileInfo\", language and code page in eight hexadecimal digits, "\", name.
    DWString query(L"\\StringFileInfo\\");
    const uint32 key = (static_cast<uint32>(language) << 16) | codePage;
    for (int shift = 28; shift >= 0; shift -= 4)
        query.append(static_cast<wchar_t>(L"0123456789abcdef"[(key >> shift) & 0xF]));
    query.append(L'\\');
    query.append(name);
    const BYTE* text = QueryValue(block, query.str(), sizeof(wchar_t), 0, &bytes);
    if (!text)
        return false;
    // The value may or may not count its NUL; it ends at the first NUL within its length.
    const size_t units = bytes / sizeof(wchar_t);
    std::vector<wchar_t> copy(units + 1, 0);
    std::memcpy(copy.data(), text, units * sizeof(wchar_t));
    value.assignWide(copy.data(), static_cast<int64>(wcsnlen(copy.data(), units)));
    return true;
}

void LogModuleVersion(const wchar_t* fileName)
{
    DFileVersionInfo info;
    info.read(fileName);
    DString name(fileName);
    name.padTo(20, ' ');
    DString version;
    info.GetVersionText(version);
    DebugLog(name.str(), version.str(), info.fileName.str());
}

void LogSystemVersions()
{
    if (!IsDebugLogOn())
        return;
    VersionInfoEx windows;
    DebugLog("Windows", windows.getName(), windows.getText());
    LogModuleVersion(L"shell32.dll");
    LogModuleVersion(L"shdocvw.dll");
    LogModuleVersion(L"mshtml.dll");
}

void LogWindowsVersionDetails()
{
    LogSystemVersions();
    if (!IsDebugLogOn())
        return;
    const VersionInfoEx windows;
    const OSVERSIONINFOEXW& info = windows.info;
    DebugLog("<VersionInfoEx>");
    LogVersionField("    dwMajorVersion:    ", info.dwMajorVersion);
    LogVersionField("    dwMinorVersion:    ", info.dwMinorVersion);
    LogVersionField("    dwBuildNumber:     ", info.dwBuildNumber);
    LogVersionField("    dwPlatformId:      ", info.dwPlatformId);
    DString servicePack(info.szCSDVersion);
    servicePack << ' ';
    DebugLog("    szCSDVersion:      ", servicePack.str());
    LogVersionField("    wServicePackMajor: ", info.wServicePackMajor);
    LogVersionField("    wServicePackMinor: ", info.wServicePackMinor);
    LogVersionField("    wProductType:      ", info.wProductType);
    LogVersionField("    wSuiteMask:        ", info.wSuiteMask);
    DebugLog("</VersionInfoEx>");
}

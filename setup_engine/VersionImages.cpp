#include "VersionImages.h"

#include "DStringList.h"
#include "DebugLog.h"
#include "DynamicLib.h"
#include "FileSystem.h"
#include "UniqueHandle.h"
#include "SetupPaths.h"
#include "SetupState.h"
#include "VersionText.h"
#include "XmlReader.h"

#include <shlobj.h>

#include <cstring>

const wchar_t kEngineClassId[] = L"{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1B01}";

namespace {

const wchar_t kProductKey[] = L"Software\\Korvane Corp.\\Korvane";

void SetVersionName(EngineVersionInfo& record, const char* name)
{
    std::memset(record.versionName, 0, sizeof record.versionName);
    if (name)
        std::strncpy(record.versionName, name, sizeof record.versionName - 1);
}

// The text after "<tag>" up to the next '<', white space skipped; false when there is no tag.
bool TagValue(const char* text, const char* tag, DString& value)
{
    const char* at = std::strstr(text, tag);
    if (!at)
        return false;
    at += std::strlen(tag);
    while (*at == ' ' || (*at >= 9 && *at <= 13))
        ++at;
    const char* end = std::strchr(at, '<');
    value.clear();
    value.append(at, end ? end - at : static_cast<int64>(std::strlen(at)));
    return true;
}

} // namespace

KorvaneVersionImage::KorvaneVersionImage(const EngineVersionInfo& record)
{
    VersionTextFields fields;
    fields.major = record.major;
    fields.minor = record.minor;
    fields.build = record.build;
    fields.revision = record.revision;
    fields.name = record.versionName;
    AppendVersionText(fields, *this, false, nullptr);
}

void ParseVersionText(EngineVersionInfo& record, const char* text)
{
    DStringList pieces;
    pieces.appendTokens(text ? text : "", '.', false);
    record.major = pieces.itemAsInt(0);
    record.minor = pieces.itemAsInt(1);
    if (record.major > 2000) {
        record.minor += (record.major % 100) * 100;
        record.major = 7;
    }
    record.build = pieces.count() >= 3 ? pieces.itemAsInt(2) : 0;
    record.revision = pieces.count() >= 4 ? pieces.itemAsInt(3) : 0;
}

bool ReadVersionXmlText(EngineVersionInfo& record, const char* text)
{
    DString version;
    if (!text || !TagValue(text, "<Version>", version) || version.isEmpty())
        return false;
    DString name;
    TagValue(text, "<VersionName>", name);
    ParseVersionText(record, version.str());
    SetVersionName(record, name.str());
    return true;
}

bool ReadVersionXmlFile(EngineVersionInfo& record, const char* fileName)
{
    CXmlReader reader;
    if (reader.loadFile(fileName, "KorvaneVersion") != 0)
        return false;
    int range[2];
    reader.getDocumentRange(range);
    const char* version = reader.getFieldText(range, "Version");
    SetVersionName(record, reader.getFieldText(range, "VersionName"));
    if (!version || DString(version).isBlank())
        return false;
    ParseVersionText(record, version);
    KorvaneVersionImage image(record);
    DebugLog("KorvaneProductVersion - Version from XML file ", fileName, image.str());
    return true;
}

void GetDefaultInstallFolder(CString& out, bool brelvin)
{
    CString folder;
    if (ReadRegistryText(HKEY_LOCAL_MACHINE, kProductKey, L"INSTALLDIR", folder) == 0 && !Utf8(folder).isBlank()) {
        out = folder;
        return;
    }
    folder.Empty();
    if (ReadRegistryText(HKEY_CURRENT_USER, kProductKey, L"INSTALLDIR", folder) == 0 && !Utf8(folder).isBlank()) {
        out = folder;
        return;
    }
    wchar_t programFiles[MAX_PATH] = {0};
    if (!SHGetSpecialFolderPathW(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE)) {
        out = L"";
        return;
    }
    const CString candidate = JoinSetupPath(programFiles, brelvin ? L"Korvane" : L"Korvane Mavrith");
    out = FileExists(Utf8(JoinSetupPath(JoinSetupPath(candidate, L"bin"), L"krvengine.dll")).str()) ? candidate : CString();
}

bool CallEngineVersionEntry(const char* library, EngineVersionInfo& record, CString& libraryPath)
{
    // A full path is loaded as it is; a bare name only from the program's and the system's
    // folders, never through the search path.
    const bool fullPath = std::strchr(library, '\\') || std::strchr(library, '/');
    UniqueModuleHandle owned(fullPath ? LoadAbsoluteLibrary(library) : nullptr);
    DynamicLib engine(owned.get());
    if (!fullPath)
        engine.load(library, false);
    if (!engine.isLoaded())
        return false;
    DString path;
    engine.getModulePath(path);
    libraryPath = Utf16(path.str());
    using VersionEntry = int (*)(EngineVersionInfo*);
    auto entry = reinterpret_cast<VersionEntry>(engine.getProcAddress("krvsVersionEx", false));
    if (!entry)
        return false;
    entry(&record);
    return true;
}

bool GetEngineVersionInfo(EngineVersionInfo& record, CString& libraryPath)
{
    if (CallEngineVersionEntry("krvengine.dll", record, libraryPath))
        return true;
    // The class registration is read from the machine's classes only: the per-user classes that
    // HKEY_CLASSES_ROOT merges in are writable without elevation.
    CString server;
    const CString key = CString(L"Software\\Classes\\CLSID\\") + kEngineClassId + L"\\InprocServer32";
    if (ReadRegistryText(HKEY_LOCAL_MACHINE, key, nullptr, server) != 0 || server.GetLength() >= 260)
        return false;
    const DString path = Utf8(server);
    if (path.length() < 3 || path.str()[1] != ':' || (path.str()[2] != '\\' && path.str()[2] != '/'))
        return false;
    return CallEngineVersionEntry(path.str(), record, libraryPath);
}

bool GetProductVersion(EngineVersionInfo& record)
{
    DString programFolder;
    GetProgramFolder(programFolder);
    DString file(programFolder);
    file.appendPath("Version.xml");
    if (ReadVersionXmlFile(record, file.str()))
        return true;
    CString folder;
    GetDefaultInstallFolder(folder, false);
    if (folder.IsEmpty())
        GetDefaultInstallFolder(folder, true);
    if (!folder.IsEmpty()) {
        const DString installed = Utf8(JoinSetupPath(JoinSetupPath(folder, L"bin"), L"Version.xml"));
        if (ReadVersionXmlFile(record, installed.str()))
            return true;
    }
    CString path;
    const bool result = GetEngineVersionInfo(record, path);
    KorvaneVersionImage image(record);
    DebugLog("KorvaneProductVersion - Version from installation: ", image.str());
    return result;
}

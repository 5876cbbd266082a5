/*
 * Finds the installed product's version in three places, in order: a Version.xml beside the
 * running program, a Version.xml in the bin folder of the default installation, and the version
 * entry of the engine library. GetProductVersion drives that order. ReadVersionXmlFile fills the
 * record from one file. GetDefaultInstallFolder finds the installation from the registry or the
 * program files folder. GetEngineVersionInfo and CallEngineVersionEntry load the library and let
 * it fill the record, and every step writes into the same record.
 */
#include "VersionImages.h"

#include "DStringList.h"
#include "DebugLog.h"
#include "DynamicLib.h"
#include "FileSystem.h"
#include "UniqueHandle.h"
#include "SetupPaths.h"
#include "SetupState.h"
#include "XmlReader.h"

#include <shlobj.h>

#include <cstring>

const wchar_t kEngineClassId[] = L"{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1B01}";

namespace {

const wchar_t kProductKey[] = L"Software\\Korvane Corp.\\Korvane";

} // namespace

bool ReadVersionXmlFile(EngineVersionInfo& record, const char* fileName)
{
    CXmlReader reader;
    // A load failure returns false before the record is touched.
    if (reader.loadFile(fileName, "KorvaneVersion") != 0)
        return false;
    int range[2];
    reader.getDocumentRange(range);
    const char* version = reader.getFieldText(range, "Version");
    // The name is written before the version is checked, so a file with a blank version returns
    // false yet has already replaced versionName.
    SetVersionName(record, reader.getFieldText(range, "VersionName"));
    if (!version || DString(version).isBlank())
        return false;
    ParseVersionText(record, version);
    KorvaneVersionImage image(record);
    DebugLog("KorvaneProductVersion - Version from XML file ", fileName, image.str());
    return true;
}

// Prefers the INSTALLDIR value of the machine's key, then the user's, skipping blank texts.
// Otherwise it takes the product folder under Program Files, chosen by brelvin, but only when its
// bin folder holds krvengine.dll; in every other case out is empty.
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
    // Without the Program Files path there is nothing to probe, so out is emptied.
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
    // For a full path the handle is owned here and released on return; for a bare name nothing is
    // owned here and engine loads the library itself.
    UniqueModuleHandle owned(fullPath ? LoadAbsoluteLibrary(library) : nullptr);
    DynamicLib engine(owned.get());
    if (!fullPath)
        engine.load(library, false);
    if (!engine.isLoaded())
        return false;
    DString path;
    engine.getModulePath(path);
    // libraryPath is the loaded module's actual path and is set as soon as the library loads, even
    // when the entry then turns out to be missing.
    libraryPath = Utf16(path.str());
    using VersionEntry = int (*)(EngineVersionInfo*);
    auto entry = reinterpret_cast<VersionEntry>(engine.getProcAddress("krvsVersionEx", false));
    if (!entry)
        return false;
    // The entry's return value is not used; true means only that the entry was found and called.
    entry(&record);
    return true;
}

bool GetEngineVersionInfo(EngineVersionInfo& record, CString& libraryPath)
{
    // The bare name goes first, so a library in the program's or the system's folder wins over the
    // registered one.
    if (CallEngineVersionEntry("krvengine.dll", record, libraryPath))
        return true;
    // The class registration is read from the machine's classes only: the per-user classes that
    // HKEY_CLASSES_ROOT merges in are writable without elevation.
    CString server;
    const CString key = CString(L"Software\\Classes\\CLSID\\") + kEngineClassId + L"\\InprocServer32";
    // The key's default value (name null) holds the server path; a read failure or a path of 260
    // or more units ends the search.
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
    // The non-brelvin installation is tried before the brelvin one.
    GetDefaultInstallFolder(folder, false);
    if (folder.IsEmpty())
        GetDefaultInstallFolder(folder, true);
    if (!folder.IsEmpty()) {
        const DString installed = Utf8(JoinSetupPath(JoinSetupPath(folder, L"bin"), L"Version.xml"));
        if (ReadVersionXmlFile(record, installed.str()))
            return true;
    }
    CString path;
    // The record is logged whether or not the library filled it.
    const bool result = GetEngineVersionInfo(record, path);
    KorvaneVersionImage image(record);
    DebugLog("KorvaneProductVersion - Version from installation: ", image.str());
    return result;
}

/*
 * Holds the setup's shared state and the helpers that fill it. TheSetupState gives the one
 * CSetupState. initialize takes the module's folder, and initializeFolder logs that folder,
 * collects its .msi packages and loads the setup items. chooseProduct then picks the first item
 * marked for generation whose package is a plain file in that folder. The free functions read
 * registry text and DWORD values, count files, recognise https addresses on kMakerWebDomain or its
 * subdomains, and load every configuration file of a folder.
 */
#include "SetupState.h"

#include "CFileFind.h"
#include "DebugLog.h"
#include "FileStatus.h"
#include "ProcessInfo.h"
#include "RegistryKeyHandle.h"
#include "SetupLog.h"
#include "SetupPaths.h"

#include <string>

const char kMakerWebDomain[] = "korvane.com";

CSetupState::CSetupState() = default;
CSetupState::~CSetupState() = default;

CSetupState& TheSetupState()
{
    // A function-local static, built on the first call and shared by every later one.
    static CSetupState state;
    return state;
}

const CSetupVersionInfo& TheSetupVersionInfo()
{
    static const CSetupVersionInfo versionInfo;
    return versionInfo;
}

void CSetupState::initialize(const wchar_t* commandLine)
{
    DebugLog(L"Command-line: ", commandLine ? commandLine : L"");
    CString folder;
    ::GetModuleFolder(folder);
    // The command line is only logged; the folder always comes from the module.
    initializeFolder(folder);
}

void CSetupState::initializeFolder(const wchar_t* folder)
{
    DebugLog("Initializing KorvaneSetup...");
    setupFolder = folder;
    LogSetupFolderTree(L"Setup folder", setupFolder, L"*.*");
    CFileFind finder;
    // Every .msi file of the setup folder is recorded by full path, whether or not a setup item
    // names it.
    BOOL more = finder.FindFile(JoinSetupPath(setupFolder, L"*.msi"));
    while (more) {
        more = finder.FindNextFile();
        msiPackages.append(finder.GetFilePath());
    }
    LoadSetupConfiguration(setupItems, setupFolder);
}

void CSetupState::chooseProduct()
{
    for (int i = 0; i < setupItems.count(); ++i) {
        const SetupItem& item = setupItems[i];
        DebugLog(L"Checking setup configuration file: ", Utf16(item.configPath.str()),
                 Utf16(item.packageName.str()));
        // Once a product is chosen, later items are still logged but not taken, so the first
        // usable item in load order wins.
        if (!item.generate || productChosen)
            continue;
        const CString name = Utf16(item.packageName.str());
        const CString candidate = JoinSetupPath(setupFolder, name);
        CFileStatus status;
        // The package name comes from a file of the setup folder: it must be a file inside that
        // folder, reached through no link.
        if (IsPlainFileInFolder(setupFolder, name) && GetFileStatusSafe(candidate, status)) {
            packagePath = candidate;
            DebugLog(L"  Product to install: ", packagePath);
            productChosen = true;
            // The item is copied, so later changes to setupItems do not reach currentItem.
            currentItem = item;
        } else {
            DebugLog(L"  Product to install MISSING: ", candidate);
        }
    }
    // Runs even when no product was chosen.
    refreshInstallStatus();
}

const wchar_t* CSetupState::getInstalledProductFolder() const
{
    // The first recorded install location wins, checked in the order shown; an empty string is
    // returned when neither product has one.
    if (!mavrithProduct.InstallLocation.IsEmpty())
        return mavrithProduct.InstallLocation;
    if (!brelvinProduct.InstallLocation.IsEmpty())
        return brelvinProduct.InstallLocation;
    return L"";
}

void GetModulePath(CString& out)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, so it is treated like a failure and out
    // becomes empty.
    out = length > 0 && length < MAX_PATH ? path : L"";
}

int CountMatchingFiles(const wchar_t* folder, const wchar_t* pattern)
{
    int count = 0;
    CFileFind finder;
    BOOL more = finder.FindFile(JoinSetupPath(folder, pattern));
    while (more) {
        more = finder.FindNextFile();
        ++count;
    }
    return count;
}

int ReadRegistryText(HKEY root, const wchar_t* path, const wchar_t* name, CString& out)
{
    RegistryKeyHandle key;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return -1;
    // The value may grow between the size query and the read; ERROR_MORE_DATA asks again, up to
    // eight times, and then gives up with -1.
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return -1;
        // The extra unit leaves room for a terminator the stored string may lack.
        std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = size;
        const LONG result = RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&buffer[0]), &got);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            return -1;
        buffer.resize(got / sizeof(wchar_t));
        // Stored strings may carry terminating nulls, which are trimmed; REG_EXPAND_SZ text is
        // returned unexpanded.
        while (!buffer.empty() && buffer.back() == L'\0')
            buffer.pop_back();
        out = buffer.c_str();
        return 0;
    }
    return -1;
}

int ReadRegistryDwordW(HKEY root, const wchar_t* path, const wchar_t* name, int& out)
{
    RegistryKeyHandle key;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return -1;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    // Only a REG_DWORD is accepted; it is returned as int, so values above 0x7FFFFFFF come back
    // negative.
    if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return -1;
    out = static_cast<int>(value);
    return 0;
}

int GetUrlHost(const DUrl& url, DString& host)
{
    DString scheme;
    DString path;
    DString port;
    // Only the host is kept; the scheme, path and port are discarded.
    if (url.split(scheme, host, path, port) != 0)
        return -1;
    return 0;
}

bool IsMakerWebAddress(const char* text)
{
    DString address(text ? text : "");
    address.replaceAll("\\", "/");
    if (address.length() < 8)
        return false;
    DString prefix;
    prefix.append(address.str(), 8);
    prefix.toLowerAscii();
    // Only https is accepted, compared without case.
    if (std::string(prefix.str()) != "https://")
        return false;
    DUrl url(address.str());
    DString host;
    if (GetUrlHost(url, host) != 0)
        return false;
    host.toLowerAscii();
    const std::string h = host.str();
    const std::string domain = kMakerWebDomain;
    if (h == domain)
        return true;
    // A subdomain counts only when a dot comes just before the domain, so a host that merely ends
    // with the same letters is refused.
    return h.size() > domain.size() + 1 && h.compare(h.size() - domain.size(), domain.size(), domain) == 0 &&
           h[h.size() - domain.size() - 1] == '.';
}

int LoadSetupConfiguration(DArrayAsVector<SetupItem>& items, const wchar_t* folder)
{
    // Cleared first, so loading again replaces the earlier items.
    items.clear();
    CFileFind finder;
    BOOL more = finder.FindFile(JoinSetupPath(folder, L"krvsetup_*.xml"));
    DWStringList paths;
    while (more) {
        more = finder.FindNextFile();
        paths.append(finder.GetFilePath());
    }
    for (int i = 0; i < paths.count(); ++i) {
        SetupItem item;
        item.configPath = Utf8(paths.item(i));
        CXmlReader reader;
        // A file that fails to load, or lacks the root element or a package name, is logged and
        // skipped; the remaining files still load.
        if (reader.loadFile(item.configPath.str(), nullptr) != 0 || item.read(reader) != 0) {
            DebugLog(L"Unable to read setup item from file: ", paths.item(i));
            continue;
        }
        // mapEdition runs before the item is stored, so every loaded item has a non-blank
        // msiUpgradeCode.
        item.mapEdition();
        DString description("  Config item: ");
        item.describe(description);
        DebugLog(description.str());
        items.append(item);
    }
    // -1 means no item was loaded, even when matching files exist.
    return items.count() > 0 ? 0 : -1;
}

#pragma once
// CSetupState: the setup engine's single state object (installed products, the packages and
// configuration items of the setup folder, the item chosen for installation), and the engine's
// operations: choosing, installing with dependencies, extra files, repair and removal.

#include "CString.h"
#include "DUrl.h"
#include "DWStringList.h"
#include "MsiProductInfo.h"
#include "SetupItem.h"
#include "SetupProducts.h"
#include "SetupVersionInfo.h"

#include <windows.h>

class CSetupState {
public:
    CSetupState();
    ~CSetupState();
    CSetupState(const CSetupState&) = delete;
    CSetupState& operator=(const CSetupState&) = delete;

    // Logs the command line, takes the program's folder as the setup folder, lists it in the
    // debug log, collects its "*.msi" packages and reads its configuration files.
    void initialize(const wchar_t* commandLine);
    // The same for another setup folder.
    void initializeFolder(const wchar_t* folder);
    // Takes the first item marked generate whose package exists; then refreshes the products.
    void chooseProduct();
    // Installs the chosen package (flags 0x10 quiet, 0x20 basic interface; any flag: nobody is
    // asked and no licence record is made).
    void install(unsigned flags);
    void copyExtraFiles();
    void refreshInstallStatus();

    bool isAnyProductInstalled() const { return brelvinProduct.installed || mavrithProduct.installed; }
    bool needsProductChoice() const { return !productChosen; }
    const wchar_t* getInstalledProductFolder() const;

    CMsiProductInfo mavrithProduct;
    CMsiProductInfo brelvinProduct;
    CMsiProductInfo quelletProduct;
    DWStringList msiPackages;
    CString packagePath;
    CString setupFolder;
    bool productChosen = false;
    DArrayAsVector<SetupItem> setupItems;
    SetupItem currentItem;
};

// The process's engine state (built at start-up).
CSetupState& TheSetupState();
// The process's Windows and Windows Installer version record (built at start-up).
const CSetupVersionInfo& TheSetupVersionInfo();

// ---- Free functions of the engine ----
void GetModulePath(CString& out);
// The number of entries of folder joined with pattern ("." and ".." included).
int CountMatchingFiles(const wchar_t* folder, const wchar_t* pattern);
// 0, or -1 (out unchanged) when the key or value cannot be read.
int ReadRegistryText(HKEY root, const wchar_t* path, const wchar_t* name, CString& out);
int ReadRegistryDwordW(HKEY root, const wchar_t* path, const wchar_t* name, int& out);
// An https:// address on the maker's domain or one of its subdomains.
bool IsMakerWebAddress(const char* url);
int GetUrlHost(const DUrl& url, DString& host);
extern const char kMakerWebDomain[];

// Reads every "krvsetup_*.xml" of folder into items: 0 when at least one item was read.
int LoadSetupConfiguration(DArrayAsVector<SetupItem>& items, const wchar_t* folder);

// ---- Running programs ----
// A program started by full path with its arguments and working folder, waited for or not.
struct LaunchCommand {
    CString commandLine;
    int32 exitCode = 0;
    int32 launchError = 0;
    CString program; // a full path; msiexec.exe is taken from the system folder
    CString arguments;
    CString workingFolder;
    bool systemProgram = false;

    void run(bool wait);
};

// Checks the dependency's installed version and runs its installer from sourceFolder.
void InstallDependency(const wchar_t* sourceFolder, const ItemDependency& dependency);
void InstallVcRedistributable(const wchar_t* folder);

// ---- MSI setup and removal ----
enum UninstallFlags : unsigned {
    kUninstallBrelvin = 0x01,
    kUninstallMavrith = 0x02,
    kRemoveSettings = 0x04,
    kQuietUninstall = 0x10,
    kUninstallQuellet = 0x40,
    kRemoveUpdates = 0x80,
    kRemoveLicenseAssent = 0x200,
};
unsigned DoUninstall(const CSetupState& state, unsigned flags);
int UninstallProductCode(const wchar_t* productCode, unsigned flags);
int UninstallBrelvin(unsigned flags);
int UninstallMavrith(unsigned flags);
int UninstallQuellet(unsigned flags);
// The exit code of msiexec; 2 when the package does not exist, ERROR_UNKNOWN_PRODUCT (1605, as
// msiexec answers) when its product is not installed.
int RepairPackage(const wchar_t* packagePath);
uint32 RemoveSettingsKeys();
uint32 RemoveUpdatesKeys();
bool CopyFileOverridingReadOnly(const wchar_t* source, const wchar_t* target);
// Copies sourceName of the setup folder to targetName in a product folder: refused (false, logged)
// unless the source is a file inside its folder and neither path goes through a link.
bool CopyExtraFile(const wchar_t* setupFolder, const wchar_t* sourceName, const wchar_t* productFolder,
                   const wchar_t* targetName);
void UpdateFile(const wchar_t* targetFolder, const wchar_t* sourceFolder, const wchar_t* name);
// The msiexec arguments of an install of packagePath (for the log and the tests).
CString BuildInstallArguments(unsigned flags, const CString& packagePath, const wchar_t* editionWord,
                              const CString& installFolder);

#pragma once
// The installed Adobe Reader and Acrobat versions, from the registry: where each is installed,
// its version, bitness and protected-mode policy key. The list's texts live in one arena that
// is freed with the list; users build a list per operation and never keep it.

#include "DArray.h"
#include "DString.h"
#include "CMemAllocator.h"

#include <windows.h>

struct AdobeProductInfo {
    // Product name + " " + version + " ".
    const char* displayName = "";
    // The version key's name: "DC", "11.0", "10.0", ...
    const char* version = "";
    // "Acrobat Reader" (true) or "Adobe Acrobat".
    bool isReader = false;
    // "HKEY_LOCAL_MACHINE\Software\Adobe\<product>\<version>\InstallPath".
    const char* installPathKey = "";
    // "HKEY_LOCAL_MACHINE\Software\Policies\Adobe\<product>\<version>\FeatureLockDown".
    const char* policyKey = "";
    // The InstallPath key's default value.
    const char* installPath = "";
    bool is64Bit = false;
    bool disableMaintenance = false;
    // The registry view the product's keys were found in (KEY_WOW64_64KEY or KEY_WOW64_32KEY).
    int registryView = 0;

    // The version's leading number is 10 (11) or more, or the version starts with "DC" (any case).
    bool isVersion10OrLater() const;
    bool isVersion11OrLater() const;
    bool isDC() const;
    // The InstallPath key's default value; true when it is not blank.
    bool ReadInstallPath(DString& path) const;
    // The install path is recorded, has a plug_ins folder and holds Acrobat.exe, AcroRd32.exe or
    // AcroRd64.exe.
    bool IsInstalled() const;
    // The install path is recorded and its plug_ins folder holds pluginFile.
    bool HasPlugin(const char* pluginFile) const;
    // path = the install path joined with "ProtectedModeWhitelistConfig.txt"; false when the
    // install path is blank.
    bool GetWhitelistPath(DString& path) const;
};

class AdobeProductList {
public:
    // Finds the products; std::bad_alloc when the records cannot be allocated.
    AdobeProductList();
    ~AdobeProductList();
    AdobeProductList(const AdobeProductList&) = delete;
    AdobeProductList& operator=(const AdobeProductList&) = delete;

    int count() const { return static_cast<int>(products_.count()); }
    // The record; an empty record for an index outside 0 .. count-1.
    const AdobeProductInfo& item(int index) const;
    // Walks "Acrobat Reader", then "Adobe Acrobat", under HKEY_LOCAL_MACHINE\Software\Adobe in
    // the 64-bit view and then the 32-bit view; a version whose InstallPath is missing or blank
    // is left out, and so is one already found in the 64-bit view with the same install path.
    void FindProducts();

    // A 32-bit (64-bit) product without DisableMaintenance was found.
    bool has32BitProduct = false;
    bool has64BitProduct = false;

private:
    void findVersions(const char* product, bool isReader, int view);
    bool isListed(const char* product, const char* version, const char* installPath) const;
    const char* keep(const char* text);

    DArray<AdobeProductInfo> products_;
    CMemAllocator arena_;
};

// Appends "HKEY_LOCAL_MACHINE\Software", "Policies" when asked, "Adobe", the product and, when
// not blank, the version, joined with '\'.
void BuildAdobeKeyPath(DString& out, const char* product, const char* version, bool policies);
// Appends a line per installed product version found under HKEY_LOCAL_MACHINE\Software\Adobe
// (64-bit view, else 32-bit view) whose name holds "Acrobat", for the diagnostics texts.
void ListAcrobatProducts(DString& out);

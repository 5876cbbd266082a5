/*
 * Finds the installed Acrobat Reader and Adobe Acrobat versions under
 * HKEY_LOCAL_MACHINE\Software\Adobe and answers questions about each one. The constructor walks
 * both registry views through FindProducts. findVersions turns each version subkey with a
 * non-blank InstallPath into an AdobeProductInfo whose texts are copied into the list's arena, so
 * the records' pointers are valid only while the list lives. ReadInstallPath, IsInstalled and
 * HasPlugin read the install path from the registry again, while GetWhitelistPath uses the path
 * recorded when the list was built. ListAcrobatProducts walks the same keys on its own and only
 * writes a text report.
 */
#include "AdobeProducts.h"

#include "DRegistryKey.h"
#include "DStringList.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "FileSystem.h"
#include "TextCompare.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kReaderProduct[] = "Acrobat Reader";
const char kAcrobatProduct[] = "Adobe Acrobat";
const char kAdobeKey[] = "HKEY_LOCAL_MACHINE\\Software\\Adobe";
const char kWhitelistFileName[] = "ProtectedModeWhitelistConfig.txt";
const char* const kViewerPrograms[] = {"Acrobat.exe", "AcroRd32.exe", "AcroRd64.exe"};

bool StartsWithDC(const char* version)
{
    return EqualNoCase(version, "DC", 2);
}

bool IsVersionAtLeast(const char* version, int major)
{
    // atoi reads the leading number: "11.0" gives 11 and passes for both 10 and 11, "10.0" passes
    // only for 10, and "DC" gives 0 but passes through the case-insensitive DC test.
    return std::atoi(version) >= major || StartsWithDC(version);
}

// out = the product's key path joined with version and sub.
void VersionKeyPath(DString& out, const char* product, const char* version, const char* sub)
{
    // BuildAdobeKeyPath appends, so out is cleared first. For example "Acrobat Reader", "DC",
    // "InstallPath" gives HKEY_LOCAL_MACHINE\Software\Adobe\Acrobat Reader\DC\InstallPath.
    out.clear();
    BuildAdobeKeyPath(out, product, version, false);
    out.appendPath(sub);
}

const AdobeProductInfo& EmptyProduct()
{
    // One shared default record whose texts are all empty literals, so a caller that passes an
    // index out of range can still read every field.
    static const AdobeProductInfo empty;
    return empty;
}

} // namespace

void BuildAdobeKeyPath(DString& out, const char* product, const char* version, bool policies)
{
    out << "HKEY_LOCAL_MACHINE\\Software";
    if (policies)
        out << "\\Policies";
    out << "\\Adobe\\" << TextOrEmpty(product);
    if (!IsBlank(version))
        out << '\\' << version;
}

bool AdobeProductInfo::isVersion10OrLater() const
{
    return IsVersionAtLeast(version, 10);
}

bool AdobeProductInfo::isVersion11OrLater() const
{
    return IsVersionAtLeast(version, 11);
}

bool AdobeProductInfo::isDC() const
{
    // Unlike the version tests, this matches "DC" only in upper case.
    return std::strncmp(version, "DC", 2) == 0;
}

bool AdobeProductInfo::ReadInstallPath(DString& path) const
{
    path.clear();
    DRegistryKey key;
    // Reads the registry on each call instead of using the installPath recorded when the list was
    // built.
    if (key.open(HKEY_LOCAL_MACHINE, installPathKey, registryView) != 0)
        return false;
    key.readDefaultString(path);
    return !path.isBlank();
}

bool AdobeProductInfo::IsInstalled() const
{
    DString path;
    if (!ReadInstallPath(path))
        return false;
    DString plugIns(path);
    plugIns.appendPath("plug_ins");
    if (!DirectoryExists(plugIns.str()))
        return false;
    for (const char* program : kViewerPrograms) {
        DString file(path);
        file.appendPath(program);
        if (IsExistingFile(file.str()))
            return true;
    }
    return false;
}

bool AdobeProductInfo::HasPlugin(const char* pluginFile) const
{
    DString path;
    if (!ReadInstallPath(path))
        return false;
    path.appendPath("plug_ins");
    path.appendPath(pluginFile);
    return FileExists(path.str());
}

bool AdobeProductInfo::GetWhitelistPath(DString& path) const
{
    path = installPath;
    if (path.isBlank())
        return false;
    path.appendPath(kWhitelistFileName);
    return true;
}

AdobeProductList::AdobeProductList() : products_(32)
{
    FindProducts();
}

AdobeProductList::~AdobeProductList() = default;

const AdobeProductInfo& AdobeProductList::item(int index) const
{
    if (index < 0 || index >= count())
        return EmptyProduct();
    return *const_cast<DArray<AdobeProductInfo>&>(products_).at(index);
}

const char* AdobeProductList::keep(const char* text)
{
    // The copy lives as long as the list, which lets records point at texts that were built in
    // temporary DStrings.
    return CMemAllocator::copyString(&arena_, text, -1);
}

void AdobeProductList::FindProducts()
{
    // The 64-bit view first: a 64-bit program sees the 32-bit products only in the 32-bit view.
    for (int view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        // Within each view Reader comes before Acrobat, so products_ holds 64-bit-view Reader,
        // then 64-bit-view Acrobat, then the same two from the 32-bit view.
        findVersions(kReaderProduct, true, view);
        findVersions(kAcrobatProduct, false, view);
    }
}

bool AdobeProductList::isListed(const char* product, const char* version, const char* installPath) const
{
    // The name is built exactly as displayName is, for example "Acrobat Reader DC ", and compared
    // with case. Install paths compare without case, so a version seen in both views with the same
    // folder is kept once, from the view walked first.
    DString name(product);
    name << ' ' << version << ' ';
    for (int i = 0; i < count(); ++i) {
        const AdobeProductInfo& info = item(i);
        if (std::strcmp(info.displayName, name.str()) == 0 && CompareNoCase(info.installPath, installPath) == 0)
            return true;
    }
    return false;
}

void AdobeProductList::findVersions(const char* product, bool isReader, int view)
{
    DString productKey;
    BuildAdobeKeyPath(productKey, product, nullptr, false);
    DRegistryKey key;
    if (key.open(HKEY_LOCAL_MACHINE, productKey.str(), view) != 0)
        return;
    DStringList versions;
    key.enumSubkeys(versions);

    for (int i = 0; i < versions.count(); ++i) {
        const char* version = versions.item(i);
        DString path;
        VersionKeyPath(path, product, version, "InstallPath");
        DString installPath;
        DRegistryKey installKey;
        if (installKey.open(HKEY_LOCAL_MACHINE, path.str(), view) != 0 ||
            installKey.readDefaultString(installPath) != 0 || installPath.isBlank())
            continue; // a leftover of a removed version
        if (isListed(product, version, installPath.str()))
            continue;

        AdobeProductInfo info;
        DString text(product);
        text << ' ' << version << ' ';
        // Texts go into the arena because text, path and installPath are destroyed at the end of
        // this iteration.
        info.displayName = keep(text.str());
        info.version = keep(version);
        info.isReader = isReader;
        info.installPathKey = keep(path.str());
        text.clear();
        // The policy key mirrors the product path under Software\Policies, ending in
        // \Adobe\<product>\<version>\FeatureLockDown.
        BuildAdobeKeyPath(text, product, version, true);
        text.appendPath("FeatureLockDown");
        info.policyKey = keep(text.str());
        info.installPath = keep(installPath.str());
        info.registryView = view;

        VersionKeyPath(path, product, version, "Installer");
        DRegistryKey installer;
        // A missing Installer key or missing values leave is64Bit and disableMaintenance false, so
        // such a product counts as 32-bit.
        if (installer.open(HKEY_LOCAL_MACHINE, path.str(), view) == 0) {
            uint32 value = 0;
            if (installer.readDword("Is64bitProduct", &value) == 0)
                info.is64Bit = value != 0;
            value = 0;
            if (installer.readDword("DisableMaintenance", &value) == 0)
                info.disableMaintenance = value != 0;
        }

        products_.append(info);
        // A product with DisableMaintenance is still listed, but it is neither logged nor counted
        // in has32BitProduct or has64BitProduct.
        if (!info.disableMaintenance) {
            // Both labels say Acrobat, for Reader too.
            DString line(info.is64Bit ? "64-bit Acrobat found in: " : "32-bit Acrobat found in: ");
            line << info.installPath;
            DebugLog(line.str());
            (info.is64Bit ? has64BitProduct : has32BitProduct) = true;
        }
    }
}

void ListAcrobatProducts(DString& out)
{
    CDebugLogScope scope("ListAcrobatProducts");
    DRegistryKey adobe;
    // Only one view is read: the 64-bit one when it opens, else the 32-bit one.
    if (adobe.open64(HKEY_LOCAL_MACHINE, "Software\\Adobe") != 0 &&
        adobe.open32(HKEY_LOCAL_MACHINE, "Software\\Adobe") != 0)
        return;
    // At most 1000 products and 100 versions each are walked, and each walk stops at the first
    // index that fails to enumerate.
    for (int i = 0; i < 1000; ++i) {
        DString name;
        if (adobe.enumSubkey(i, name) != 0)
            break;
        if (!name.contains("Acrobat")) {
            DebugLog(name.str(), " ... not Acrobat, skipping");
            continue;
        }
        DebugLog(name.str(), " ...");
        DRegistryKey productKey;
        if (productKey.open(adobe.handle(), name.str()) != 0) {
            DebugLog("    Unable to access product key", name.str());
            continue;
        }
        DString productPath("Software\\Adobe\\");
        productPath << name;
        DebugLog("    Product: ", productPath.str());
        for (int v = 0; v < 100; ++v) {
            DString version;
            if (productKey.enumSubkey(v, version) != 0)
                break;
            DebugLog("        Version: ", version.str());
            DRegistryKey versionKey;
            if (versionKey.open(productKey.handle(), version.str()) != 0) {
                DebugLog("            Unable to open version key", name.str(), version.str());
                continue;
            }
            DRegistryKey installKey;
            // A version without an InstallPath subkey is logged and left out. A version with the
            // key is written even when its default value is blank, since that read is not checked.
            if (installKey.open(versionKey.handle(), "InstallPath") != 0) {
                DebugLog("            Not installed", name.str(), version.str());
                continue;
            }
            DString installPath;
            installKey.readDefaultString(installPath);
            DString line;
            // For example: Adobe Acrobat version: DC InstallPath: "<path>" Registry:
            // "Software\Adobe\Adobe Acrobat\DC". The registry path has no HKEY_LOCAL_MACHINE
            // prefix, and each line ends with CR LF.
            line << name << " version: " << version << " InstallPath: \"" << installPath << "\" Registry: \""
                 << "Software\\Adobe" << '\\' << name << '\\' << version << '"';
            out << line << "\r\n";
            DebugLog("            Found: ", line.str());
        }
    }
}

/*
 * Reads Windows Installer facts about the products that share an upgrade code.
 * CollectRelatedProducts lists their product codes, and QueryProduct fills one CMsiProductInfo
 * from MsiQueryProductStateW and a set of MsiGetProductInfoW properties. FindByUpgradeCode
 * combines the two and keeps the first installed product. Dump renders a filled record as labelled
 * lines for logging, leaving out blank fields.
 */
#include "MsiProductInfo.h"

#include "TextCompare.h"

#include <cstdio>
#include <exception>

#include <windows.h>

#include <msi.h>

namespace {

const int kCodeBufferLength = 128;
const DWORD kPropertyBufferLength = 260;

bool IsInstalledState(int state)
{
    // Advertised counts as installed here together with local, source and default; absent and
    // every other state do not.
    return state == INSTALLSTATE_ADVERTISED || state == INSTALLSTATE_LOCAL || state == INSTALLSTATE_SOURCE ||
           state == INSTALLSTATE_DEFAULT;
}

// Collects the related product codes; the enumeration's final result.
UINT CollectRelatedProducts(DWStringList& codes, const wchar_t* upgradeCode)
{
    // The index climbs until the call returns anything but success. ERROR_NO_MORE_ITEMS is the
    // normal end, while any other code stops the loop with the codes collected so far kept in
    // codes.
    for (DWORD index = 0;; ++index) {
        wchar_t code[kCodeBufferLength] = {};
        const UINT result = MsiEnumRelatedProductsW(upgradeCode, 0, index, code);
        if (result != ERROR_SUCCESS)
            return result;
        codes.append(code);
    }
}

} // namespace

const wchar_t* GetInstallStateName(int state)
{
    switch (state) {
    case 1:
        return L"ADVERTISED";
    case 2:
        return L"ABSENT";
    case 3:
        return L"LOCAL";
    case 4:
        return L"SOURCE";
    case 5:
        return L"DEFAULT";
    default:
        return L"UNRECOGNIZED";
    }
}

const wchar_t* GetMsiErrorText(unsigned int code)
{
    switch (code) {
    case ERROR_INVALID_PARAMETER:
        return L"MSI Error: Invalid Configuration";
    case ERROR_MORE_DATA:
        return L"MSI Error: More data";
    case ERROR_UNKNOWN_PRODUCT:
        return L"MSI Error: Unknown Product";
    case ERROR_UNKNOWN_PROPERTY:
        return L"MSI Error: Unknown Property";
    case ERROR_BAD_CONFIGURATION:
        return L"MSI Error: Bad Configuration";
    default:
        return L"MSI Error: Unknown error code";
    }
}

bool EnumRelatedProducts(DWStringList& codes, const wchar_t* upgradeCode)
{
    // True only when the enumeration reached its normal end; after an error codes may still hold a
    // partial list.
    return CollectRelatedProducts(codes, upgradeCode) == ERROR_NO_MORE_ITEMS;
}

void AppendLabelledLine(CString& text, const wchar_t* label, const wchar_t* value)
{
    // Blank values add no line, so a Dump shows only the fields that were filled.
    if (IsBlank(value))
        return;
    text += label;
    text += L":  ";
    text += value;
    text += L"\r\n";
}

CString CMsiProductInfo::GetProperty(const wchar_t* productCode, const wchar_t* property, CString* error)
{
    wchar_t buffer[kPropertyBufferLength] = {};
    DWORD size = kPropertyBufferLength;
    // size is counted in characters. A value that does not fit the buffer fails with
    // ERROR_MORE_DATA, and the caller gets an empty string plus "More data" in error.
    const UINT result = MsiGetProductInfoW(productCode, property, buffer, &size);
    if (result == ERROR_SUCCESS) {
        if (error)
            error->Empty();
        return CString(buffer);
    }
    if (error)
        *error = GetMsiErrorText(result);
    return CString();
}

void CMsiProductInfo::Reset()
{
    installed = false;
    installState = 0;
    errorText.Empty();
    InstallLocation.Empty();
    InstalledProductName.Empty();
    VersionString.Empty();
    InstallDate.Empty();
    LocalPackage.Empty();
}

bool CMsiProductInfo::QueryProduct(const wchar_t* productCode)
{
    Reset();
    try {
        ProductCode = productCode;
        // The stored ProductCode is passed, so the record keeps the code even when the product
        // turns out not to be installed.
        installState = MsiQueryProductStateW(ProductCode);
        if (!IsInstalledState(installState)) {
            installed = false;
            return false;
        }
        installed = true;
        // Only the InstallLocation query records its error text; failures of the later properties
        // just leave their fields empty.
        InstallLocation = GetProperty(ProductCode, L"InstallLocation", &errorText);
        InstalledProductName = GetProperty(ProductCode, L"InstalledProductName", nullptr);
        VersionString = GetProperty(ProductCode, L"VersionString", nullptr);
        InstallDate = GetProperty(ProductCode, L"InstallDate", nullptr);
        LocalPackage = GetProperty(ProductCode, L"LocalPackage", nullptr);
        InstallSource = GetProperty(ProductCode, L"InstallSource", nullptr);
        PackageName = GetProperty(ProductCode, L"PackageName", nullptr);
        return true;
    } catch (const std::exception&) {
        errorText = L"MSI Exception";
        return false;
    }
}

bool CMsiProductInfo::FindByUpgradeCode(const wchar_t* upgradeCode)
{
    Reset();
    try {
        DWStringList codes;
        // An enumeration that ends in an error gives false before any product is queried.
        if (CollectRelatedProducts(codes, upgradeCode) != ERROR_NO_MORE_ITEMS)
            return false;
        for (int i = 0; i < codes.count(); ++i) {
            // The first installed product wins. Because QueryProduct starts with Reset, a failed
            // query does not clear the fields Reset leaves alone.
            if (QueryProduct(codes.item(i))) {
                UpgradeCode = upgradeCode;
                return true;
            }
        }
        return false;
    } catch (const std::exception&) {
        errorText = L"MSI Exception";
        return false;
    }
}

CString CMsiProductInfo::Dump() const
{
    wchar_t state[64];
    // The count is in wide characters, so the state line is cut to 63 of them at most.
    std::swprintf(state, sizeof state / sizeof state[0], L"Install State: %d=%ls\r\n", installState,
                  GetInstallStateName(installState));
    CString text(state);
    AppendLabelledLine(text, L"Upgrade Code", UpgradeCode);
    AppendLabelledLine(text, L"Product Code", ProductCode);
    // The Yes or No value is never blank, so this line always appears.
    AppendLabelledLine(text, L"Is Installed", installed ? L"Yes" : L"No");
    AppendLabelledLine(text, L"Product Name", InstalledProductName);
    AppendLabelledLine(text, L"Version", VersionString);
    AppendLabelledLine(text, L"Location", InstallLocation);
    AppendLabelledLine(text, L"Install Date", InstallDate);
    AppendLabelledLine(text, L"Package Name", PackageName);
    AppendLabelledLine(text, L"Cached Package", LocalPackage);
    AppendLabelledLine(text, L"Install Source Folder", InstallSource);
    AppendLabelledLine(text, L"Error", errorText);
    return text;
}

#include "SetupProducts.h"

#include <windows.h>
#include <msi.h>

const wchar_t kBrelvinUpgradeCode[] = L"{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A01}";
const wchar_t kBrelvinOldProductCode[] = L"{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A02}";
const wchar_t kMavrithUpgradeCode[] = L"{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A03}";
const wchar_t kQuelletProductCode[] = L"{6B1E0F3A-52C4-4E7D-9A21-3C5D8E7F1A04}";
const wchar_t kBrelvinEditionWord[] = L"Brelvin";
const wchar_t kMavrithEditionWord[] = L"Mavrith";
const wchar_t kOstivaEditionWord[] = L"Ostiva";

namespace {

CString ProductProperty(const wchar_t* productCode, const wchar_t* property)
{
    DWORD length = 0;
    wchar_t probe[1] = {0};
    UINT result = MsiGetProductInfoW(productCode, property, probe, &length);
    if (result != ERROR_MORE_DATA && result != ERROR_SUCCESS)
        return CString();
    for (;;) {
        std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
        DWORD size = length + 1;
        result = MsiGetProductInfoW(productCode, property, &buffer[0], &size);
        if (result == ERROR_MORE_DATA) {
            length = size;
            continue;
        }
        if (result != ERROR_SUCCESS)
            return CString();
        return CString(buffer.c_str(), static_cast<int>(size));
    }
}

} // namespace

void SetupProductRecord::reset()
{
    installed = false;
    productCode.Empty();
    version.Empty();
    installLocation.Empty();
}

bool SetupProductRecord::queryProduct(const wchar_t* code)
{
    reset();
    if (MsiQueryProductStateW(code) != INSTALLSTATE_DEFAULT)
        return false;
    installed = true;
    productCode = code;
    version = ProductProperty(code, INSTALLPROPERTY_VERSIONSTRING);
    installLocation = ProductProperty(code, INSTALLPROPERTY_INSTALLLOCATION);
    return true;
}

bool SetupProductRecord::findByUpgradeCode(const wchar_t* upgradeCode)
{
    reset();
    wchar_t code[39];
    for (DWORD i = 0; MsiEnumRelatedProductsW(upgradeCode, 0, i, code) == ERROR_SUCCESS; ++i) {
        if (queryProduct(code))
            return true;
    }
    return false;
}

CString SetupProductRecord::dump() const
{
    if (!installed)
        return CString(L"not installed");
    return CString(L"installed ") + productCode + L" " + version + L" " + installLocation;
}

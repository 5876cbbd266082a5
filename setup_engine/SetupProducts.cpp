#include "SetupProducts.h"

#include "SetupCodes.h"

#include <windows.h>
#include <msi.h>

const wchar_t kBrelvinUpgradeCode[] = KRV_WIDE_TEXT(KRV_BRELVIN_UPGRADE_CODE);
const wchar_t kBrelvinOldProductCode[] = KRV_WIDE_TEXT(KRV_BRELVIN_OLD_PRODUCT_CODE);
const wchar_t kMavrithUpgradeCode[] = KRV_WIDE_TEXT(KRV_MAVRITH_UPGRADE_CODE);
const wchar_t kQuelletProductCode[] = KRV_WIDE_TEXT(KRV_QUELLET_PRODUCT_CODE);
const wchar_t kBrelvinEditionWord[] = KRV_WIDE_TEXT(KRV_BRELVIN_EDITION_WORD);
const wchar_t kMavrithEditionWord[] = KRV_WIDE_TEXT(KRV_MAVRITH_EDITION_WORD);
const wchar_t kOstivaEditionWord[] = KRV_WIDE_TEXT(KRV_OSTIVA_EDITION_WORD);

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

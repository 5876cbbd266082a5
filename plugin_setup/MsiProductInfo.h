#pragma once
// CMsiProductInfo: what Windows Installer knows about one product: its codes, the properties
// it records, whether it is installed and the error text of the last query. Filled from a
// product code or from an upgrade code; Dump writes it out as a report. No operation throws.

#include "CString.h"
#include "DWStringList.h"

class CMsiProductInfo {
public:
    // Fills the record from the product code: the state, and when the product is installed
    // (advertised, local, source or default) its properties. True when installed; a product
    // that is not installed keeps its property fields empty.
    bool QueryProduct(const wchar_t* productCode);
    // Fills the record from the first installed product related to the upgrade code; false when
    // the enumeration fails or none is installed.
    bool FindByUpgradeCode(const wchar_t* upgradeCode);
    // "Install State: n=NAME" and the labelled lines that have a value ("Is Installed" always).
    CString Dump() const;
    // installed false, installState 0, errorText and InstallLocation to LocalPackage emptied.
    void Reset();
    // The property's value, empty on failure; *error (when given) gets the failure's text, or
    // is emptied on success. A value longer than 259 characters reads as "MSI Error: More data".
    static CString GetProperty(const wchar_t* productCode, const wchar_t* property, CString* error);

    CString ProductCode;
    CString UpgradeCode;
    CString InstallLocation;
    CString InstalledProductName;
    CString VersionString;
    CString InstallDate;
    CString LocalPackage;
    CString InstallSource;
    CString PackageName;
    bool installed = false;
    // MsiQueryProductStateW's answer: 1 advertised, 2 absent, 3 local, 4 source, 5 default;
    // negative for an unknown product or a bad argument.
    int installState = 0;
    CString errorText;
};

// 1 "ADVERTISED", 2 "ABSENT", 3 "LOCAL", 4 "SOURCE", 5 "DEFAULT", else "UNRECOGNIZED".
const wchar_t* GetInstallStateName(int state);
// The text of a failed MsiGetProductInfoW: "MSI Error: " and what the code means.
const wchar_t* GetMsiErrorText(unsigned int code);
// Appends each product code related to the upgrade code; true when the enumeration ended with
// ERROR_NO_MORE_ITEMS.
bool EnumRelatedProducts(DWStringList& codes, const wchar_t* upgradeCode);
// Appends label ":  " value CR LF when value is not blank.
void AppendLabelledLine(CString& text, const wchar_t* label, const wchar_t* value);

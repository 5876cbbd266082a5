#pragma once
// The installed state of one of the family's Windows Installer products, as the setup engine
// reads it through msi.dll; and the engine's fixed product codes and edition words.

#include "CString.h"

extern const wchar_t kBrelvinUpgradeCode[];
extern const wchar_t kBrelvinOldProductCode[]; // releases 7.20 and earlier
extern const wchar_t kMavrithUpgradeCode[];
extern const wchar_t kQuelletProductCode[];
extern const wchar_t kBrelvinEditionWord[];
extern const wchar_t kMavrithEditionWord[];
extern const wchar_t kOstivaEditionWord[];

class SetupProductRecord {
public:
    // Finds the first installed product of the upgrade code. True when one is found; the record is
    // reset first.
    bool findByUpgradeCode(const wchar_t* upgradeCode);
    // Queries the product code. True when it is installed; the record is reset first.
    bool queryProduct(const wchar_t* productCode);
    // "installed <code> <version> <location>" or "not installed".
    CString dump() const;
    void reset();

    bool installed = false;
    CString productCode;
    CString version;
    CString installLocation;
};

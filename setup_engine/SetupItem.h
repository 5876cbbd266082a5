#pragma once
// A setup item read from a configuration file "krvsetup_*.xml" (one installable package with its
// prerequisites and extra files), and the prerequisites' table.

#include "DArrayAsVector.h"
#include "DString.h"
#include "DStringList.h"
#include "XmlReader.h"
#include "XmlTableOfItems.h"

// One prerequisite: where its installed version is recorded, which version is needed, and which
// installer of the setup folder to run.
struct ItemDependency {
    DString versionRegKey;
    DString versionRegValue;
    DString versionNeeded; // blank: the installer always runs
    DString exe32;
    DString args;
    DString exe64; // replaces exe32 on 64-bit Windows when not blank

    // Each field from the first element of its name in range; empty when missing or blank.
    void read(const CXmlReader& reader, const int range[2]);
};

class CSetupDependencies : public CXmlTableOfItems<ItemDependency> {
public:
    ~CSetupDependencies() override;
    const char* getRootName() const override { return "Dependencies"; }
};

struct SetupItem {
    SetupItem() = default;
    SetupItem(const SetupItem& other) { *this = other; }
    SetupItem& operator=(const SetupItem& other);

    // Reads the item from a document whose root is "KorvaneSetup": 0, or -1 without that root or
    // without a package name.
    int read(const CXmlReader& reader);
    // "Gen: 1 ToInstall: name Code: P" and " MsiUC: code" when there is one.
    void describe(DString& out) const;
    // The edition words of msiUpgradeCode become the upgrade codes; a blank one is chosen by the
    // package name.
    void mapEdition();

    DString configPath;
    char productLetter = 0;
    bool generate = false;
    DString packageName;
    DStringList extraFiles; // source, target, source, target ...
    DString msiUpgradeCode;
    CSetupDependencies dependencies;
};

// version = 0.0.0.0, then the first four pieces of text split at '.', ',' and 'v' (atoi).
void ParseFourPartVersion(int32 version[4], const char* text);
// -1, 0 or 1 as a is lower than, equal to or higher than b.
int CompareFourPartVersions(const int32 a[4], const int32 b[4]);

// The index of the first item of that product letter; -1 when none.
int FindSetupItemByProduct(const DArrayAsVector<SetupItem>& items, char productLetter);

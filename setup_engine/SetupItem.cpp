/*
 * Reads one setup item from an XML configuration document and turns an edition word into an
 * installer upgrade code. read fills the item's fields from the document's root setup element,
 * including its dependency table. mapEdition then settles msiUpgradeCode. ParseFourPartVersion and
 * CompareFourPartVersions provide the version test that decides whether a dependency must be
 * installed. FindSetupItemByProduct picks an item by its product letter.
 */
#include "SetupItem.h"

#include "SetupCodes.h"

#include <cstdlib>
#include <cstring>

namespace {

void ReadTextField(const CXmlReader& reader, const int range[2], const char* name, DString& field)
{
    const char* value = reader.getFieldText(range, name);
    // A null field and one holding only blanks both end up as an empty string.
    field = value ? value : "";
    if (field.isBlank())
        field.clear();
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        // Folds only ASCII A to Z; every other byte, including parts of UTF-8 sequences, must
        // match exactly.
        char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
        char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
        if (x != y)
            return false;
    }
    // True only when both strings end together, so "abc" does not equal "abcd".
    return *a == *b;
}

} // namespace

void ItemDependency::read(const CXmlReader& reader, const int range[2])
{
    ReadTextField(reader, range, "VersionRegKey", versionRegKey);
    ReadTextField(reader, range, "VersionRegValue", versionRegValue);
    ReadTextField(reader, range, "VersionNeeded", versionNeeded);
    ReadTextField(reader, range, "Exe32", exe32);
    ReadTextField(reader, range, "Exe64", exe64);
    ReadTextField(reader, range, "Args", args);
}

CSetupDependencies::~CSetupDependencies() = default;

SetupItem& SetupItem::operator=(const SetupItem& other)
{
    // Self-assignment returns early, so assign is never handed its own table.
    if (this == &other)
        return *this;
    configPath = other.configPath;
    productLetter = other.productLetter;
    generate = other.generate;
    packageName = other.packageName;
    extraFiles = other.extraFiles;
    msiUpgradeCode = other.msiUpgradeCode;
    dependencies.assign(other.dependencies);
    return *this;
}

int SetupItem::read(const CXmlReader& reader)
{
    int range[2];
    reader.findElementRange(range, "KorvaneSetup");
    // An end before the start means the root element was not found; the item is left as it was and
    // -1 is returned.
    if (range[1] < range[0])
        return -1;
    if (const char* value = reader.getFieldText(range, "Generate")) {
        // "0x10" is read as hex 16 and other text by atoi, so "2" and "0x1" both set generate,
        // while "0" or non-numeric text clears it.
        const bool hex = value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
        generate = (hex ? std::strtol(value + 2, nullptr, 16) : std::atoi(value)) != 0;
    }
    if (reader.findField("ToInstall", range) >= 0)
        ReadTextField(reader, range, "ToInstall", packageName);
    if (reader.findField("MsiUpgradeCode", range) >= 0)
        ReadTextField(reader, range, "MsiUpgradeCode", msiUpgradeCode);
    // Cleared first, so reading into an existing item replaces its list; tokens split at blanks,
    // tabs and line ends, and double quotes keep a name with blanks whole.
    extraFiles.clear();
    if (const char* value = reader.getFieldText(range, "ExtraFiles"))
        extraFiles.appendQuotedTokens(value, " \t\r\n", '"', false);
    dependencies.readItems(reader, range);
    if (const char* value = reader.getFieldText(range, "Product")) {
        DString product(value);
        product.trim();
        // Only the first character of the trimmed text becomes the product letter.
        productLetter = product.str()[0];
    }
    msiUpgradeCode.trim();
    // A missing or blank package name fails the item, and LoadSetupConfiguration then drops it.
    return packageName.isBlank() ? -1 : 0;
}

void SetupItem::describe(DString& out) const
{
    out.append("Gen: ");
    out.append(generate ? 1 : 0);
    out.append(" ToInstall: ");
    out.append(packageName);
    out.append(" Code: ");
    if (productLetter)
        out.append(productLetter);
    if (!msiUpgradeCode.isBlank()) {
        out.append(" MsiUC: ");
        out.append(msiUpgradeCode);
    }
}

void SetupItem::mapEdition()
{
    const char* code = msiUpgradeCode.str();
    // Words are compared without case, and the second and third edition words share one upgrade
    // code; a non-blank code that matches no word is kept unchanged.
    if (EqualsNoCase(code, KRV_BRELVIN_EDITION_WORD))
        msiUpgradeCode = KRV_BRELVIN_UPGRADE_CODE;
    else if (EqualsNoCase(code, KRV_MAVRITH_EDITION_WORD) || EqualsNoCase(code, KRV_OSTIVA_EDITION_WORD))
        msiUpgradeCode = KRV_MAVRITH_UPGRADE_CODE;
    else if (msiUpgradeCode.isBlank())
        msiUpgradeCode = EqualsNoCase(packageName.str(), "KorvaneMavrith.msi") ? KRV_MAVRITH_UPGRADE_CODE
                                                                               : KRV_BRELVIN_UPGRADE_CODE;
}

void ParseFourPartVersion(int32 version[4], const char* text)
{
    // Parts missing from text stay 0, so "7.2" reads as 7,2,0,0.
    for (int i = 0; i < 4; ++i)
        version[i] = 0;
    DStringList pieces;
    // Splitting also at 'v' lets "v7.20" read as 7,20,0,0; blank pieces are skipped so they take
    // no place.
    pieces.appendTokens(text ? text : "", ".,v", false);
    int taken = 0;
    for (int i = 0; i < pieces.count() && taken < 4; ++i) {
        if (DString(pieces.item(i)).isBlank())
            continue;
        // atoi reads leading digits only, so "24215a" gives 24215 and non-numeric text gives 0.
        version[taken++] = std::atoi(pieces.item(i));
    }
}

int CompareFourPartVersions(const int32 a[4], const int32 b[4])
{
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

int FindSetupItemByProduct(const DArrayAsVector<SetupItem>& items, char productLetter)
{
    for (int i = 0; i < items.count(); ++i) {
        // The first match wins; later items with the same letter are never returned.
        if (items[i].productLetter == productLetter)
            return i;
    }
    return -1;
}

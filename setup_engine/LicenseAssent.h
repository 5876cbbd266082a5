#pragma once
// The record that the user accepted the product's licence agreement: which text (its MD5 and its
// bracketed tag), for which product version, when; kept in the registry value "LicenseAssent"
// and appended to "LicenseAssent.txt" in the user's private folder.

#include "DDateTime.h"
#include "DFileVersionInfo.h"
#include "DString.h"

#include <windows.h>

class LicenseAssentRecord {
public:
    // Version 0.0.0.0 (not valid), no digest, the current UTC time.
    LicenseAssentRecord();

    // Appends "|d:date|v:version|i:id|h:hash|" [" extra|"] "|".
    const char* format(DString& out, const char* extra) const;
    void parse(const char* text);
    // Reads the installation's agreement text and version; false without a text.
    bool fromInstallation();
    // Takes the registry's record of root in view (0, 32, 64) when its version is higher.
    void readFromRegistry(HKEY root, int view);
    // Writes the record unless (without force) a higher version is recorded already.
    void saveToRegistry(const char* extra, bool force);
    void appendToFile(const char* extra) const;
    // -1, 0 or 1 as this version is lower, equal or higher than other's.
    int compareVersion(const LicenseAssentRecord& other) const;

    DFileVersionInfo version;
    uint8 digest[16] = {};
    char digestText[36] = {};
    DString hashText;
    DString id;
    bool hasDigest = false;
    DDateTime date;
};

void ClearLicenseAssent();
class CWnd;
// The agreement file name (its extension made "rtf") beside the program, as UTF-8 text, becomes
// the text of the dialog's control; nothing without that control.
void ShowLicenseText(CWnd* dialog, int controlId, const wchar_t* name);
// The agreement's bracketed tag: from the last '[' to the first ']' after it; empty when none.
void FindAgreementTag(const char* text, DString& id);
// The PrivateDir setting; empty when not set.
void GetPrivateFolder(DString& out);

/*
 * Builds, stores and reads back the record that the licence agreement was accepted.
 * fromInstallation fills a record from the installed agreement file (its MD5 in hex and its
 * bracketed tag) and the installed version. format writes the record as pipe-separated fields, and
 * parse reads them back. saveToRegistry first gathers the highest version already recorded in
 * either hive and any view through readFromRegistry, and writes to both hives only when this
 * record is not lower. appendToFile and ClearLicenseAssent reach the text file through
 * GetPrivateFolder.
 */
#include "LicenseAssent.h"

#include "DRegistryKey.h"
#include "DStringList.h"
#include "DebugLog.h"
#include "DigestHelpers.h"
#include "DFile.h"
#include "FileSystem.h"
#include "RegistryUtilities.h"
#include "SetupProducts.h"
#include "VersionImages.h"
#include "ComponentInventory.h"
#include "AppPaths.h"
#include "CWnd.h"
#include "DWString.h"
#include "ProcessInfo.h"
#include "SetupPaths.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kProductKey[] = "Software\\Korvane Corp.\\Korvane";
const char kSettingsKey[] = "Software\\Korvane Corp.\\Korvane\\Settings";
const char kValueName[] = "LicenseAssent";

} // namespace

void FindAgreementTag(const char* text, DString& id)
{
    id.clear();
    // strrchr takes the last '[' and strchr the first ']' after it, with the brackets kept: in
    // "see [A] then [B-2]." id becomes "[B-2]". When the last '[' has no ']' after it, id stays
    // empty even if an earlier pair is complete.
    const char* open = std::strrchr(text, '[');
    if (!open)
        return;
    const char* close = std::strchr(open, ']');
    if (close)
        id.append(open, close - open + 1);
}

void GetPrivateFolder(DString& out)
{
    out.clear();
    if (ReadRegistryString(HKEY_CURRENT_USER, kSettingsKey, "PrivateDir", out) != 0 || out.isBlank())
        out.clear();
}

LicenseAssentRecord::LicenseAssentRecord()
{
    date.setToUtcNow();
}

// Appends to out without clearing it and returns out's text, which stays valid only until out
// changes. Without extra the record ends in "||"; with extra "setup" it ends in "| setup||".
const char* LicenseAssentRecord::format(DString& out, const char* extra) const
{
    out.append("|d:");
    date.appendUtcText(out);
    out.append("|v:");
    version.GetVersionText(out);
    out.append("|i:");
    out.append(id);
    out.append("|h:");
    out.append(hashText);
    out.append('|');
    if (extra && !DString(extra).isBlank()) {
        out.append(' ');
        out.append(extra);
        out.append('|');
    }
    out.append('|');
    return out.str();
}

void LicenseAssentRecord::parse(const char* text)
{
    DStringList pieces;
    pieces.appendTokens(text ? text : "", '|', false);
    for (int i = 0; i < pieces.count(); ++i) {
        const char* piece = pieces.item(i);
        // Only pieces made of a letter and ':' are fields, so the " setup" piece that format adds
        // for extra is skipped, as are unknown letters.
        if (!piece[0] || piece[1] != ':')
            continue;
        DString rest(piece + 2);
        switch (piece[0]) {
        case 'd':
            date.parse(rest.str());
            break;
        case 'h':
            rest.trim();
            hashText = rest;
            // A hash counts as present only when it is longer than one character after trimming.
            hasDigest = rest.length() > 1;
            break;
        case 'i':
            rest.trim();
            id = rest;
            break;
        case 'v': {
            // Parts missing from the text keep what clear left, and atoi gives 0 for non-numeric
            // parts: "7.3" sets major 7 and minor 3. valid becomes true whenever a v: field is
            // present, even an empty one.
            version.clear();
            DStringList numbers;
            numbers.appendTokens(rest.str(), '.', false);
            version.major = std::atoi(numbers.count() > 0 ? numbers.item(0) : "");
            if (numbers.count() > 1)
                version.minor = std::atoi(numbers.item(1));
            if (numbers.count() > 2)
                version.build = std::atoi(numbers.item(2));
            if (numbers.count() > 3)
                version.revision = std::atoi(numbers.item(3));
            version.valid = true;
            break;
        }
        default:
            break;
        }
    }
}

int LicenseAssentRecord::compareVersion(const LicenseAssentRecord& other) const
{
    // Parts are compared in order and the first difference decides: 7.3 against 7.10 gives -1
    // because 3 < 10. Validity, date and hash take no part.
    const int32 a[4] = {version.major, version.minor, version.build, version.revision};
    const int32 b[4] = {other.version.major, other.version.minor, other.version.build, other.version.revision};
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

bool LicenseAssentRecord::fromInstallation()
{
    // Every field is cleared first, so a false return leaves a record with no version, hash or
    // date.
    version.clear();
    hashText.clear();
    hasDigest = false;
    date.clear();
    DString installFolder;
    if (ReadRegistryString(HKEY_CURRENT_USER, kProductKey, "InstallDir", installFolder) != 0 || installFolder.isBlank()) {
        // Without an InstallDir setting the folder is the program folder with its last path part
        // cut off, so "C:\A\Setup" becomes "C:\A".
        GetProgramFolder(installFolder);
        const char* cut = std::strrchr(installFolder.str(), '\\');
        if (cut)
            installFolder.truncate(cut - installFolder.str());
    }
    DString file(installFolder);
    file.appendPath("Help\\license.rtf");
    DString text;
    if (text.loadFromFile(file.str(), -1) < 0 || text.isBlank())
        return false;
    DString raw;
    // The file's MD5 is kept both raw and as hex. Line breaks in the dump are removed, and strncpy
    // copies at most 35 characters, so the zero-initialised last byte ends the text.
    DigestMd5(text.str(), static_cast<size_t>(text.length()), raw);
    std::memcpy(digest, raw.str(), sizeof digest);
    DString hex;
    hex.appendHexDump(digest, sizeof digest);
    hex.removeChar('\r');
    hex.removeChar('\n');
    std::strncpy(digestText, hex.str(), sizeof digestText - 1);
    hashText = digestText;
    FindAgreementTag(text.str(), id);
    hasDigest = true;

    EngineVersionInfo found{};
    DString versionValue;
    if (ReadRegistryString(HKEY_CURRENT_USER, kProductKey, "Version", versionValue) == 0 && !versionValue.isBlank()) {
        ParseVersionText(found, versionValue.str());
    } else {
        DString xmlFile(installFolder);
        xmlFile.appendPath("bin\\version.xml");
        DString xml;
        if (xml.loadFromFile(xmlFile.str(), -1) >= 0)
            ReadVersionXmlText(found, xml.str());
    }
    // Majors below 7 take kFamilyRelease's numbers instead, including the zero left when no
    // version was found. Revision is always 0.
    if (found.major < 7) {
        version.major = kFamilyRelease.major;
        version.minor = kFamilyRelease.minor;
        version.build = kFamilyRelease.third;
    } else {
        version.major = found.major;
        version.minor = found.minor;
        version.build = found.build;
    }
    version.revision = 0;
    version.valid = true;
    date.setToUtcNow();
    return true;
}

void LicenseAssentRecord::readFromRegistry(HKEY root, int view)
{
    DRegistryKey key;
    const int result = view == 32 ? key.open32(root, kProductKey) : view == 64 ? key.open64(root, kProductKey)
                                                                          : key.open(root, kProductKey);
    if (result != 0)
        return;
    DString value;
    if (key.readString(kValueName, value) != 0 || value.isBlank())
        return;
    LicenseAssentRecord parsed;
    parsed.parse(value.str());
    // The stored record replaces this one only when its version is higher, so an equal version
    // keeps the current record. When it does replace, the whole record is copied, date and hash
    // included.
    if (compareVersion(parsed) < 0) {
        DString source(root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU");
        if (view)
            source.append(view);
        DebugLog("Version from registry: ", value.str(), source.str());
        *this = parsed;
    }
}

void LicenseAssentRecord::saveToRegistry(const char* extra, bool force)
{
    if (!force) {
        // Without force, recorded ends as the highest version found across both hives and the
        // three views, since each readFromRegistry call keeps the higher. This record is written
        // only when it is not lower than that.
        LicenseAssentRecord recorded;
        recorded.version.clear();
        for (int view : {0, 32, 64}) {
            recorded.readFromRegistry(HKEY_CURRENT_USER, view);
            recorded.readFromRegistry(HKEY_LOCAL_MACHINE, view);
        }
        if (compareVersion(recorded) < 0)
            return;
    }
    DString text;
    format(text, extra);
    SetValue_3264(HKEY_LOCAL_MACHINE, kProductKey, kValueName, text.str());
    SetValue_3264(HKEY_CURRENT_USER, kProductKey, kValueName, text.str());
}

void LicenseAssentRecord::appendToFile(const char* extra) const
{
    DString folder;
    GetPrivateFolder(folder);
    if (folder.isEmpty())
        return;
    folder.appendPath("LicenseAssent.txt");
    DString line;
    format(line, extra);
    line.append("\r\n");
    line.saveToFile(folder.str(), true);
}

void ClearLicenseAssent()
{
    DebugLog("Clear HKLM", kValueName);
    ClearValue_3264(HKEY_LOCAL_MACHINE, kProductKey, kValueName);
    DebugLog("Clear HKCU", kValueName);
    ClearValue_3264(HKEY_CURRENT_USER, kProductKey, kValueName);
    DString folder;
    GetPrivateFolder(folder);
    if (!folder.isEmpty()) {
        folder.appendPath("LicenseAssent.txt");
        RemoveFile(folder.str());
    }
}

void ShowLicenseText(CWnd* dialog, int controlId, const wchar_t* name)
{
    HWND control = dialog ? GetDlgItem(dialog->GetSafeHwnd(), controlId) : nullptr;
    if (!control)
        return;
    CString folder;
    ::GetModuleFolder(folder);
    CString path = JoinSetupPath(folder, name);
    SetFileExtension(path, L"rtf");
    DString text;
    if (text.loadFromFile(path.GetString(), -1) < 0)
        text.clear();
    SetWindowTextW(control, DWString::fromUtf8(text.str()).str());
}

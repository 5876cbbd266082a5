// The plug-in status report that support asks for ("/report" and the diagnostics dialog).
#include "PluginRegistryStatus.h"

#include "AdobeProducts.h"
#include "BhoIdentity.h"
#include "DStringList.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "DiagnosticDumps.h"
#include "FileAssociation.h"
#include "PluginEnabler.h"

#include <cstdio>

namespace {

// Starts with a blank line because AppendLines leaves no line break after its last item.
const char kSeparator[] = "\r\n\r\n-------------------------------------------------\r\n";
// Both program-files folders are searched, so files of 32-bit and 64-bit installs are listed
// together.
const char* const kAdobeFolders[] = {"c:\\Program Files (x86)\\Adobe", "c:\\Program Files\\Adobe"};
// Fixed here instead of taken from a status record's keyPath, so setKeyPath does not change what
// this section dumps.
const char kStatusKey[] = "SOFTWARE\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api";
// Ends in a backslash so the class id text can be appended directly.
const char kBhoSettingsKey[] = "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\";

// The files named name below both Adobe program folders.
void FindInAdobeFolders(const char* name, DStringList& found)
{
    for (const char* folder : kAdobeFolders)
        FindFilesRecursive(folder, name, found);
}

void AppendLines(const DStringList& list, DString& out)
{
    for (int i = 0; i < list.count(); ++i) {
        if (i > 0)
            out << "\r\n";
        out << list.item(i);
    }
}

// A number as at least two hexadecimal digits.
void AppendHex2(int value, DString& out)
{
    char text[16];
    // %02X gives at least two upper-case digits, so code 8 shows as "[LMVX08]".
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    out << text;
}

} // namespace

void ReportStatus(DString& out)
{
    CDebugLogScope scope("ReportStatus");
    CPdfAssociation association;
    DString associationText;
    association.Report(associationText);
    out << "PDF Viewer: " << associationText;
    out << "Bits: " << association.bits << "-bit" << "\r\n";

    KrvHitlumePluginRegistryStatus status;
    // Read(false) keeps recorded plug-in paths even when the files are gone, so the report shows
    // what the registry holds.
    status.Read(false);
    // A viewer version that could not be read is passed as 0, which GetStatus reports as
    // kNoHighlighting.
    const int code = status.GetStatus(association.versionInfo.valid ? association.versionInfo.major : 0);
    out << "Plugin status: " << "[LMVX";
    AppendHex2(code, out);
    out << "] = " << status.GetStatusText(code) << "\r\n";
    out << kSeparator;

    DStringList plugins;
    FindInAdobeFolders("krvhitlume.api", plugins);
    out << "Installed plugins:" << "\r\n";
    AppendLines(plugins, out);
    out << kSeparator;

    out << "Registry:" << "\r\n";
    DumpRegistryKey(HKEY_LOCAL_MACHINE, kStatusKey, out, nullptr);
    out << kSeparator;

    DStringList whitelists;
    FindInAdobeFolders("ProtectedModeWhitelistConfig.txt", whitelists);
    out << "Whitelists:" << "\r\n";
    AppendLines(whitelists, out);
    out << kSeparator;

    out << "Whitelist Contents:" << "\r\n";
    for (int i = 0; i < whitelists.count(); ++i) {
        DString text;
        // Each whitelist file found is appended whole under its path.
        text.loadTextFromFile(whitelists.item(i), 0);
        out << "\r\n" << whitelists.item(i) << ": " << "\r\n" << text << "\r\n";
    }
    out << kSeparator;

    out << "Adobe Reader WhiteList Flag" << "\r\n";
    AdobeProductList products;
    for (int i = 0; i < products.count(); ++i) {
        ReportWhitelistFlag(products.item(i).policyKey, out);
        out << "\r\n";
    }
    out << kSeparator;

    out << "Internet Explorer Plugin Tag:" << "\r\n";
    ReportRegistryValue(kUserAgentTagKey, kUserAgentTag, out);
    out << "\r\n" << "\r\n";

    out << "Internet Explorer Plugin Flags (1=disabled):" << "\r\n";
    DString flagsKey(kBhoSettingsKey);
    flagsKey << kBhoClsidText;
    ReportRegistryValue(flagsKey.str(), "Flags", out);
    out << "\r\n";

    // The finished report is copied to the debug log between two rule lines.
    if (IsDebugLogOn()) {
        DString rule;
        rule.padTo(54, '-');
        DebugLog(rule.str());
        DebugLog(out.str());
        DebugLog(rule.str());
    }
}

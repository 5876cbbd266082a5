/*
 * Stores the plug-in options in the registry. The constructor picks the plug-in's key and applies
 * the defaults. Read resets to the defaults and overlays whatever values the key holds. Write
 * formats the hit keys as text and stores every value. The hit keys go through PluginHitKey's
 * Format on write and Parse on read, and the path helpers decide which registry key and temporary
 * file the options use.
 */
#include "PluginOptions.h"

#include "DRegistryKey.h"
#include "DebugLog.h"
#include "PathFunctions.h"
#include "TextCompare.h"

namespace {

const char kPlugInsKey[] = "Software\\Korvane Corp.\\Korvane\\PlugIns";
const char kPluginFileName[] = "krvhitlume.api";
const char kOlderPluginFileName[] = "krvacro.api";
const char kTempHitFileName[] = "~kvpdf.tmp";

const char kRequireLumivexQuery[] = "RequireLumivexQuery";
const char kAllowWebHighlighting[] = "AllowWebHighlighting";
const char kAllowHighlightingWithinDomain[] = "AllowHighlightingWithinDomain";
const char kAllowCrossDomainHighlighting[] = "AllowCrossDomainHighlighting";
const char kEnableLogging[] = "EnableLogging";
const char kAllowedCrossDomainServers[] = "AllowedCrossDomainServers";
const char kNextHitKey[] = "NextHitKey";
const char kPrevHitKey[] = "PrevHitKey";
const char kInternetSecurityFlags[] = "InternetSecurityFlags";
const char kXmlTempFile[] = "XmlTempFile";

// A key text that is not blank replaces the key; otherwise the key stays.
void ReadHitKey(DRegistryKey& key, const char* name, PluginHitKey& hitKey)
{
    DString text;
    if (key.readString(name, text) == 0 && !text.isBlank())
        hitKey.Parse(text.str());
}

// Logs a value whose write failed; true when status is 0.
bool WriteSucceeded(int status, const char* name)
{
    // Each failing write is logged with its value name and status; WriteTo still goes on to the
    // next value.
    if (status == 0)
        return true;
    DebugLog("Plug-in options: cannot write value", name);
    DebugLog("Plug-in options: error", static_cast<int32>(status));
    return false;
}

} // namespace

void GetPluginRegistryPath(DString& path, const char* pluginFileName)
{
    path = kPlugInsKey;
    // For example, "krvhitlume.api" gives the PlugIns key joined with krvhitlume.api, while
    // "KRVACRO.API" gives the PlugIns key itself.
    if (!IsBlank(pluginFileName) && CompareNoCase(pluginFileName, kOlderPluginFileName) != 0)
        path.appendPath(pluginFileName);
}

void GetTempHitFilePath(DString& path)
{
    GetTempFilePath(path, kTempHitFileName);
}

int ReadRegistryFlag(DRegistryKey& key, const char* name, bool& out, bool defaultValue)
{
    uint32 value = 0;
    // Any nonzero status from readDword falls back to the default; Read ignores the -1 result.
    if (key.readDword(name, &value) != 0) {
        out = defaultValue;
        return -1;
    }
    out = value != 0;
    return 0;
}

const char* YesNo(bool value)
{
    return value ? "Yes" : "No";
}

KrvHitlumePluginOptions::KrvHitlumePluginOptions()
{
    // Cleared first because SetDefaults sets only the key code, Ctrl and Shift and never touches
    // Alt.
    NextHitKey.Clear();
    PrevHitKey.Clear();
    setKeyPath(nullptr);
    SetDefaults();
}

void KrvHitlumePluginOptions::setKeyPath(const char* path)
{
    // A blank path means the plug-in's own key, so setKeyPath(nullptr) restores it after a test
    // pointed it elsewhere.
    if (IsBlank(path))
        GetPluginRegistryPath(keyPath_, kPluginFileName);
    else
        keyPath_ = path;
}

void KrvHitlumePluginOptions::SetDefaults()
{
    NextHitKey.keyCode = PluginHitKey::kSpace;
    NextHitKey.ctrl = true;
    NextHitKey.shift = true;
    PrevHitKey.keyCode = PluginHitKey::kBackspace;
    PrevHitKey.ctrl = true;
    PrevHitKey.shift = true;
    AllowWebHighlighting = true;
    AllowHighlightingWithinDomain = true;
    AllowCrossDomainHighlighting = false;
    AllowedCrossDomainServers.clear();
    EnableLogging = false;
    RequireLumivexQuery = true;
    InternetSecurityFlags = 0;
    GetTempHitFilePath(XmlTempFile);
}

void KrvHitlumePluginOptions::Read()
{
    // Defaults come first, so a missing key or a missing value leaves the default in place rather
    // than a previous read's value.
    SetDefaults();
    DRegistryKey key;
    if (key.open(HKEY_CURRENT_USER, keyPath_.str()) != 0)
        return;

    ReadRegistryFlag(key, kRequireLumivexQuery, RequireLumivexQuery, true);
    ReadRegistryFlag(key, kAllowWebHighlighting, AllowWebHighlighting, true);
    ReadRegistryFlag(key, kAllowHighlightingWithinDomain, AllowHighlightingWithinDomain, true);
    ReadRegistryFlag(key, kAllowCrossDomainHighlighting, AllowCrossDomainHighlighting, false);
    ReadRegistryFlag(key, kEnableLogging, EnableLogging, false);
    // Return codes here are not checked, unlike the flags, which go through ReadRegistryFlag.
    key.readStringList(kAllowedCrossDomainServers, AllowedCrossDomainServers);
    // A blank or missing text keeps the default key; any other text replaces it fully, so "Alt+"
    // yields Alt with key code 0 and no Ctrl or Shift.
    ReadHitKey(key, kNextHitKey, NextHitKey);
    ReadHitKey(key, kPrevHitKey, PrevHitKey);
    key.readDword(kInternetSecurityFlags, &InternetSecurityFlags);
    // Emptied by readString: a key without the value gives the empty name, which every reader
    // takes as the default file.
    key.readString(kXmlTempFile, XmlTempFile);
}

bool KrvHitlumePluginOptions::Write() const
{
    DRegistryKey key;
    // On failure the path and the key's last error are logged, and no value is written.
    if (key.openrw(HKEY_CURRENT_USER, keyPath_.str()) != 0) {
        DebugLog("Plug-in options: cannot open key", keyPath_.str());
        DebugLog("Plug-in options: error", key.lastError());
        return false;
    }
    return WriteTo(key);
}

bool KrvHitlumePluginOptions::WriteTo(DRegistryKey& key) const
{
    DString nextText;
    DString prevText;
    // Hit keys are stored as text, for example Ctrl+Shift+Space, which Read turns back into fields
    // through Parse.
    NextHitKey.Format(nextText);
    PrevHitKey.Format(prevText);

    // Every value is tried, so one failure does not keep the others from being stored.
    bool ok = true;
    // Each bool is stored as 0 or 1, which ReadRegistryFlag's nonzero test turns back into the
    // same bool.
    ok &= WriteSucceeded(key.writeDword(kRequireLumivexQuery, uint32(RequireLumivexQuery)), kRequireLumivexQuery);
    ok &= WriteSucceeded(key.writeDword(kAllowWebHighlighting, uint32(AllowWebHighlighting)), kAllowWebHighlighting);
    ok &= WriteSucceeded(key.writeDword(kAllowHighlightingWithinDomain, uint32(AllowHighlightingWithinDomain)),
                         kAllowHighlightingWithinDomain);
    ok &= WriteSucceeded(key.writeDword(kAllowCrossDomainHighlighting, uint32(AllowCrossDomainHighlighting)),
                         kAllowCrossDomainHighlighting);
    ok &= WriteSucceeded(key.writeDword(kEnableLogging, uint32(EnableLogging)), kEnableLogging);
    ok &= WriteSucceeded(key.writeStringList(kAllowedCrossDomainServers, AllowedCrossDomainServers),
                         kAllowedCrossDomainServers);
    ok &= WriteSucceeded(key.writeString(kNextHitKey, nextText.str()), kNextHitKey);
    ok &= WriteSucceeded(key.writeString(kPrevHitKey, prevText.str()), kPrevHitKey);
    ok &= WriteSucceeded(key.writeDword(kInternetSecurityFlags, InternetSecurityFlags), kInternetSecurityFlags);
    ok &= WriteSucceeded(key.writeString(kXmlTempFile, XmlTempFile.str()), kXmlTempFile);
    return ok;
}

void KrvHitlumePluginOptions::Dump(DString& out) const
{
    out << kPluginFileName << " options: " << "\n";
    out << "   Xml temp:                  " << XmlTempFile << "\n";
    out << "   Next hit key:              ";
    NextHitKey.Format(out);
    out << "\n";
    out << "   Prev hit key:              ";
    PrevHitKey.Format(out);
    out << "\n";
    out << "   IsLumivex protocol: " << YesNo(RequireLumivexQuery) << "\n";
    out << "   Allow web hl:              " << YesNo(AllowWebHighlighting) << "\n";
    out << "   Allow cross domain:        " << YesNo(AllowCrossDomainHighlighting) << "\n";
    out << "   Allow within domain:       " << YesNo(AllowHighlightingWithinDomain) << "\n";
    // The flags line appears only when some flag is set, and the servers line only when the list
    // is not empty; the servers are combined by join with ' ' and '"'.
    if (InternetSecurityFlags != 0) {
        out << "   Internet security flags:   ";
        out.appendHex(InternetSecurityFlags);
        out << "\n";
    }
    if (AllowedCrossDomainServers.count() > 0) {
        DWString servers;
        AllowedCrossDomainServers.join(servers, L' ', L'"');
        out << " for servers ";
        out.appendWide(servers.str(), -1);
        out << "\n";
    }
}

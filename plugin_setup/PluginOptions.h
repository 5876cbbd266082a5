#pragma once
// KrvHitlumePluginOptions: the per-user options of the viewer plug-in and the browser helper,
// kept under HKEY_CURRENT_USER in the key GetPluginRegistryPath gives for "krvhitlume.api".
// The options program writes them; the plug-in and the browser helper only read them.

#include "DFilename.h"
#include "DString.h"
#include "DWStringList.h"
#include "PluginHitKey.h"
#include "Types.h"

class DRegistryKey;

class KrvHitlumePluginOptions {
public:
    // Both keys cleared, then SetDefaults; the key path is the plug-in's own.
    KrvHitlumePluginOptions();

    // Every field to its default: Ctrl+Shift+Space, Ctrl+Shift+Backspace (Alt flags left as
    // they are), web and domain highlighting on, cross-domain off, no servers, logging off, the
    // server check on, no security flags, XmlTempFile the default temporary hit file.
    void SetDefaults();
    // SetDefaults, then the values of the key; a missing key keeps every default. Missing or
    // mistyped values keep their defaults, except XmlTempFile, which is then empty.
    void Read();
    // Opens (creating) the key for writing and writes every value; false, with the failing
    // value logged, when the key cannot be opened or any one value cannot be written.
    bool Write() const;
    // Writes every value through an open key; false when any one write fails.
    bool WriteTo(DRegistryKey& key) const;
    // Appends a readable listing of the record.
    void Dump(DString& out) const;

    // Defined by the viewer plug-in and the browser helper (library krv_plugin_fetch), not here.
    // Whether the document at documentUrl may take hit data from xmlUrl under these options;
    // the reason of a refusal goes to the debug log (HighlightingPolicy.h).
    bool CheckHighlightingPolicy(const char* documentUrl, const char* xmlUrl) const;
    // One HTTP GET with the plug-in's request settings and these options' security flags. True
    // with the body in out; on failure (also a redirect, an HTTP error status or a body over
    // 1 MB) out is left as it was.
    bool HttpGetText(const char* url, DString& out) const;
    bool HttpGetText(const wchar_t* url, DString& out) const;

    // The key below HKEY_CURRENT_USER that Read and Write use; tests point it at a key of their
    // own. A blank path restores the plug-in's key.
    void setKeyPath(const char* path);
    const DString& keyPath() const { return keyPath_; }

    PluginHitKey NextHitKey;
    PluginHitKey PrevHitKey;
    bool AllowWebHighlighting = true;
    bool AllowHighlightingWithinDomain = true;
    bool AllowCrossDomainHighlighting = false;
    DWStringList AllowedCrossDomainServers;
    bool EnableLogging = false;
    bool RequireLumivexQuery = true;
    uint32 InternetSecurityFlags = 0;
    DFilename XmlTempFile;

private:
    DString keyPath_;
};

// path = "Software\Korvane Corp.\Korvane\PlugIns", joined with pluginFileName unless that is
// null, blank or "krvacro.api" (ignoring case), whose values sit in the PlugIns key itself.
void GetPluginRegistryPath(DString& path, const char* pluginFileName);
// The default temporary hit file: the user's temporary folder joined with "~kvpdf.tmp".
void GetTempHitFilePath(DString& path);
// Reads a 4-byte REG_DWORD into out (true when not 0); on failure out = defaultValue and -1.
int ReadRegistryFlag(DRegistryKey& key, const char* name, bool& out, bool defaultValue);
// "Yes" or "No".
const char* YesNo(bool value);

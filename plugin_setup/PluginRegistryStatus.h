#pragma once
// KrvHitlumePluginRegistryStatus: what the system knows about the installed viewer plug-in. The
// package installer records under HKEY_LOCAL_MACHINE where the highlighter is installed
// (InstallDir), its version and bitness; the plug-in enabler records there the plug_ins copies
// and the whitelist files it changed, and under HKEY_CURRENT_USER whether the user has the
// plug-in enabled. From this and the associated viewer's version come the status codes.

#include "DString.h"
#include "DWString.h"
#include "DWStringList.h"
#include "Types.h"

#include <windows.h>

class DRegistryKey;

class KrvHitlumePluginRegistryStatus {
public:
    enum StatusCode : int {
        kDisabled = 1,
        kOk = 2,
        kPluginNeeded = 3,
        kNoHighlighting = 4,
        kNewerPluginNeeded = 5,
        kNoPluginNeeded = 6,
        kReinstallNeeded = 8,
    };

    KrvHitlumePluginRegistryStatus();
    // Empties the texts and lists before the installed flag: the plug-in file name (its storage
    // given back), both file lists, the source path, the install folder and the version. The
    // record stays usable.
    void ReleaseValues();

    // Open the key under HKEY_LOCAL_MACHINE for reading in the 64-bit or the 32-bit view; false
    // when it does not open, else ReadValues and true.
    bool Read64(bool keepExistingOnly);
    bool Read32(bool keepExistingOnly);
    // Read64, then, when that fails or shows no installation, Read32's answer.
    bool Read(bool keepExistingOnly);
    // Fills the record from the open key; keepExistingOnly drops recorded plug-in files that no
    // longer exist. Always true.
    bool ReadValues(DRegistryKey& key, bool keepExistingOnly);
    // InstalledPlugins reduced to the paths that exist, later duplicates (any case) dropped.
    void KeepExistingPlugins();
    // Writes InstalledPlugins and WhitelistFiles under HKEY_LOCAL_MACHINE (creating the key) and
    // Enabled under HKEY_CURRENT_USER (1, or the value deleted). False when the machine key
    // cannot be opened or either list cannot be written.
    bool Write();
    // Deletes the machine key unless it has subkeys.
    void DeleteKey();

    // The status code for the associated viewer's major version (0: unknown).
    int GetStatus(uint32 viewerMajorVersion);
    // The code's text; code 8 rebuilds statusText with the reinstall list.
    const char* GetStatusText(int code);
    // True when a viewer version from 10 on (or DC) of the plug-in's bitness is installed without
    // the plug-in file in its plug_ins folder; their display names go to reinstallList.
    bool NeedReinstall();
    // Appends a readable listing of the record and of each recorded plug-in file.
    void Dump(DString& out) const;

    bool IsEnabled() const { return Enabled; }
    bool IsInstalled() const { return installed; }
    void SetEnabled(bool enabled) { Enabled = enabled; }
    bool SupportsViewerVersion(uint32 major) const { return ArVersion >= major; }

    // The key below both roots ("Software\Korvane Corp.\Korvane\PlugIns\krvhitlume.api"); tests
    // point it at a key of their own. A blank path restores the plug-in's key.
    void setKeyPath(const char* path);
    const DString& keyPath() const { return keyPath_; }

    DString pluginFile;
    DWStringList InstalledPlugins;
    DWStringList WhitelistFiles;
    DWString pluginSourcePath;
    DWString InstallDir;
    DWString Version;
    bool Is64Bit = false;
    uint32 ArVersion = 10;
    bool Enabled = false;
    bool installed = false;
    DString reinstallList;
    DString statusText;

private:
    bool ReadView(REGSAM view, bool keepExistingOnly);

    DString keyPath_;
};

// The status report that support asks for: the PDF association, the plug-in status, the
// installed plug-in and whitelist files, the status key, the whitelist flags and the browser tag.
void ReportStatus(DString& out);

// Appends item unless an item equal ignoring ASCII case is listed; true when appended.
bool AppendUniqueNoCase(DWStringList& list, const wchar_t* item);

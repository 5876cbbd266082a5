#pragma once
// The stand-in viewer installed as the plug-in's installation finds a real one: the program
// under the file name of a Reader or Acrobat product in an install folder with a plug_ins folder,
// the product's keys under HKEY_LOCAL_MACHINE\Software\Adobe in one registry view, its policy
// keys, the .pdf association, and the highlighter's own installation record. Everything lives in
// the build's own wine prefix and is removed again when the object goes.

#include "TestFolder.h"

#include <string>
#include <vector>

#include <windows.h>

struct ViewerProduct {
    std::string product = "Acrobat Reader"; // or "Adobe Acrobat"
    std::string version = "DC";
    std::string folder;                     // the install folder, made with its plug_ins folder
    std::string program = "AcroRd64.exe";   // the viewer's copy in the folder; empty: none
    REGSAM view = KEY_WOW64_64KEY;
    bool is64Bit = true;
    bool disableMaintenance = false;
    bool installPathValue = true;  // false: a leftover of a removed version
    bool policyVersionKey = true;  // HKLM\Software\Policies\Adobe\<product>\<version>
    bool featureLockDown = false;  // and its FeatureLockDown key
};

class ViewerInstallation {
public:
    ViewerInstallation() = default;
    ~ViewerInstallation();
    ViewerInstallation(const ViewerInstallation&) = delete;
    ViewerInstallation& operator=(const ViewerInstallation&) = delete;

    // Installs the product; its program's full path (the folder when it has none).
    std::string add(const ViewerProduct& product);
    // .pdf opens with program ("program" "%1", then arguments when given); the earlier
    // association comes back afterwards.
    void associatePdf(const std::string& program, const std::string& arguments = std::string());
    // The highlighter's installation record in the 64-bit view: InstallDir (holding a copy of the
    // built krvhitlume.api), Is64Bit, Version and, unless 0, ArVersion.
    void recordHighlighter(const std::string& installDir, bool is64Bit, const char* version, DWORD arVersion);

    // The built stand-in viewer and plug-in.
    static std::string ViewerProgram();
    static std::string PluginFile();

private:
    struct CreatedKey {
        std::string path; // below HKEY_LOCAL_MACHINE
        REGSAM view;
    };
    // A folder about to be made is removed afterwards (from its topmost new parent).
    void trackNewFolder(const std::string& folder);
    void createKey(const std::string& path, REGSAM view);
    void setString(const std::string& path, REGSAM view, const char* name, const std::string& value);
    void setDword(const std::string& path, REGSAM view, const char* name, DWORD value);

    std::vector<CreatedKey> keys_;      // deleted with all below them, newest first
    std::vector<CreatedKey> emptyKeys_; // deleted when nothing else is left in them
    std::vector<std::string> folders_;  // removed with their contents, newest first
    bool associated_ = false;
    bool hadPdfClass_ = false;
    std::wstring oldPdfClass_;
};

// The viewers of the expected status report: Reader DC (64-bit, associated with .pdf) and Acrobat
// 2017 (32-bit, with a whitelist line of its own), in the program folders the report searches.
extern const char kReportReaderFolder[];
extern const char kReportAcrobatFolder[];
void InstallReportViewers(ViewerInstallation& installation);

// The user-agent tag, the highlighter's status keys under both roots and the test's whitelist
// policies are removed by the installation; this removes the per-user "Enabled" value too.
void RemoveHighlighterStatus();

// The viewer of the package tests: Reader DC (64-bit, with its whitelist policy) in a folder of
// its own, associated with .pdf.
struct PackageTestViewer {
    PackageTestViewer();
    std::string PluginCopy() const { return folder + "\\plug_ins\\krvhitlume.api"; }
    std::string Whitelist() const { return folder + "\\ProtectedModeWhitelistConfig.txt"; }

    TestFolder root;
    ViewerInstallation installation;
    std::string folder;
};
// The status report says the plug-in is enabled, and the viewer's copy is the installed plug-in
// (the same bytes and modification time).
void ExpectEnabledWithTheInstalledPlugin(const PackageTestViewer& viewer);

// The viewer product's whitelist flag ("bUseWhitelistConfigFile") and the browser's user-agent
// tag; -1 when the value (or its key) is missing.
long long PolicyFlag(const std::string& product, const std::string& version);
long long UserAgentTag();
// Gives path the modification time of reference moved by seconds.
void SetModifiedFrom(const std::string& path, const std::string& reference, int seconds);
// Reads a whole file.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
